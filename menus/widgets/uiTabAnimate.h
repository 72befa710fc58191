#pragma once
// A tab that opens by fading in (with `forGroup`) or by widening from nothing, with critically
// damped smoothing driven by Constants::deltaTimeCustom.
#include "platform/UI.h"

class uiTabAnimate : public engine::Component {
public:
    bool forGroup = false;
    float comingAnimVel = 0.0f;  // smoothing velocity; kept from one opening to the next

    void onEnable() override;
    void update() override;
    float value() const { return value_; }

    // One step of critically damped smoothing towards `target` without a speed limit.
    static float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);

private:
    void write();
    float value_ = 0.0f;
    float target_ = 1.0f;
    float smoothTime_ = 0.1f;
};
