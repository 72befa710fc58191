#pragma once
// A button that pulses every two seconds to draw the eye.
#include "platform/Object.h"

class ButtonShaker : public engine::Component {
public:
    float defaultTimeLeft = 2.0f;
    void start() override;
    void update() override;

private:
    float timeLeft_ = 0.0f;
};
