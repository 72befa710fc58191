/*
 * Writes the level's figures as decimal text into the bar's labels, passing over a label not set.
 */
#include "levels/ChallengeTopBar.h"

#include <string>

void ChallengeTopBar::setLives(int lives) {
    if (livesText) livesText->text = std::to_string(lives);
}

void ChallengeTopBar::setTargets(int targets) {
    if (targetText) targetText->text = std::to_string(targets);
}
