#pragma once
// The top bar of a challenge level: the lives left and the men to go.
#include "platform/Object.h"
#include "platform/UI.h"

class ChallengeTopBar : public engine::Component {
public:
    engine::Text* livesText = nullptr;  // the lives, in decimal
    engine::Text* targetText = nullptr;
    int lives() const;
    void setLives(int lives);
};
