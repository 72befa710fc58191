#include "striker/StrikerTouch.h"

#include <algorithm>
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
    if (!striker->takesTouch()) {
        mouseDownPos = {};
        if (wasDragging) striker->cancelAim();
        return;
    }
    // The release point is the last reading of the pull, even when it came in the same frame as
    // the finger's last move.
    if (wasDragging && !(computerAims && computerAims())) readPull(Engine::current().input().pointerPosition());
    mouseDownPos = {};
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
    Input& in = Engine::current().input();
    // With fingers, the power follows only a single finger that moved.
    if (in.touchCount() > 0 && (in.touchCount() != 1 || !in.touches()[0].moved)) return;
    readPull(in.pointerPosition());
}

void StrikerTouch::readPull(Vec2 pointer) {
    if (!mainCameraRef) return;
    StrikerController& s = *striker;
    Vec3 p = mainCameraRef->screenToWorldPoint(pointer);
    Vec3 d3 = p - mouseDownPos;
    d3.y = 0;
    // Past the longest drag is full power; back inside the dead zone round the touch there is no
    // shot at all, so a player can change their mind.
    const float d = std::min(d3.magnitude(), s.maxDist);
    if (d > s.minDist) {
        s.thrust = d * float(s.scaleMultiplyer) * float(s.thrustMultiplyer);
        float k = std::min(d * float(s.scaleMultiplyer) + s.minScale, s.maxScaleFactor);
        if (s.powerCircleObject) s.powerCircleObject->transform()->setLocalScale({k, k, k});
    } else {
        s.thrust = 0;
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
