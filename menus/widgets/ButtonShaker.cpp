#include "menus/widgets/ButtonShaker.h"

#include "platform/Time.h"
#include "platform/Tween.h"

using namespace engine;

void ButtonShaker::start() { timeLeft_ = defaultTimeLeft; }

void ButtonShaker::update() {
    timeLeft_ -= Time::deltaTime;
    if (timeLeft_ >= 0) return;
    timeLeft_ = defaultTimeLeft;
    Transform* t = transform();
    auto seq = Tweens::sequence();
    seq->setTarget(gameObject()->id());
    seq->append(Tweens::scale(t, {0.9f, 0.9f, 0.9f}, 1.0f));
    seq->append(Tweens::scale(t, {1, 1, 1}, 0.6f));
}
