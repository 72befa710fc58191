#pragma once
// Small records of the colour wheel: a prize, the popup that could show one, and the marker of the
// lucky-spin popup.
#include <string>
#include <vector>

#include "platform/UI.h"

struct SpinWheelItem {
    int amount = 0;
};

class SpinWheelPrizePopup : public engine::Component {
public:
    std::vector<std::string> sprites;
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
};

class Popup_LuckySpin : public engine::Component {};
