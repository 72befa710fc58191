#pragma once
// The computer's level on the menus: "Classic", "Club" or "Champion". A tap stores the choice;
// the button of the level in force is lit.
#include "platform/UI.h"
#include "progress/ComputerLevel.h"

class ComputerLevelSwitch : public engine::Component {
public:
    engine::Image* levelBg[3] = {nullptr, nullptr, nullptr};  // Classic, Club, Champion
    engine::Text* levelText[3] = {nullptr, nullptr, nullptr};
    engine::Color selectedColor{1, 1, 1, 1};
    engine::Color idleColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color selectedTextColor{0, 0, 0, 1};
    engine::Color idleTextColor{1, 1, 1, 1};

    void select(AI_LEVEL level);
    void update() override;
};
