#pragma once
// The baseline slider: its value is the striker's world x.
#include <functional>

#include "platform/Object.h"
#include "platform/UI.h"

class StrikerBaseMover : public engine::Component {
public:
    engine::GameObject* strikerController = nullptr;
    engine::GameObject* strikerVisual = nullptr;
    engine::Slider* baseMoverSlider = nullptr;
    std::function<void()> moved;  // told of every move (the tutorial's tips listen)

    void awake() override;
    void strikerBaseMoverValueChange();
    void hideSliderBaseMover();
    void showSliderBaseMover();
};
