/*
 * Moves the striker's controller and visible body along the baseline together, copying the
 * slider's value into their x and leaving y and z alone, then tells the listener.
 */
#include "striker/StrikerBaseMover.h"


using namespace engine;

void StrikerBaseMover::awake() {
    if (baseMoverSlider) baseMoverSlider->onValueChanged.push_back([this](float) { strikerBaseMoverValueChange(); });
}

void StrikerBaseMover::strikerBaseMoverValueChange() {
    if (!baseMoverSlider) return;
    float x = baseMoverSlider->value();
    if (strikerController) {
        Vec3 p = strikerController->transform()->position();
        strikerController->transform()->setPosition({x, p.y, p.z});
    }
    if (strikerVisual) {
        Transform* body = strikerVisual->transform();
        Vec3 p = body->position();
        body->setPosition({x, p.y, p.z});
    }
    // Called last, so the listener finds both objects already at the new x.
    if (moved) moved();
}

void StrikerBaseMover::hideSliderBaseMover() {
    if (baseMoverSlider) baseMoverSlider->interactable = false;
}

void StrikerBaseMover::showSliderBaseMover() {
    if (baseMoverSlider) baseMoverSlider->interactable = true;
}
