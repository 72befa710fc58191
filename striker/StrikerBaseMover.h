#pragma once
// The baseline slider: its value is the striker's world x.
#include "platform/Object.h"
#include "platform/UI.h"

class StrikerBaseMover : public engine::Component {
public:
    engine::GameObject* strikerController = nullptr;
    engine::GameObject* strikerVisual = nullptr;
    engine::Slider* baseMoverSlider = nullptr;

    void awake() override;
    void strikerBaseMoverValueChange();
    void hideSliderBaseMover();
    void showSliderBaseMover();
};
