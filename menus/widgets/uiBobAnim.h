#pragma once
// A gentle breathing scale and/or rocking turn, on the game clock.
#include "menus/widgets/Decoration.h"
#include "platform/Object.h"

class uiBobAnim : public engine::Component {
public:
    bool animScale = true;
    bool animRotate = false;
    void update() override;
    float animationRate() const override { return kDecorationRate; }
};
