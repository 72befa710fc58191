/*
 * Drives scale and z rotation from sines of a private clock, which stands still while resting()
 * holds, so motion resumes without a jump.
 */
#include "menus/widgets/uiBobAnim.h"

#include <cmath>

#include "platform/Time.h"

using namespace engine;

void uiBobAnim::update() {
    if (resting()) return;
    clock_ += Time::deltaTime;
    const float t = clock_;
    Transform* tr = transform();
    if (animScale) {
        // Stays within 0.95 to 1.05.
        float s = 1.0f + std::sin(10.0f * t) / 20.0f;
        tr->setLocalScale({s, s, tr->localScale().z});
    }
    if (animRotate) {
        Vec3 e = tr->localEulerAngles();
        e.z = 10.0f * std::sin(5.0f * t);
        tr->setLocalEulerAngles(e);
    }
}
