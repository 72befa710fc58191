#pragma once
// A gentle breathing scale and/or rocking turn, on the game clock.
#include "menus/widgets/Decoration.h"

class uiBobAnim : public Decoration {
public:
    bool animScale = true;
    bool animRotate = false;
    void update() override;

private:
    float clock_ = 0.0f;  // its own: a rest holds it where it was
};
