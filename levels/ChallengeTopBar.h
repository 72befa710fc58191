#pragma once
// The top bar of a challenge level: the lives left, the men to go and the star bar.
#include "platform/Object.h"
#include "platform/UI.h"

class StarbarLoader;

class ChallengeTopBar : public engine::Component {
public:
    StarbarLoader* starbarLoader = nullptr;
    engine::Text* livesText = nullptr;
    engine::Text* targetText = nullptr;
    engine::GameObject* livesBase = nullptr;
    engine::GameObject* targetsBase = nullptr;
    engine::GameObject* livesImage = nullptr;
    // Shows the level's figures; the rules keep them.
    void setLives(int lives);
    void setTargets(int targets);
};
