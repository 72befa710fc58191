#pragma once
// The colour wheel itself: the end of its animation tells the popup.
#include "platform/Object.h"

class SpinWheelPopup;

class SpinWheel : public engine::Component {
public:
    SpinWheelPopup* popup = nullptr;
    void OnSpinWheelAnimationFinished();
};
