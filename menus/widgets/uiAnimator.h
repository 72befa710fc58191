#pragma once
// Lets a screen element come in with the menu: while Constants::bAnimateGui is on it follows the
// shared value Constants::btnAnimValue (1 = hidden, 0 = in place) in alpha, scale or position.
#include "platform/UI.h"

class uiAnimator : public engine::Component {
public:
    bool animAlpha = false;
    bool animScaleX = false;
    bool animScaleY = false;
    bool animX = false;
    bool animY = false;
    bool isGameName = false;  // the x position follows Constants::gameNamePos instead
    float targetPosX = 0.0f;
    float targetPosY = 0.0f;

    void start() override;
    void update() override;
    bool animates() const override { return false; }  // the shared value is tweened elsewhere

private:
    void apply(float factor);
};
