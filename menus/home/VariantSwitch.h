#pragma once
// The variant choice on the menus: freestyle, black-and-white or international; lights the button
// of the variant in force.
#include "platform/UI.h"

class VariantSwitch : public engine::Component {
public:
    engine::Image* freeStyleBg = nullptr;
    engine::Image* blackWhiteBg = nullptr;
    engine::Image* internationalBg = nullptr;
    engine::Color selectedColor{1, 1, 1, 1};
    engine::Color idleColor{0.5f, 0.5f, 0.5f, 1};
    engine::Text* freeStyleText = nullptr;
    engine::Text* blackWhiteText = nullptr;
    engine::Text* internationalText = nullptr;
    engine::Color selectedTextColor{0, 0, 0, 1};
    engine::Color idleTextColor{1, 1, 1, 1};
    void update() override;
    bool animates() const override { return false; }  // follows the chosen variant
};
