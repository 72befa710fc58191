/*
 * Turns the wheel to a randomly picked prize and then shows it. TurnWheel settles the prize and
 * the final angle before anything moves, SpinTheWheel eases the circle there frame by frame, and
 * ShowReward waits 0.4 seconds before it frees the turn button and opens the popup. start has to
 * run once _imgRewards is filled, because the step between prizes is worked out there.
 */
#include "menus/rewards/WheelMenuController.h"

#include <cmath>
#include <memory>

#include "menus/rewards/WheelAnimator.h"
#include "platform/Debug.h"
#include "platform/Random.h"
#include "platform/Time.h"

using namespace engine;

namespace {
void setAngle(GameObject* circle, float deg) {
    if (!circle) return;
    Vec3 e = circle->transform()->localEulerAngles();
    circle->transform()->setLocalEulerAngles({e.x, e.y, deg});
}
}  // namespace

void WheelMenuController::start() {
    spinning = false;
    const int n = int(_imgRewards.size());
    // Whole-number division: 8 prizes give 45 degrees, 7 give 51. prizeAngleOnWheel divides the
    // same way, so the turn and the prize positions agree.
    anglePerItem = n > 0 ? float(FULL_CIRCLE / n) : 0.0f;
}

float WheelMenuController::wheelAngle() const { return Circle ? Circle->transform()->localEulerAngles().z : 0.0f; }

// Negative so that the turn cancels it: with 8 prizes, prize 3 sits at -135 and a turn of 135
// brings it to 0. The minimum of 1 avoids dividing by zero on an empty wheel.
float WheelMenuController::prizeAngleOnWheel(int index) const { return -float(FULL_CIRCLE / std::max<size_t>(1, _imgRewards.size())) * float(index); }

void WheelMenuController::TurnWheel() {
    if (spinning) return;
    if (_animator) _animator->SetTrigger("Pressed");
    if (_btnTapToClose) _btnTapToClose->interactable = false;
    if (_imgFocusLine) _imgFocusLine->gameObject()->setActive(false);
    itemNumber = Random::range(0, int(_imgRewards.size()));
    // With 8 prizes, prize 3 and five turns this is 3 x 45 + 5 x 360 = 1935 degrees, which comes
    // to rest at 135.
    const float maxAngle = anglePerItem * float(itemNumber) + float(_nbSpinTime * FULL_CIRCLE);
    SpinTheWheel(float(_nbAnimationTime), maxAngle);
}

void WheelMenuController::SpinTheWheel(float time, float maxAngle) {
    struct State {
        bool begun = false;
        float timer = 0, startAngle = 0, travel = 0;
        std::function<float(float)> curve;
    };
    // Shared, so that the progress lasts from frame to frame and copies of the task see the same
    // state.
    auto st = std::make_shared<State>();
    startTask([this, st, time, maxAngle](float dt) {
        if (!st->begun) {
            st->begun = true;
            spinning = true;
            if (TurnButton) TurnButton->interactable = false;
            // The angle as the wheel reads it, within one turn.
            float a = std::fmod(wheelAngle(), float(FULL_CIRCLE));
            if (a < 0) a += float(FULL_CIRCLE);
            st->startAngle = a;
            // Measured from where the wheel stands, so every spin ends on maxAngle: from 135 to
            // 1935 it travels 1800 degrees.
            st->travel = maxAngle - a;
            const int n = int(animationCurves.size());
            const int k = Random::range(0, n);
            if (n > 0) st->curve = animationCurves[size_t(k)];
            Debug::log("Animation Curve No. : " + std::to_string(k));
            dt = 0;  // the first frame starts the turn
        }
        st->timer += dt;
        if (st->timer < time) {
            const float t = time > 0 ? st->timer / time : 1.0f;
            // Without a curve the turn runs at an even speed.
            const float eased = st->curve ? st->curve(t) : t;
            setAngle(Circle, st->travel * eased + st->startAngle);
            return true;
        }
        // Always the exact angle of the prize, whatever the curve and the frame times did.
        setAngle(Circle, maxAngle);
        spinning = false;
        if (_btnTapToClose) _btnTapToClose->interactable = true;
        ShowReward(itemNumber);
        return false;
    });
}

void WheelMenuController::ShowReward(int index) {
    auto waited = std::make_shared<float>(0.0f);
    startTask([this, waited, index](float dt) {
        *waited += dt;
        if (*waited < 0.4f) return true;
        if (TurnButton) TurnButton->interactable = true;
        if (_animator) _animator->SetTrigger("Released");
        if (_imgFocusLine) _imgFocusLine->gameObject()->setActive(true);
        if (_goRewardPopup) _goRewardPopup->setActive(true);
        // An index outside the list or a missing picture leaves the icon as it was, though the
        // popup is already open.
        if (_imgRewardIcon && index >= 0 && index < int(_imgRewards.size()) && _imgRewards[size_t(index)])
            _imgRewardIcon->sprite = _imgRewards[size_t(index)]->sprite;
        return false;
    });
}
