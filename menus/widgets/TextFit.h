#pragma once
// Texts of the menus: a one-line name kept inside its box (long generated or typed names get a
// smaller font), and a balance of coins as the menus write it.
#include <cstdint>
#include <string>

#include "platform/UI.h"

// Plain decimal with thousands marks: 1234567 -> "1,234,567".
std::string coinText(std::int64_t coins);

// Sets the largest font size up to `maxSize` at which the text fits its element's width, but
// never less than `minSize`.
void fitText(engine::Text* text, float maxSize, float minSize = 28.0f);

// Keeps a label's text inside its element, whose width follows the screen, frame by frame.
class FittedText : public engine::Component {
public:
    float maxSize = 48.0f;
    float minSize = 20.0f;
    void lateUpdate() override;
};

// Keeps the typed text of a name field inside the field, frame by frame.
class NameFieldFit : public engine::Component {
public:
    float maxSize = 48.0f;
    void lateUpdate() override;
};
