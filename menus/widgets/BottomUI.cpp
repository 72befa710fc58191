/*
 * Marks one tab of the bar as active by colour and icon size, and returns the others to their
 * inactive look.
 */
#include "menus/widgets/BottomUI.h"

#include "platform/Tween.h"

using namespace engine;

namespace {
void paint(ButtonItem* item, Color c) {
    if (item->itemIcon) item->itemIcon->color = c;
    if (item->itemText) item->itemText->color = c;
}
}  // namespace

void BottomUI::Click_ButtonForIndex(int index) {
    for (size_t i = 0; i < buttonList.size(); ++i) {
        ButtonItem* item = buttonList[i];
        if (!item) continue;
        Transform* icon = item->itemIcon ? item->itemIcon->transform() : nullptr;
        if (int(i) == index) {
            if (icon) {
                // Ends a scaling still running on the icon, so that two tweens do not pull at its
                // size.
                Tweens::kill(icon->gameObject());
                Tweens::scale(icon, {1.3f, 1.3f, 1}, 0.2f);
            }
            item->isActive = true;
            paint(item, item->activeColor);
        } else {
            // Reads the flag before it is cleared below: only a tab that was active needs
            // shrinking, so the others start no tween.
            if (item->isActive && icon) {
                Tweens::kill(icon->gameObject());
                Tweens::scale(icon, {1, 1, 1}, 0.1f);
            }
            item->isActive = false;
            paint(item, item->inactiveColor);
        }
    }
}

void BottomUI::Show() { gameObject()->setActive(true); }
void BottomUI::Hide() { gameObject()->setActive(false); }
