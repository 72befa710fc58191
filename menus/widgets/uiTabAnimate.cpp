/*
 * Each enabling restarts a value at 0, and update() eases it towards 1, writing it as group alpha
 * or as x scale. The smoothing time is chosen on enabling, so a later change of `forGroup` alters
 * what is written but not the speed.
 */
#include "menus/widgets/uiTabAnimate.h"

#include <algorithm>

#include "progress/Constants.h"

using namespace engine;

float uiTabAnimate::smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x), so a long frame shrinks the distance instead of overshooting wildly: x
    // = 1 gives 1 / 2.715, about 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        // The velocity becomes 0 here; the test on dt avoids 0 / 0.
        velocity = dt > 0 ? (out - target) / dt : 0.0f;
    }
    return out;
}

void uiTabAnimate::onEnable() {
    value_ = 0.0f;
    target_ = 1.0f;
    smoothTime_ = forGroup ? 0.3f : 0.1f;
    write();
}

void uiTabAnimate::update() {
    value_ = smoothDamp(value_, target_, comingAnimVel, smoothTime_, Constants::deltaTimeCustom);
    write();
}

void uiTabAnimate::write() {
    if (forGroup) {
        CanvasGroup* g = getComponent<CanvasGroup>();
        if (!g) g = gameObject()->addComponent<CanvasGroup>();
        g->alpha = value_;
    } else {
        Vec3 s = transform()->localScale();
        transform()->setLocalScale({value_, s.y, s.z});
    }
}
