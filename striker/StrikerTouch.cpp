#include "striker/StrikerTouch.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/Debug.h"
#include "platform/Engine.h"
#include "striker/StrikerBaseMover.h"
#include "striker/StrikerController.h"

using namespace engine;

namespace {
std::string floatText(float v) {
    // Plain figures, as a log line reads best.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}
}  // namespace

void StrikerTouch::start() {
    Debug::require(striker, "a hand without its striker");
    if (!mainCameraRef) mainCameraRef = Engine::current().mainCamera();
}

void StrikerTouch::cancel() {
    isMouseDown = false;
    mouseDownPos = {};
}

void StrikerTouch::onPointerDown() {
    if (!striker->takesTouch()) return;
    if (striker->strikerBaseMover) striker->strikerBaseMover->hideSliderBaseMover();
    isMouseDown = true;
    if (mainCameraRef) mouseDownPos = mainCameraRef->screenToWorldPoint(Engine::current().input().pointerPosition());
}

void StrikerTouch::onPointerUp() {
    bool wasDragging = isMouseDown;
    isMouseDown = false;
    mouseDownPos = {};
    if (!striker->takesTouch()) {
        if (wasDragging) striker->cancelAim();
        return;
    }
    const float thrust = striker->thrust;
    if (thrust < StrikerController::THRUS_THRESTHOLD) {
        Debug::log("Not Enough Thrust");
        if (striker->strikerBaseMover) striker->strikerBaseMover->showSliderBaseMover();
        return;
    }
    if (striker->strikerBaseMover) striker->strikerBaseMover->hideSliderBaseMover();
    Debug::log("Thrust Value :" + floatText(thrust));
    striker->shoot(thrust, true);
    if (shotByPerson) shotByPerson();
}

void StrikerTouch::update() {
    if (isMouseDown && !(computerAims && computerAims())) dragFrame();
}

void StrikerTouch::dragFrame() {
    if (!mainCameraRef) return;
    StrikerController& s = *striker;
    Input& in = Engine::current().input();
    // With fingers, the power follows only a single finger that moved.
    if (in.touchCount() > 0 && (in.touchCount() != 1 || !in.touches()[0].moved)) return;
    Vec3 p = mainCameraRef->screenToWorldPoint(in.pointerPosition());
    Vec3 d3 = p - mouseDownPos;
    d3.y = 0;
    float d = d3.magnitude();
    // A pull past the longest drag within one frame is a full pull, not no pull at all.
    if (d >= s.maxDist && s.thrust < StrikerController::THRUS_THRESTHOLD) d = std::nextafter(s.maxDist, 0.0f);
    if (d > s.minDist && d < s.maxDist) {
        s.thrust = d * float(s.scaleMultiplyer) * float(s.thrustMultiplyer);
        float k = d * float(s.scaleMultiplyer) + s.minScale;
        if (k < s.maxScaleFactor) {
            if (s.powerCircleObject) s.powerCircleObject->transform()->setLocalScale({k, k, k});
            if (s.glowCircleObject) s.glowCircleObject->setActive(false);
        }
    }
    if (s.thrust > StrikerController::THRUS_THRESTHOLD && s.visualObject) {
        Vec3 aim = mouseDownPos - p;
        aim.y = 0;
        if (aim.sqrMagnitude() > 1e-12f) s.visualObject->transform()->setEulerAngles({0, directionToHeading(aim), 0});
    }
    if (!s.isStrikerBlocked) {
        bool power = s.thrust > StrikerController::THRUS_THRESTHOLD;
        if (s.powerCircleObject) s.powerCircleObject->setActive(power);
        if (s.glowCircleObject) s.glowCircleObject->setActive(!power);
    }
}
