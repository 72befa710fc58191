/*
 * Traces the shot a dragged striker would play and marks it with dots, a ghost and an arrow.
 * lateUpdate finds the striker being pulled, checks that the guide applies, and gives its position
 * and facing to previewShot, which sweeps a sphere through the physics world and reports the first
 * touch. The markers are placed from that result and hidden when aiming ends. The settings switch
 * is read only as a drag begins, so a change made during a pull counts from the next one.
 */
#include "striker/AimGuide.h"

#include <algorithm>
#include <cmath>

#include "platform/Preferences.h"
#include "progress/Constants.h"
#include "striker/StrikerController.h"
#include "striker/StrikerTouch.h"

using namespace engine;

namespace {
Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

ShotPreview previewShot(const PhysicsWorld& world, Vec3 from, float radius, Vec3 dir, float maxDistance) {
    ShotPreview out;
    dir = flat(dir);
    // A direction with no level part cannot be normalized, so the default result, which meets
    // nothing, goes back.
    if (dir.sqrMagnitude() < 1e-12f) return out;
    dir = dir.normalized();
    Vec3 origin = from;
    float travelled = 0.0f;
    // A trigger on the way (a man gliding home) is passed: cast on from just past its touch, where
    // it overlaps the sphere and so is no longer reported.
    for (int pass = 0; pass < 8 && travelled < maxDistance; ++pass) {
        auto hit = world.sphereCast(origin, radius, dir, maxDistance - travelled);
        if (!hit) return out;
        const std::string& tag = world.tag(hit->body);
        if (world.isTrigger(hit->body) && tag != "PocketTrigger") {
            // `travelled` keeps distances measured from `from`: with a trigger at 2 and a man at
            // 5, the second cast starts at 2.001, reports 2.999, and the sum is 5 again.
            float step = hit->distance + 1e-3f;
            origin = origin + dir * step;
            travelled += step;
            continue;
        }
        out.body = hit->body;
        out.distance = travelled + hit->distance;
        out.ghost = from + dir * out.distance;
        out.contact = hit->point;
        if (tag == "PocketTrigger") {
            out.meets = ShotPreview::Meets::Pocket;
        } else if (tag == "Coin") {
            out.meets = ShotPreview::Meets::Man;
            out.onwardFrom = world.position(hit->body);
            Vec3 way = flat(out.onwardFrom - out.ghost);
            // The man is driven along the line between the two centres; if they coincide there is
            // no such line, and the shot's own direction stands in.
            out.onward = way.sqrMagnitude() > 1e-12f ? way.normalized() : dir;
        } else if (tag == "Boundary") {
            out.meets = ShotPreview::Meets::Cushion;
            Vec3 n = flat(hit->normal);
            if (n.sqrMagnitude() < 1e-12f) n = dir * -1.0f;
            n = n.normalized();
            // Mirrors the direction in the cushion by reversing its part along the normal: (0.6,
            // 0, 0.8) against a normal of (0, 0, -1) has a dot of -0.8 and leaves as (0.6, 0,
            // -0.8).
            out.onward = (dir - n * (2.0f * dir.dot(n))).normalized();
            out.onwardFrom = out.ghost;
        } else {
            out.meets = ShotPreview::Meets::Other;
        }
        return out;
    }
    return out;
}

bool AimGuide::switchedOn() {
    return Prefs::getString(Constants::SETTING_AIM_GUIDE, Constants::TRUE_INT) == Constants::TRUE_INT;
}

void AimGuide::start() {
    hide();
}

void AimGuide::hide() {
    for (GameObject* d : dots) d->setActive(false);
    if (ghost) ghost->setActive(false);
    if (arrow) arrow->setActive(false);
    showing_ = false;
}

void AimGuide::lateUpdate() {
    StrikerController* s = nullptr;
    // With more than one hand down, the last in the list is the one guided.
    for (StrikerTouch* hand : hands)
        if (hand->isMouseDown) s = hand->striker;
    bool dragging = s != nullptr;
    if (dragging && !wasDragging_) wanted_ = offered && switchedOn();
    wasDragging_ = dragging;
    Collider* body = s ? s->bodyCollider() : nullptr;
    PhysicsWorld* world = body ? body->world() : nullptr;
    // `world` belongs to this test because the lines below use it and `body` without checking
    // again.
    bool aiming = dragging && wanted_ && !s->isControllerAI && !s->isStrikerBlocked && s->isStrikerRested &&
                  s->thrust > StrikerController::THRUS_THRESTHOLD && s->isOnBoard() && world;
    if (!aiming) {
        if (showing_) hide();
        return;
    }
    Transform* t = s->visualObject->transform();
    const Vec3 from = t->position();
    const Vec3 dir = t->forward();
    const float radius = body->worldRadius();
    preview_ = previewShot(*world, from, radius, dir);
    showing_ = true;
    // With nothing ahead the dots stop at 12 units, though the cast looks as far as 20.
    float reach = preview_.meets == ShotPreview::Meets::Nothing ? 12.0f : preview_.distance;

    // Dots from just outside the striker to just short of the ghost.
    size_t used = 0;
    // With a radius of 0.17 and a touch at 2, the dots run from 0.31 to below 1.87, ten of them if
    // the pool holds that many.
    for (float d = radius + 0.14f; d < reach - radius * 0.75f && used < dots.size(); d += kDotSpacing) {
        GameObject* dot = dots[used++];
        dot->transform()->setPosition(from + dir * d);
        dot->setActive(true);
    }
    // Dots left over from a longer line in the frame before are switched off.
    for (size_t i = used; i < dots.size(); ++i) dots[i]->setActive(false);

    bool touches = preview_.meets != ShotPreview::Meets::Nothing;
    if (ghost) {
        ghost->setActive(touches);
        ghost->transform()->setPosition(preview_.ghost);
        if (auto* sr = ghost->getComponent<SpriteRenderer>())
            sr->color = preview_.meets == ShotPreview::Meets::Pocket ? Color{1.0f, 0.35f, 0.3f, 1} : Color{1, 1, 1, 1};
    }
    bool onward = preview_.meets == ShotPreview::Meets::Man || preview_.meets == ShotPreview::Meets::Cushion;
    if (arrow) {
        arrow->setActive(onward);
        if (onward) {
            float lead = preview_.meets == ShotPreview::Meets::Man ? 0.13f : radius;
            // Half the arrow's length is added to the lead, so its middle lies 0.13 + 0.31 = 0.44
            // from a struck man's centre.
            arrow->transform()->setPosition(preview_.onwardFrom + preview_.onward * (lead + kArrowLength * 0.5f));
            arrow->transform()->setEulerAngles({0, directionToHeading(preview_.onward), 0});
            if (auto* sr = arrow->getComponent<SpriteRenderer>())
                sr->color = preview_.meets == ShotPreview::Meets::Man ? Color{1.0f, 0.86f, 0.35f, 1} : Color{1, 1, 1, 0.7f};
        }
    }
}
