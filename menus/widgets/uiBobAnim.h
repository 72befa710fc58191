#pragma once
// A gentle breathing scale and/or rocking turn, on the game clock.
#include "platform/Object.h"

class uiBobAnim : public engine::Component {
public:
    bool animScale = true;
    bool animRotate = false;
    void update() override;
};
