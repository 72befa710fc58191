/*
 * Steps through a row of page objects with one active at a time; moves go through showPage(),
 * which keeps the index in range and the labels in step.
 */
#include "menus/popups/HowToPages.h"

#include <algorithm>

#include "menus/popups/PopupManager.h"

using namespace engine;

bool HowToPages::isShowing() const { return gameObject()->activeSelf(); }

void HowToPages::show() {
    // Without pages the clamp in showPage() would get an upper bound of -1, below its lower one.
    if (pages.empty()) return;
    popups->animatePopupTowardsScreen(gameObject());
    showPage(0);
}

void HowToPages::showPage(int index) {
    page_ = std::clamp(index, 0, int(pages.size()) - 1);
    for (size_t i = 0; i < pages.size(); ++i) pages[i]->setActive(int(i) == page_);
    const bool last = page_ + 1 == int(pages.size());
    if (counter) counter->text = std::to_string(page_ + 1) + " / " + std::to_string(pages.size());
    if (nextText) nextText->text = last ? "Done" : "Next";
    if (backButton) backButton->setActive(page_ > 0);
}

void HowToPages::next() {
    if (page_ + 1 >= int(pages.size())) {
        close();
        return;
    }
    showPage(page_ + 1);
}

// On the first page this asks for -1, which showPage() clamps to 0.
void HowToPages::back() { showPage(page_ - 1); }

void HowToPages::close() {
    popups->animatePopupAwayFromScreen(gameObject());
}
