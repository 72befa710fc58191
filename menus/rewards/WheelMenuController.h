#pragma once
// The reward wheel: a wheel of prize pictures that turns by a random whole number of steps plus
// five full turns, eased by one of its speed curves, and then shows the prize it stopped on. It is
// for fun: nothing is paid.
#include <functional>
#include <vector>

#include "platform/Components.h"
#include "platform/UI.h"

class WheelAnimator;

class WheelMenuController : public engine::Component {
public:
    static constexpr int FULL_CIRCLE = 360;

    std::vector<engine::Image*> _imgRewards;  // around the wheel, in angle order
    engine::GameObject* _goRewardPopup = nullptr;
    engine::Image* _imgRewardIcon = nullptr;
    WheelAnimator* _animator = nullptr;  // takes "Pressed" and "Released"
    engine::Image* _imgFocusLine = nullptr;
    engine::Button* _btnTapToClose = nullptr;
    engine::Button* TurnButton = nullptr;
    engine::GameObject* Circle = nullptr;
    int _nbSpinTime = 5;       // full turns added to every spin
    int _nbAnimationTime = 3;  // seconds a spin lasts
    // Easing curves from 0 at 0 to 1 at 1.
    std::vector<std::function<float(float)>> animationCurves;
    bool spinning = false;
    float anglePerItem = 0;
    int itemNumber = 0;

    void start() override;
    void TurnWheel();
    // The wheel's turn about the axis facing the viewer, degrees clockwise.
    float wheelAngle() const;
    // Where prize `index` sits on the wheel so that a turn of index x anglePerItem brings it under
    // the pointer at the top.
    float prizeAngleOnWheel(int index) const;

private:
    void SpinTheWheel(float time, float maxAngle);
    void ShowReward(int index);
};
