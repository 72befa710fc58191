#include "menus/home/ComputerLevelSwitch.h"

void ComputerLevelSwitch::select(AI_LEVEL level) { ComputerLevel::store(level); }

void ComputerLevelSwitch::update() {
    const int lit = int(ComputerLevel::forComputer());
    for (int i = 0; i < 3; ++i) {
        if (levelBg[i]) levelBg[i]->color = i == lit ? selectedColor : idleColor;
        if (levelText[i]) levelText[i]->color = i == lit ? selectedTextColor : idleTextColor;
    }
}
