#include "ai/ClubSearch.h"

#include <algorithm>
#include <cmath>

#include "platform/Random.h"

using engine::Vec3;

namespace ai {

namespace {

constexpr float kArrive = 0.6f;  // the speed a man should have left at its hole's centre
constexpr float kMinCosCut = 0.4f;  // no finer cut than about 66 degrees
constexpr float kPlainSpeed = 4.0f;  // a plain shot meets its man at this speed: it moves the board
const char* const kPocket = "PocketTrigger";
const char* const kCoin = "Coin";
const char* const kBoundary = "Boundary";
const char* const kStriker = "Striker";

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

float gauss() {
    // Box-Muller from two of the game's uniform draws.
    float u1 = std::max(1e-6f, engine::Random::range(0.0f, 1.0f));
    float u2 = engine::Random::range(0.0f, 1.0f);
    return std::sqrt(-2.0f * std::log(u1)) * std::cos(2.0f * engine::kPi * u2);
}

// The first collider along the way that is not a striker (the striker's own body stands on the
// baseline as a trigger; a cast may cross it).
std::optional<engine::CastHit> castPastStrikers(const engine::PhysicsWorld& w, Vec3 from, float r, Vec3 dir, float max) {
    float gone = 0;
    for (int i = 0; i < 4; ++i) {
        auto hit = w.sphereCast(from + dir * gone, r, dir, max - gone);
        if (!hit) return hit;
        if (w.tag(hit->body) != kStriker) {
            hit->distance += gone;
            return hit;
        }
        // Past the striker's body: its diameter and a little.
        gone += hit->distance + 2.0f * r + 0.4f;
        if (gone >= max) return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

bool ClubSearch::strikerDrops(const SearchBoard& b, const Mechanics& k, Vec3 from, Vec3 dir, float v) {
    const engine::PhysicsWorld* w = b.world;
    if (!w) return false;
    const float rs = b.strikerRadius;
    auto hit = castPastStrikers(*w, from, rs, dir, k.reach(v, k.strikerDecel));
    if (!hit || w->tag(hit->body) != kCoin) return hit && w->tag(hit->body) == kPocket;
    const BoardMan* man = b.man(b.manOf ? b.manOf(hit->body) : -1);
    if (!man) return false;
    // At the contact: the striker keeps its way across the line of centres and hands on most of
    // its way along it.
    Vec3 at = from + dir * hit->distance;
    float vc = k.speedAfter(v, hit->distance, k.strikerDecel);
    Vec3 n = flat(man->pos - at).normalized();
    float along = vc * dir.dot(n);
    Vec3 after = dir * vc - n * ((1.0f + k.strikerManBounce) * k.manMass / (k.strikerMass + k.manMass) * along);
    float speed = after.magnitude();
    if (speed < 1e-3f) return false;
    Vec3 d = after / speed;
    // On to the first thing it meets, and once off a cushion.
    for (int bounce = 0; bounce < 2; ++bounce) {
        float reach = k.reach(speed, k.strikerDecel);
        auto next = castPastStrikers(*w, at, rs, d, reach);
        if (!next) return false;
        const std::string& tag = w->tag(next->body);
        if (tag == kPocket) return true;
        if (tag != kBoundary) return false;  // a man takes its way
        at = at + d * next->distance;
        speed = k.speedAfter(speed, next->distance, k.strikerDecel);
        Vec3 nn = flat(next->normal).normalized();
        float into = d.dot(nn);
        Vec3 v2 = (d - nn * into) * speed - nn * (into * speed * k.strikerCushionBounce);
        speed = v2.magnitude();
        if (speed < 1e-3f) return false;
        d = v2 / speed;
    }
    return false;
}

ClubChoice ClubSearch::choose(const SearchBoard& b, const ValidLists& lists, const Candidates& found, const Mechanics& k,
                              float baselineZ, float pieceY, const std::vector<Vec3>& holes, const ClubHand& hand) {
    ClubChoice best;
    const engine::PhysicsWorld* w = b.world;
    if (!w || !b.match) return best;
    const float rs = b.strikerRadius;
    float bestQuality = -1;
    // The first search's pocket shots, and the cuts from its samples.
    std::vector<AI_Shot> shots = found.pocketList;
    const TURN turn = b.match->turn;
    const std::vector<int>& mine = turn == TURN::PLAYER_2 ? lists.p2 : lists.p1;
    for (float x = -1.35f; x < 1.35f; x += 0.1f) {
        const Vec3 from{x, pieceY, baselineZ};
        if (overlapsAMan(b, from)) continue;
        for (int index : mine) {
            const BoardMan* m = b.man(index);
            if (!m) continue;
            for (const Vec3& hole : holes) {
                Cut c = cutFor(from, m->pos, {hole.x, m->pos.y, hole.z}, rs, m->radius);
                if (c.cosCut < kMinCosCut) continue;
                auto hit = castPastStrikers(*w, from, rs, c.aim, 100.0f);
                if (!hit || w->tag(hit->body) != kCoin || (b.manOf ? b.manOf(hit->body) : -1) != index) continue;
                if (std::abs(hit->distance - c.strikerWay) > 0.02f) continue;
                AI_Shot cut;
                cut.direction = c.aim;
                cut.sliderPos = x;
                cut.distance = c.strikerWay;
                shots.push_back(cut);
            }
        }
    }
    for (const AI_Shot& s : shots) {
        const Vec3 from{s.sliderPos, pieceY, baselineZ};
        const Vec3 dir = flat(s.direction).normalized();
        auto hit = castPastStrikers(*w, from, rs, dir, 100.0f);
        if (!hit || w->tag(hit->body) != kCoin) continue;
        const BoardMan* man = b.man(b.manOf ? b.manOf(hit->body) : -1);
        if (!man) continue;
        const Vec3 contact = from + dir * hit->distance;
        const Vec3 n = flat(man->pos - contact).normalized();
        const float cosCut = dir.dot(n);
        if (cosCut < 0.2f) continue;
        // The hole it goes for: where the man's way along the line of centres ends.
        auto hole = w->sphereCast(man->pos, man->radius, n);
        if (!hole || w->tag(hole->body) != kPocket) continue;
        const float manWay = hole->distance + 0.18f;  // to the hole's centre
        float vMan = k.launchSpeed(manWay, kArrive, k.manDecel);
        float vContact = vMan / k.manSpeedFrom(1.0f, cosCut);
        float v0 = k.launchSpeed(hit->distance, vContact, k.strikerDecel);
        float thrust = k.thrustFor(v0);
        if (thrust > k.maxThrust) continue;
        thrust = std::max(thrust, k.minThrust * 1.5f);
        if (strikerDrops(b, k, from, dir, k.speedOf(thrust) * 1.1f)) continue;
        float quality = cosCut * cosCut * std::exp(-0.15f * (hit->distance + manWay));
        if (quality > bestQuality) {
            bestQuality = quality;
            best = {true, true, s.sliderPos, engine::directionToHeading(dir), thrust};
        }
    }
    if (!best.found) {
        // No pocket shot worth the risk: the nearest plain shot of the first search, firm enough
        // to open the board but not to follow a man into a hole.
        const AI_Shot* plain = nullptr;
        for (const AI_Shot& s : found.nonPocketList) {
            const Vec3 from{s.sliderPos, pieceY, baselineZ};
            Vec3 dir = flat(s.direction).normalized();
            float thrust = k.thrustFor(k.launchSpeed(std::max(0.0f, s.distance - 0.3f), kPlainSpeed, k.strikerDecel));
            if (thrust > k.maxThrust || strikerDrops(b, k, from, dir, k.speedOf(thrust))) continue;
            if (!plain || s.distance < plain->distance) plain = &s;
        }
        if (!plain) return best;
        float thrust = k.thrustFor(k.launchSpeed(std::max(0.0f, plain->distance - 0.3f), kPlainSpeed, k.strikerDecel));
        best = {true, false, plain->sliderPos, engine::directionToHeading(plain->direction), std::min(thrust, k.maxThrust)};
    }
    // The hand: a hair off in aim and power.
    best.headingDeg += gauss() * hand.aimDegrees;
    best.thrust = std::clamp(best.thrust * (1.0f + gauss() * hand.power), k.minThrust * 1.5f, k.maxThrust);
    return best;
}

}  // namespace ai
