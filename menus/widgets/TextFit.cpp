#include "menus/widgets/TextFit.h"

#include <algorithm>

#include "menus/widgets/MarqueController.h"

using namespace engine;

void fitText(Text* text, float maxSize, float minSize) {
    if (!text) return;
    RectTransform* r = text->gameObject()->rect();
    const float width = r ? r->rectSize().x : 0.0f;
    // The estimate is an average advance; wide letters (capitals, "w", "m") run past it, so a
    // name gets a tenth more room than the average says, and never meets what stands beside it.
    const float atMax = 1.1f * MarqueController::preferredWidth(text->text, maxSize, text->bold);
    if (width <= 0 || atMax <= width) {
        text->fontSize = maxSize;
        return;
    }
    text->fontSize = std::max(minSize, maxSize * width / atMax);
}

void FittedText::lateUpdate() { fitText(getComponent<Text>(), maxSize, minSize); }

void NameFieldFit::lateUpdate() {
    if (auto* f = getComponent<InputField>()) fitText(f->textComponent, maxSize);
}

std::string coinText(std::int64_t coins) {
    // Plain decimal with thousands marks.
    const bool negative = coins < 0;
    const std::string digits = std::to_string(coins).substr(negative ? 1 : 0);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}
