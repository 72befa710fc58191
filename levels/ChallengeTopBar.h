#pragma once
// The top bar of a challenge level: the lives left and the men to go.
#include "platform/Object.h"
#include "platform/UI.h"

class ChallengeTopBar : public engine::Component {
public:
    engine::Text* livesText = nullptr;
    engine::Text* targetText = nullptr;
    // Shows the level's figures; the rules keep them.
    void setLives(int lives);
    void setTargets(int targets);
};
