#include "levels/ChallengeTopBar.h"

#include <string>

int ChallengeTopBar::lives() const {
    if (!livesText) return 0;
    try {
        return std::stoi(livesText->text);
    } catch (...) {
        return 0;
    }
}

void ChallengeTopBar::setLives(int lives) {
    if (livesText) livesText->text = std::to_string(lives);
}
