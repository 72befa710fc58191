#pragma once
// A button that gives under the finger: its target shrinks a little while pressed and springs back.
#include "platform/Tween.h"
#include "platform/UI.h"

class ButtonBase : public engine::Button {
public:
    bool isOtherTarget = false;  // animate the first child instead of the button itself

    void awake() override;
    void pointerDown(engine::Vec2 p) override;
    void pointerUp(engine::Vec2 p, bool over) override;
    engine::Transform* target() const { return target_; }

private:
    void scaleTo(float s, float duration, engine::Ease ease);
    engine::Transform* target_ = nullptr;
    engine::TweenPtr tween_;
};
