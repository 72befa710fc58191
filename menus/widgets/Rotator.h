#pragma once
// Turns its object steadily about its own axes; the flags that are set add up.
#include "platform/Object.h"

class Rotator : public engine::Component {
public:
    float speed = 90.0f;  // degrees per second
    bool ForwardX = false, ForwardY = false, ForwardZ = false;
    bool ReverseX = false, ReverseY = false, ReverseZ = false;
    void update() override;
};
