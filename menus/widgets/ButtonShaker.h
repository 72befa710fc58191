#pragma once
// A button that pulses every two seconds to draw the eye.
#include "menus/widgets/Decoration.h"
#include "platform/Object.h"

class ButtonShaker : public engine::Component {
public:
    float defaultTimeLeft = 2.0f;  // the wait before each pulse, counted from the last one's start
    void start() override;
    void update() override;
    float animationRate() const override { return kDecorationRate; }

private:
    float clock_ = 0.0f;    // seconds since the first wait began
    bool pulsing_ = false;  // its scale is the pulse's, until the pulse ends
};
