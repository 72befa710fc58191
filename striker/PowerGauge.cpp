/*
 * Draws a person's pull as a ring of ticks round the striker. Each lateUpdate() looks for a held
 * hand, turns its striker's thrust into a fraction from 0 to 1, and derives the ring's radius, the
 * number of lit ticks and their colour from that one figure. When no pull counts, the ring is
 * hidden and the lit count goes back to 0.
 */
#include "striker/PowerGauge.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "striker/StrikerController.h"
#include "striker/StrikerTouch.h"

using namespace engine;

float PowerGauge::pullFraction(const StrikerController& s) {
    float perUnit = float(s.scaleMultiplyer) * float(s.thrustMultiplyer);
    // Tuning without a usable range reads as no pull and avoids a division by zero.
    if (perUnit <= 0 || s.maxDist <= s.minDist) return 0.0f;
    // Undoes the pull's scaling: with 4 x 3000 per unit, a thrust of 10800 is a drag of 0.9, and
    // (0.9 - 0.3) / (1.5 - 0.3) gives 0.5.
    float d = s.thrust / perUnit;
    return std::clamp((d - s.minDist) / (s.maxDist - s.minDist), 0.0f, 1.0f);
}

Color PowerGauge::heat(float f) {
    static const Color stops[] = {Color::rgb8(90, 210, 240), Color::rgb8(120, 230, 120), Color::rgb8(255, 214, 70),
                                  Color::rgb8(255, 136, 40), Color::rgb8(240, 50, 40)};
    constexpr int n = int(std::size(stops)) - 1;
    float x = std::clamp(f, 0.0f, 1.0f) * n;
    // At f = 1, x is 4; capping i at 3 keeps stops[i + 1] inside the table, and t = 1 still yields
    // the last colour.
    int i = std::min(int(x), n - 1);
    float t = x - float(i);
    const Color& a = stops[i];
    const Color& b = stops[i + 1];
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}

void PowerGauge::start() { hide(); }

void PowerGauge::hide() {
    for (GameObject* t : ticks) t->setActive(false);
    showing_ = false;
    lit_ = 0;
}

void PowerGauge::lateUpdate() {
    StrikerController* s = nullptr;
    for (StrikerTouch* hand : hands)
        if (hand->isMouseDown) s = hand->striker;
    bool pulling = s && !s->isControllerAI && !s->isStrikerBlocked && s->isStrikerRested &&
                   s->thrust > StrikerController::THRUS_THRESTHOLD && s->isOnBoard();
    if (!pulling || ticks.empty()) {
        if (showing_) hide();
        return;
    }
    showing_ = true;
    const float f = pullFraction(*s);
    Transform* body = s->visualObject->transform();
    const Vec3 centre = body->position();
    const float aim = body->eulerAngles().y;
    const float r = kInnerRadius + kGrowth * f;
    const int n = int(ticks.size());
    // Lit from the back (the finger's side) round both ways toward the aim.
    lit_ = std::clamp(int(std::lround(f * float(n - 1))) + 1, 1, n);
    const Color hot = heat(f);
    for (int i = 0; i < n; ++i) {
        // Tick i sits at this many steps from the back, alternating sides.
        int k = (i + 1) / 2;
        float side = (i % 2 == 0) ? 1.0f : -1.0f;
        // With 12 ticks, i = 0, 1, 2 stand at 180, 150 and 210 degrees from the aim, and i = 11
        // lands on the aim itself.
        float heading = aim + 180.0f + side * 360.0f * float(k) / float(n);
        GameObject* tick = ticks[size_t(i)];
        tick->setActive(true);
        tick->transform()->setPosition(centre + headingToDirection(heading) * r);
        tick->transform()->setEulerAngles({0, heading, 0});
        if (auto* sr = tick->getComponent<SpriteRenderer>()) sr->color = i < lit_ ? hot : Color{0.16f, 0.1f, 0.06f, 0.45f};
    }
}
