/*
 * Adds speed times the frame's time to the local Euler angles, axis by axis.
 */
#include "menus/widgets/Rotator.h"

#include "platform/Time.h"

using namespace engine;

void Rotator::update() {
    const float step = speed * Time::deltaTime;
    // Forward and reverse set together on one axis cancel out to 0.
    auto amount = [step](bool forward, bool reverse) { return (forward ? step : 0.0f) - (reverse ? step : 0.0f); };
    Vec3 d{amount(ForwardX, ReverseX), amount(ForwardY, ReverseY), amount(ForwardZ, ReverseZ)};
    // With no turn to make, the transform is not written.
    if (d.x == 0 && d.y == 0 && d.z == 0) return;
    Vec3 e = transform()->localEulerAngles();
    transform()->setLocalEulerAngles({e.x + d.x, e.y + d.y, e.z + d.z});
}
