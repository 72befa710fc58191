#pragma once
// A button that pulses every two seconds to draw the eye.
#include "menus/widgets/Decoration.h"

class ButtonShaker : public Decoration {
public:
    float defaultTimeLeft = 2.0f;  // the wait before each pulse, counted from the last one's start
    void start() override;
    void update() override;
    bool animates() const override { return pulsing_ || Decoration::animates(); }  // a pulse ends first

private:
    float clock_ = 0.0f;    // seconds since the first wait began
    bool pulsing_ = false;  // its scale is the pulse's, until the pulse ends
};
