/*
 * Works out by formula, without running the physics, whether a man can be sent into a hole and how
 * hard the striker must be pushed. Mechanics::of gathers the friction, masses and bounces of the
 * moment. cutFor lays out one shot as two straight legs, striker to contact and man to hole, and
 * thrustForCut walks those legs backwards from the hole to the force at release. chancesFor rates
 * a whole position from cuts and clear paths alone, with no regard to power. Nothing is kept
 * between calls.
 */
#include "ai/ShotGeometry.h"

#include <algorithm>
#include <cmath>

using engine::Vec3;

namespace ai {

namespace {

float flatDist2(Vec3 a, Vec3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

engine::PhysicsMaterial materialAt(const BoardModel& m, const BoardState& b, int index) {
    // The board's own materials replace the model's as a whole list, not one by one; an index
    // outside the list gives the default material.
    const auto& list = b.materials.empty() ? m.materials : b.materials;
    return index >= 0 && std::size_t(index) < list.size() ? list[std::size_t(index)] : engine::PhysicsMaterial{};
}

}  // namespace

Mechanics Mechanics::of(const BoardModel& model, const BoardState& board) {
    Mechanics k;
    engine::PhysicsMaterial ground = materialAt(model, board, model.groundMaterial);
    engine::PhysicsMaterial s = materialAt(model, board, model.striker.material);
    engine::PhysicsMaterial man = materialAt(model, board, model.man.material);
    engine::PhysicsMaterial cushion{};
    // With several boundary bodies the last one's material stands for all the cushions.
    for (const engine::BodyDesc& f : model.fixed)
        if (f.tag == model.boundaryTag) cushion = materialAt(model, board, f.material);
    const float g = model.groundMaterial >= 0 ? model.groundGravity : 0.0f;
    // Each contact's friction and bounce is the mean of the two materials. Without a ground
    // material g is 0, and only damping slows the pieces.
    k.strikerDecel = 0.5f * (s.dynamicFriction + ground.dynamicFriction) * g;
    k.manDecel = 0.5f * (man.dynamicFriction + ground.dynamicFriction) * g;
    k.damping = model.man.linearDamping;
    k.strikerMass = board.strikerMass;
    // With no solid man on the board the default mass stays, so manSpeedFrom still has a usable
    // figure.
    for (const ManSnapshot& ms : board.men)
        if (ms.body == ManBody::Solid) k.manMass = ms.mass;
    k.strikerManBounce = 0.5f * (s.bounciness + man.bounciness);
    k.strikerCushionBounce = 0.5f * (s.bounciness + cushion.bounciness);
    k.manCushionBounce = 0.5f * (man.bounciness + cushion.bounciness);
    k.step = model.step;
    k.maxThrust = model.maxThrust;
    k.minThrust = model.minThrust;
    return k;
}

// dv/dt = -a - k v: the way from speed v0 down to v1 is (v0 - v1)/k - a/k^2 ln((a + k v0)/(a + k v1)).
float Mechanics::reach(float v, float a) const {
    const float k = damping;
    if (v <= 0) return 0;
    if (k <= 1e-6f) return a > 0 ? v * v / (2 * a) : 1e9f;
    if (a <= 1e-6f) return v / k;
    return v / k - a / (k * k) * std::log1p(k * v / a);
}

// The formula for the way cannot be turned round for the speed, so it is found by halving. A piece
// that would stop within d gives 0 before the search starts.
float Mechanics::speedAfter(float v, float d, float a) const {
    if (d <= 0) return v;
    if (reach(v, a) <= d) return 0;
    float lo = 0, hi = v;
    for (int i = 0; i < 40; ++i) {
        float mid = 0.5f * (lo + hi);
        // The way from v down to mid.
        float way = reach(v, a) - reach(mid, a);
        // Too long a way means `mid` is too slow, so the lower bound rises.
        if (way > d)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5f * (lo + hi);
}

// Inverts reach by halving between `arrive` and `arrive` + 200. A distance beyond that range gives
// roughly the upper bound, not an error, so the caller must judge the result.
float Mechanics::launchSpeed(float d, float arrive, float a) const {
    float lo = arrive, hi = arrive + 200.0f;
    for (int i = 0; i < 50; ++i) {
        float mid = 0.5f * (lo + hi);
        if (reach(mid, a) - reach(arrive, a) < d)
            lo = mid;
        else
            hi = mid;
    }
    return hi;
}

float Mechanics::manSpeedFrom(float v, float cosCut) const {
    // With the default masses and bounce a straight hit hands on 1.5 * 2.4 / 4.2, about 0.86 of
    // the striker's speed. A negative cosine, a man on the wrong side, hands on nothing.
    return (1.0f + strikerManBounce) * strikerMass / (strikerMass + manMass) * v * std::max(0.0f, cosCut);
}

std::vector<Disc> discsOf(const BoardState& board, float manRadius) {
    std::vector<Disc> out;
    for (int i = 0; i < rules::kMen; ++i) {
        const ManSnapshot& m = board.men[std::size_t(i)];
        if (m.body == ManBody::Gone) continue;
        // A man on its way home counts where it will stand, not where it is now.
        out.push_back({m.body == ManBody::Returning ? m.home : m.pos, manRadius, i});
    }
    return out;
}

bool clearPath(Vec3 a, Vec3 b, float r, const std::vector<Disc>& discs, int skip, int skip2) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float len2 = dx * dx + dz * dz;
    for (const Disc& d : discs) {
        if (d.man == skip || d.man == skip2) continue;
        float t = len2 > 1e-12f ? ((d.c.x - a.x) * dx + (d.c.z - a.z) * dz) / len2 : 0.0f;
        // The clamp keeps the nearest point on the stretch itself, so pieces behind the start or
        // past the end block only if they overlap an end. A path of no length is tested as a disc
        // standing at `a`.
        t = std::clamp(t, 0.0f, 1.0f);
        Vec3 p{a.x + dx * t, 0, a.z + dz * t};
        float rr = r + d.r;
        if (flatDist2(p, d.c) < rr * rr) return false;
    }
    return true;
}

Cut cutFor(Vec3 from, Vec3 man, Vec3 hole, float strikerRadius, float manRadius) {
    Cut c;
    Vec3 toHole{hole.x - man.x, 0, hole.z - man.z};
    c.manWay = toHole.magnitude();
    Vec3 u = toHole.normalized();
    // The striker's centre stands one sum of radii behind the man, seen from the hole: man at z =
    // 0, hole at z = 4 and radii 0.17 and 0.13 put it at z = -0.30. From z = -3 the striker's way
    // is then 2.7 and cosCut 1.
    c.ghost = {man.x - u.x * (strikerRadius + manRadius), man.y, man.z - u.z * (strikerRadius + manRadius)};
    Vec3 way{c.ghost.x - from.x, 0, c.ghost.z - from.z};
    c.strikerWay = way.magnitude();
    c.aim = way.normalized();
    c.cosCut = c.aim.dot(u);
    return c;
}

float thrustForCut(const Mechanics& k, const Cut& c, float arrive) {
    // Very thin cuts are refused here, which also keeps the division below away from zero.
    if (c.cosCut <= 0.05f) return 0;
    float vMan = k.launchSpeed(c.manWay, arrive, k.manDecel);
    // The speed handed on is proportional to the speed of arrival, so dividing by the result for
    // speed 1 turns manSpeedFrom round.
    float vContact = vMan / k.manSpeedFrom(1.0f, c.cosCut);
    float v0 = k.launchSpeed(c.strikerWay, vContact, k.strikerDecel);
    float t = k.thrustFor(v0);
    if (t > k.maxThrust) return 0;
    // A soft shot is raised to one and a half times the least thrust, so the man may arrive faster
    // than `arrive` asks.
    return std::max(t, k.minThrust * 1.5f);
}

Chances chancesFor(const BoardModel& model, const BoardState& board, int player, const std::vector<int>& targets) {
    Chances out;
    const std::vector<Disc> discs = discsOf(board, model.man.shape.radius);
    const float rs = model.striker.shape.radius, rm = model.man.shape.radius;
    const float z = model.baselineZ[player == 0 ? 0 : 1];
    constexpr int kSpots = 14;
    std::vector<float> best;
    for (int t : targets) {
        const ManSnapshot& ms = board.men[std::size_t(t)];
        if (ms.body == ManBody::Gone) continue;
        const Vec3 m = ms.body == ManBody::Returning ? ms.home : ms.pos;
        float bestHere = 0;
        for (const Vec3& hole : model.pockets) {
            if (!clearPath(m, hole, rm, discs, t)) continue;
            float manWay = std::sqrt(flatDist2(m, hole));
            for (int i = 0; i < kSpots; ++i) {
                float x = model.sliderMin + (model.sliderMax - model.sliderMin) * float(i) / float(kSpots - 1);
                Vec3 from{x, m.y, z};
                bool free = true;
                for (const Disc& d : discs)
                    if (flatDist2(d.c, from) < (rs + d.r) * (rs + d.r)) free = false;
                // The target counts here too: the striker cannot be placed on top of it.
                if (!free) continue;
                Cut c = cutFor(from, m, hole, rs, rm);
                if (c.cosCut < 0.35f) continue;
                // The target is skipped because the striker touches it at the ghost by
                // construction.
                if (!clearPath(from, c.ghost, rs, discs, t)) continue;
                // A straight cut with 6.7 units of total way scores exp(-0.804), about 0.45; at
                // cosCut 0.5 the same way scores a quarter of that.
                float q = c.cosCut * c.cosCut * std::exp(-0.12f * (c.strikerWay + manWay));
                bestHere = std::max(bestHere, q);
            }
        }
        // One score per man is kept, so `second` is the chance on another man, not another spot or
        // hole for the same one.
        if (bestHere > 0) best.push_back(bestHere);
    }
    std::sort(best.rbegin(), best.rend());
    if (!best.empty()) out.best = best[0];
    if (best.size() > 1) out.second = best[1];
    return out;
}

}  // namespace ai
