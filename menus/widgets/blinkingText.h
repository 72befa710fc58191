#pragma once
// A text that swings between half and full strength twice a second (through its canvas group).
#include "platform/UI.h"

class blinkingText : public engine::Component {
public:
    void awake() override;
    void update() override;
    // The alpha at a moment, in seconds of real time since start-up.
    static float alphaAt(double realSeconds);

private:
    engine::CanvasGroup* group_ = nullptr;
};
