/*
 * Pulses the canvas group's alpha from unscaled time, so the blink does not depend on the game's
 * time scale.
 */
#include "menus/widgets/blinkingText.h"

#include <cmath>

#include "platform/Time.h"

using namespace engine;

void blinkingText::awake() {
    group_ = getComponent<CanvasGroup>();
    if (!group_) group_ = gameObject()->addComponent<CanvasGroup>();
}

float blinkingText::alphaAt(double realSeconds) {
    // Ping-pong of 2t between 0 and 0.5.
    double t = std::fmod(std::max(0.0, 2.0 * realSeconds), 1.0);
    // At 0.125 s t is 0.25 and the alpha 0.75; at 0.25 s it peaks at 1.
    double pingPong = t <= 0.5 ? t : 1.0 - t;
    return float(pingPong + 0.5);
}

void blinkingText::update() {
    if (group_) group_->alpha = alphaAt(Time::unscaledTime);
}
