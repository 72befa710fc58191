/*
 * Moves a striker sideways to the x of a slider, keeping its y and z. awake hooks the slider, and
 * each change then places the controller and the visible body. Hiding and showing only switch
 * whether the slider can be used; it stays in view.
 */
#include "striker/StrikerBaseMover.h"

#include "platform/Random.h"
#include "platform/Tween.h"
#include "progress/LocalStorage.h"
#include "striker/StrikerController.h"
#include "menus/DataManagerHooks.h"

using namespace engine;

void StrikerBaseMover::awake() {
    if (baseMoverSlider) baseMoverSlider->onValueChanged.push_back([this](float) { strikerBaseMoverValueChange(); });
}

void StrikerBaseMover::strikerBaseMoverValueChange() {
    if (!baseMoverSlider) return;
    float x = baseMoverSlider->value();
    // The controller jumps to the new x at once, even when the body below takes 0.2 to 0.4 seconds
    // to slide there.
    if (strikerController) {
        Vec3 p = strikerController->transform()->position();
        strikerController->transform()->setPosition({x, p.y, p.z});
    }
    if (strikerVisual) {
        Transform* body = strikerVisual->transform();
        Vec3 p = body->position();
        auto* sc = strikerController ? strikerController->getComponent<StrikerController>() : nullptr;
        bool bot = LocalStorage::getInstance().isOnlineMatch && sc && sc->thisPlayer == TURN::PLAYER_2;
        if (bot) {
            // The online opponent slides like a hand would, not in a jump.
            Tweens::move(body, {x, p.y, p.z}, Random::range(0.2f, 0.4f))->setEase(Ease::Linear);
        } else {
            body->setPosition({x, p.y, p.z});
        }
    }
    // Sent on each slider change while the tutorial is showing, whether or not a striker was
    // moved.
    if (LocalStorage::getInstance().isTutorialShowing) DataManagerHooks::tutorialPage3Action();
}

void StrikerBaseMover::hideSliderBaseMover() {
    if (baseMoverSlider) baseMoverSlider->interactable = false;
}

void StrikerBaseMover::showSliderBaseMover() {
    if (baseMoverSlider) baseMoverSlider->interactable = true;
}
