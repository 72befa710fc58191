// Ray and sphere casts: a table of cases, and the fast analytic casts held against Bullet's
// generic queries over many random scenes.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/physics/ShapeQueries.h"
#include "tests/physics/EachBackend.h"

using namespace engine;
using physics_test::PhysicsBoard;

namespace {

using physics_test::kY;
// Holds the worlds' ray and sphere casts to worked-out answers and to Bullet's generic queries.
// Tables of Case rows go through checkCases, which plays each row by way of run and repeats the
// table with the generic queries where the backend is Bullet. The two plain tests build Bullet
// worlds from fixed seeds and make the same cast both ways. They set aside casts that a change of
// 0.002 units in size or start would decide, and count them, so that too many exclusions fail the
// test as well.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Takes half sizes and a heading in degrees. The two flags sit side by side, trigger first and
// dynamic second, and are easily swapped in a call.
BodyId addBox(PhysicsWorld& w, Vec3 c, Vec3 half, float heading = 0.0f, bool trigger = false, bool dynamic = false) {
    BodyDesc d;
    d.name = "Box";
    d.tag = "Box";
    d.position = c;
    d.headingDeg = heading;
    d.shape.kind = ShapeKind::Box;
    d.shape.halfExtents = half;
    d.isTrigger = trigger;
    d.dynamic = dynamic;
    return w.addBody(d);
}

// The height is the whole height with both caps: 1.6 with a radius of 0.3 reaches 0.8 above and
// below the centre, of which 0.5 each way is straight side.
BodyId addCapsule(PhysicsWorld& w, Vec3 c, float r, float h, bool trigger = false, bool dynamic = false) {
    BodyDesc d;
    d.name = "Capsule";
    d.tag = "Capsule";
    d.position = c;
    d.shape.kind = ShapeKind::Capsule;
    d.shape.radius = r;
    d.shape.height = h;
    d.isTrigger = trigger;
    d.dynamic = dynamic;
    return w.addBody(d);
}

BodyId addSphere(PhysicsWorld& w, Vec3 c, float r) {
    BodyDesc d;
    d.name = "Sphere";
    d.tag = "Sphere";
    d.position = c;
    d.shape.kind = ShapeKind::Sphere;
    d.shape.radius = r;
    return w.addBody(d);
}

// Compares axis by axis, so a failure shows which component is off, and it does not end the
// calling test.
void expectVec(Vec3 a, Vec3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// One cast and what it should meet. A negative radius asks for a ray, and a distance, point or
// normal that is left out is not checked, so a row states only what can be worked out by hand.
struct Case {
    std::string what;
    Vec3 origin;
    float radius;  // < 0: raycast
    Vec3 dir;
    float maxDistance;  // NaN: the default
    BodyId expect;      // kNoBody: no hit
    float distance = -1.0f;  // checked when >= 0
    std::optional<Vec3> point{};
    std::optional<Vec3> normal{};
};

// Plays a row on the world's own cast or on Bullet's generic one. With no length given, the
// argument is left out of the call rather than filled in, so that the casts' own defaults are
// tested too.
std::optional<CastHit> run(const PhysicsWorld& w, const Case& c, bool generic) {
    // NaN is unequal even to itself, so a plain comparison could not recognise it.
    const bool dflt = std::isnan(c.maxDistance);
    if (c.radius < 0.0f) {
        if (generic) {
            return dflt ? raycastGeneric(w, c.origin, c.dir) : raycastGeneric(w, c.origin, c.dir, c.maxDistance);
        }
        return dflt ? w.raycast(c.origin, c.dir) : w.raycast(c.origin, c.dir, c.maxDistance);
    }
    if (generic) {
        return dflt ? sphereCastGeneric(w, c.origin, c.radius, c.dir) : sphereCastGeneric(w, c.origin, c.radius, c.dir, c.maxDistance);
    }
    return dflt ? w.sphereCast(c.origin, c.radius, c.dir) : w.sphereCast(c.origin, c.radius, c.dir, c.maxDistance);
}

// Bullet's generic queries check the same table where the world is Bullet's.
void checkCases(const PhysicsWorld& w, const std::vector<Case>& cases, bool withGeneric) {
    for (bool generic : {false, true}) {
        if (generic && !withGeneric) continue;
        for (const Case& c : cases) {
            const std::string what = c.what + (generic ? " [generic]" : " [fast]");
            auto hit = run(w, c, generic);
            if (c.expect == kNoBody) {
                EXPECT_FALSE(hit.has_value()) << what << " hit body " << (hit ? hit->body : -1);
                // Nothing more can be checked on a row that expects a miss.
                continue;
            }
            // Fatal, because the hit is read below; it leaves this function, so the remaining rows
            // are not played.
            ASSERT_TRUE(hit.has_value()) << what;
            EXPECT_EQ(hit->body, c.expect) << what;
            // The generic sweep may stop up to 0.001 short of the surface, so it gets twenty times
            // the room of the analytic cast.
            const float tol = generic ? 2e-3f : 1e-4f;
            if (c.distance >= 0.0f) {
                EXPECT_NEAR(hit->distance, c.distance, tol) << what;
            }
            if (c.point) expectVec(hit->point, *c.point, tol, what + " point");
            // Normals of generic rays are passed over, since Bullet plays those as a tiny sphere
            // whose normals are noisy.
            if (c.normal && !(generic && c.radius < 0.0f)) expectVec(hit->normal, *c.normal, generic ? 2e-2f : 1e-4f, what + " normal");
        }
    }
}

}  // namespace

// The TEST_P cases run once for each backend under the prefix On, while the plain TESTs that share
// the suite name run once and have no backend parameter.
PHYSICS_ON_EACH_BACKEND(PhysicsCasts);

// Man A stands in the centre with C one unit up the board behind it, the striker is on its
// baseline, and a disabled man at x = 1 must be invisible to the casts.
TEST_P(PhysicsCasts, TableOfCasesOnTheBoard) {
    PhysicsBoard b = board();
    PhysicsWorld& w = *b.world;
    const BodyId a = b.addMan(0.0f, 0.0f, "A");
    const BodyId c = b.addMan(0.0f, 1.0f, "C");
    const BodyId s = b.addStriker(0.0f, -board::kBaselineZ);
    w.setTrigger(s, true);  // a resting striker is a trigger
    const BodyId off = b.addMan(1.0f, 0.0f, "Off");
    w.setEnabled(off, false);
    // These indices rest on the order in which PhysicsBoard fills its lists: bottom, top, left,
    // right for the cushions, and PT1 to PT4 for the pockets.
    const BodyId top = b.cushions[1], right = b.cushions[3], pt3 = b.pockets[2];
    const float NaN = std::nanf("");
    const Vec3 S = w.position(s);
    const float sr = board::kStrikerRadius, mr = board::kManRadius;
    // A pocket's centre is equally far out on x and z, so its distance from the middle of the
    // board is the square root of two times that coordinate.
    const float diag = std::sqrt(2.0f) * board::kPocketCentre;

    // Expected distances run from the start to the target's surface, less the sphere's radius. The
    // overlapping sphere starts at z = 0.2 inside A's reach and goes on to C, so it travels 1 -
    // 0.2 = 0.8 less two man radii. Directions such as (1, 0, 1) are not unit vectors, yet
    // distances stay in board units. The ray that just reaches its man has 0.0001 to spare, so
    // rounding does not decide it.
    std::vector<Case> cases = {
        {"ray at a man", {0, kY, -1.5f}, -1, {0, 0, 1}, NaN, a, 1.5f - mr, Vec3{0, kY, -mr}, Vec3{0, 0, -1}},
        {"sphere from the striker at a man", S, sr, {0, 0, 1}, NaN, a, board::kBaselineZ - sr - mr, Vec3{0, kY, -mr}, Vec3{0, 0, -1}},
        {"ray from inside the striker: the striker is skipped", S, -1, {0, 0, 1}, NaN, a, board::kBaselineZ - mr},
        {"ray from inside a man finds the next one", {0, kY, 0}, -1, {0, 0, 1}, NaN, c, 1.0f - mr, Vec3{0, kY, 1 - mr}},
        {"sphere overlapping a man at its start skips it", {0, kY, 0.2f}, mr, {0, 0, 1}, NaN, c, 0.8f - 2 * mr},
        {"sphere from a hit point on a man skips it", {0, kY, 1 - mr}, mr, {0, 0, 1}, NaN, top, 3.0f - (1 - mr) - mr, Vec3{0, kY, 3.0f}, Vec3{0, 0, -1}},
        {"the man before the disabled one", {-1.0f, kY, 0}, -1, {1, 0, 0}, NaN, a, 1.0f - mr},
        {"beyond the disabled man: the cushion", {0.5f, kY, 0}, -1, {1, 0, 0}, NaN, right, 2.5f, Vec3{3.0f, kY, 0}, Vec3{-1, 0, 0}},
        {"ray to a pocket trigger", {0, kY, 0}, -1, {1, 0, 1}, NaN, pt3, diag - board::kPocketTriggerRadius, std::nullopt, Vec3{-0.70710678f, 0, -0.70710678f}},
        {"sphere into a pocket: hits when the centre is over the hole", {0.5f, kY, 0.5f}, mr, {1, 0, 1}, NaN, pt3, diag - std::sqrt(0.5f) - board::kPocketTriggerRadius - mr},
        {"ray stops at maxDistance", {0, kY, -1.5f}, -1, {0, 0, 1}, 1.0f, kNoBody},
        {"ray reaching exactly", {0, kY, -1.5f}, -1, {0, 0, 1}, 1.5f - mr + 1e-4f, a, 1.5f - mr},
        {"sphere stops at maxDistance", {0, kY, -1.5f}, 0.2f, {0, 0, 1}, 1.0f, kNoBody},
        {"zero direction", {0, kY, -1.5f}, 0.2f, {0, 0, 0}, NaN, kNoBody},
        {"ray above everything", {0, 5.0f, -1.5f}, -1, {0, 0, 1}, NaN, kNoBody},
        {"ray down onto a man's cap", {0, 5.0f, 0}, -1, {0, -1, 0}, NaN, a, 5.0f - (kY + 0.25f), Vec3{0, kY + 0.25f, 0}, Vec3{0, 1, 0}},
        {"sphere down onto a man's cap", {0, 5.0f, 0}, 0.1f, {0, -1, 0}, NaN, a, 5.0f - (kY + 0.25f) - 0.1f, Vec3{0, kY + 0.25f, 0}, Vec3{0, 1, 0}},
        {"ray down onto a cushion top", {0, 5.0f, 3.2f}, -1, {0, -1, 0}, NaN, top, 5.0f - 2 * board::kCushionHalfHeight, Vec3{0, 0.6f, 3.2f}, Vec3{0, 1, 0}},
        {"sphere into the cushion's inner top edge", {0, 1.0f, 2.5f}, 0.2f, {0, -0.6f, 0.8f}, NaN, top},
        {"ray grazing past a man misses", {-1, kY, mr + 1e-3f}, -1, {1, 0, 0}, 1.5f, kNoBody},
        {"sphere grazing a man hits", {-1, kY, mr + 0.1f}, 0.11f, {1, 0, 0}, 1.5f, a},
    };
    checkCases(w, cases, bullet());
}

TEST_P(PhysicsCasts, RayIsBoundedAt100AndSphereCastIsUnbounded) {
    auto w = world();
    // Its near face is at z = 149, beyond a ray's default reach of 100; a sphere of radius 0.5
    // stops at 148.5.
    const BodyId far = addBox(*w, {0, 0, 150}, {5, 5, 1});
    const float NaN = std::nanf("");
    checkCases(*w, {
                       {"ray default 100", {0, 0, 0}, -1, {0, 0, 1}, NaN, kNoBody},
                       {"ray 200", {0, 0, 0}, -1, {0, 0, 1}, 200.0f, far, 149.0f},
                       {"sphere unbounded", {0, 0, 0}, 0.5f, {0, 0, 1}, NaN, far, 148.5f},
                   },
               bullet());
    // An infinite length given outright must work like the default, since the random scenes pass
    // one.
    EXPECT_TRUE(w->sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, kInf).has_value());
}

TEST_P(PhysicsCasts, TurnedBoxesCapsulesAndSpheres) {
    auto w = world();
    const BodyId box = addBox(*w, {0, 0, 0}, {1.0f, 0.5f, 0.25f}, 45.0f);
    const BodyId cap = addCapsule(*w, {5, 0, 0}, 0.3f, 1.6f);
    const BodyId sph = addSphere(*w, {0, 0, 5}, 0.4f);
    const float NaN = std::nanf("");
    // The box's local +z points to world (sin 45, 0, cos 45); its face there is 0.25 out.
    const Vec3 n{0.70710678f, 0, 0.70710678f};
    // The box's turned face is 0.25 from the middle, so a ray from 3 away travels 2.75 and a
    // sphere of 0.2 travels 2.55. The capsule's straight side ends at height 0.5, so the ray there
    // still meets the full radius, after 3 - 0.3 = 2.7. The last sphere starts at 5.9 - 0.5 = 5.4,
    // exactly on the other's surface, and moving away from it is no hit.
    checkCases(*w, {
                       {"ray onto the turned box's face", n * 3.0f, -1, -n, NaN, box, 2.75f, n * 0.25f, n},
                       {"sphere onto the turned box's face", n * 3.0f, 0.2f, -n, NaN, box, 2.55f, n * 0.25f, n},
                       {"sphere onto the box from the side", {3.0f, 0, 0}, 0.1f, {-1, 0, 0}, NaN, box},
                       {"ray into the capsule side", {5, 0.5f, -3}, -1, {0, 0, 1}, NaN, cap, 2.7f, Vec3{5, 0.5f, -0.3f}, Vec3{0, 0, -1}},
                       {"ray at the capsule's top cap", {5, 0.7f, -3}, -1, {0, 0, 1}, NaN, cap},
                       {"sphere onto the capsule from below", {5, -3, 0}, 0.2f, {0, 1, 0}, NaN, cap, 3.0f - 0.8f - 0.2f, Vec3{5, -0.8f, 0}, Vec3{0, -1, 0}},
                       {"ray into the sphere", {0, 0, 8}, -1, {0, 0, -1}, NaN, sph, 2.6f, Vec3{0, 0, 5.4f}, Vec3{0, 0, 1}},
                       {"ray from inside the sphere", {0, 0, 5}, -1, {0, 0, -1}, NaN, box},
                       {"sphere touching the sphere moving away", {0, 0, 5.9f}, 0.5f, {0, 0, 1}, NaN, kNoBody},
                   },
               bullet());
    // Touching at the start and moving in: a hit at distance 0.
    auto h = w->sphereCast({0, 0, 5.9f}, 0.5f, {0, 0, -1});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->body, sph);
    EXPECT_NEAR(h->distance, 0.0f, 1e-5f);
}

TEST_P(PhysicsCasts, CastsFollowMovesAndSteps) {
    // Without the ground's pull there is no friction to slow the man, which the coasting below
    // depends on.
    PhysicsBoard b = board(false);
    const BodyId m = b.addMan(0.0f, 0.0f);
    auto h = b.world->raycast({-1, kY, 0}, {1, 0, 0});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->body, m);
    // The next ray must see the new place at once, with no world step in between.
    b.world->setPosition(m, {0.0f, kY, 1.0f});
    h = b.world->raycast({-1, kY, 0}, {1, 0, 0});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->body, b.cushions[3]);
    // With damping left on, the man would fall short of z = 0 and the ray would not meet it where
    // expected.
    b.world->setLinearDamping(m, 0.0f);
    b.world->setVelocity(m, {0, 0, -3.0f});
    b.step(100);  // now at z = 0
    h = b.world->raycast({-1, kY, 0}, {1, 0, 0});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->body, m);
    EXPECT_NEAR(h->distance, 1.0f - board::kManRadius, 1e-3f);
    // A removed man must vanish from the casts straight away, so the ray reaches the right cushion
    // again.
    b.world->removeBody(m);
    h = b.world->raycast({-1, kY, 0}, {1, 0, 0});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->body, b.cushions[3]);
}

// The fast casts against Bullet's generic ones over random scenes: the same body, hit point and
// distance. Cases that sit on a knife edge (a slightly larger or smaller sphere would change the
// answer: grazing hits, near ties, a start just on a surface) are left out and counted.
TEST(PhysicsCasts, FastAgreesWithGenericOverRandomScenes) {
    std::mt19937 rng(20240601u);
    std::uniform_real_distribution<float> U(0.0f, 1.0f);
    // Uses up exactly one random number per call, which keeps the sequence easy to follow.
    auto uni = [&](float a, float b) { return a + (b - a) * U(rng); };
    int compared = 0, skipped = 0, hits = 0, overlapsSkipped = 0, triggersHit = 0;
    std::vector<float> distanceDiffs;
    for (int scene = 0; scene < 40; ++scene) {
        // Bullet alone, because the generic queries being compared against are Bullet's.
        auto w = createBulletWorld();
        // This list, the descriptions and the distance functions are read by body id. Ids have to
        // count up from 0 in the order of adding, and each body must add one entry to every list,
        // or a hit would be checked against another shape.
        std::vector<bool> isTrigger;
        std::vector<std::string> desc;
        // Exact distance from a point to each collider's surface (negative inside), for checking
        // the fast hits on their own.
        std::vector<std::function<float(Vec3)>> surfaceDistance;
        const int n = 25;
        for (int i = 0; i < n; ++i) {
            // One draw per statement: the order of draws is fixed.
            const float cx = uni(-3, 3), cy = uni(-0.5f, 0.5f), cz = uni(-3, 3);
            const Vec3 c{cx, cy, cz};
            const bool trig = U(rng) < 0.25f;
            const float k = U(rng);
            BodyId id;
            // A single draw picks the shape: below 0.55 a capsule, up to 0.7 a sphere, otherwise a
            // box. So 0.6 gives a sphere.
            if (k < 0.55f) {
                const float r = uni(0.05f, 0.4f);
                const float h = uni(0.0f, 1.2f);
                const bool dyn = U(rng) < 0.5f;
                id = addCapsule(*w, c, r, h, trig, dyn);
                desc.push_back("capsule r " + std::to_string(r) + " h " + std::to_string(h));
                // Half the straight part between the caps. A capsule lower than it is wide has
                // none: height 0.5 with radius 0.4 gives 0.25 - 0.4, held at 0, which is a sphere.
                const float hs = std::max(0.0f, 0.5f * h - r);
                surfaceDistance.push_back([c, r, hs](Vec3 p) {
                    // The nearest point of the capsule's middle line; the surface lies one radius
                    // away from it.
                    const float y = std::clamp(p.y - c.y, -hs, hs);
                    return distance(p, Vec3{c.x, c.y + y, c.z}) - r;
                });
            } else if (k < 0.7f) {
                const float r = uni(0.05f, 0.4f);
                id = addSphere(*w, c, r);
                desc.push_back("sphere r " + std::to_string(r));
                surfaceDistance.push_back([c, r](Vec3 p) { return distance(p, c) - r; });
            } else {
                const float hx = uni(0.05f, 0.8f), hy = uni(0.05f, 0.5f), hz = uni(0.05f, 0.8f);
                const float heading = uni(-180, 180);
                id = addBox(*w, c, {hx, hy, hz}, heading, trig);
                shapeq::Box g{c.x, c.y, c.z, hx, hy, hz, std::cos(heading * kDeg2Rad), std::sin(heading * kDeg2Rad), 0.0f, 0, 0.0f, 0.0f};
                surfaceDistance.push_back([g](Vec3 p) {
                    float lx, lz;
                    // Turns the point into the box's own axes on the plane. Height needs no
                    // turning, as the boxes turn only about the vertical.
                    shapeq::toLocal(g, p.x - g.cx, p.z - g.cz, lx, lz);
                    const float l[3] = {lx, p.y - g.cy, lz}, h[3] = {g.hx, g.hy, g.hz};
                    // Outside, the distance comes from the axes on which the point sticks out;
                    // inside, it is the nearest face, as a negative number. With half sizes 1, 0.5
                    // and 0.25, the point (1.3, 0, 0.65) sticks out by 0.3 and 0.4 and is 0.5
                    // away, while (0.9, 0, 0) gives -0.1.
                    float out2 = 0.0f, in = -INFINITY;
                    for (int k = 0; k < 3; ++k) {
                        const float e = std::fabs(l[k]) - h[k];
                        if (e > 0.0f) out2 += e * e;
                        in = std::max(in, e);
                    }
                    return out2 > 0.0f ? std::sqrt(out2) : in;
                });
                desc.push_back("box " + std::to_string(hx) + " " + std::to_string(hy) + " " + std::to_string(hz) +
                               " heading " + std::to_string(heading));
            }
            desc.back() += " at " + std::to_string(cx) + " " + std::to_string(cy) + " " + std::to_string(cz);
            isTrigger.push_back(trig);
            // A disabled body keeps its place in the lists, so the ids still match.
            if (U(rng) < 0.1f) w->setEnabled(id, false);
        }
        // Knife edges: a 2e-3 larger or smaller sphere, or one started 2e-3 further back or on,
        // changes the answer; or the start lies within 2e-3 of a surface (Bullet's sweep stops
        // within 1e-3).
        auto knifeEdge = [&](const PhysicsWorld& world, Vec3 o, Vec3 d, float r, float maxD, bool ray,
                             const std::optional<CastHit>& f) {
            const float e = 2e-3f;
            // A small shift in distance is expected from the nudges and does not count; another
            // body, a hit gained or lost, or a jump of more than 0.2 does.
            auto differs = [&](const std::optional<CastHit>& g) {
                return g.has_value() != f.has_value() || (g && f && (g->body != f->body || std::fabs(g->distance - f->distance) > 0.2f));
            };
            for (float rr : {r + e, std::max(0.0f, r - e)}) {
                // A ray has no thickness to take away, so only the thicker probe is made for it.
                if (ray && rr == 0.0f) continue;
                if (differs(world.sphereCast(o, rr, d, maxD))) return true;
            }
            for (float shift : {-e, e}) {
                const Vec3 o2 = o + d.normalized() * shift;
                if (differs(ray ? world.raycast(o2, d, std::isinf(maxD) ? 100.0f : maxD) : world.sphereCast(o2, r, d, maxD))) return true;
            }
            // The distance less the radius is the gap between the starting sphere and the surface,
            // and near zero it is unclear whether the start already touches. Disabled bodies
            // cannot be met and are left out.
            for (int i = 0; i < n; ++i)
                if (world.enabled(i) && std::fabs(surfaceDistance[i](o) - r) < e) return true;
            return false;
        };
        for (int q = 0; q < 250; ++q) {
            const float ox = uni(-3.5f, 3.5f), oy = uni(-0.6f, 0.6f), oz = uni(-3.5f, 3.5f);
            const Vec3 o{ox, oy, oz};
            const float dx = uni(-1, 1);
            // Half of the casts run level, as the game's own do; the others are tilted a little.
            const float dy = U(rng) < 0.5f ? 0.0f : uni(-0.4f, 0.4f);
            const float dz = uni(-1, 1);
            const Vec3 d{dx, dy, dz};
            // Too short a direction would be mostly rounding once it is normalised.
            if (d.magnitude() < 0.1f) continue;
            const bool ray = U(rng) < 0.3f;
            const float r = ray ? 0.0f : uni(0.02f, 0.3f);
            const float maxD = U(rng) < 0.3f ? uni(0.5f, 4.0f) : kInf;
            // Rays get 100 in place of infinity, the same reach as their default.
            const auto f = ray ? w->raycast(o, d, std::isinf(maxD) ? 100.0f : maxD) : w->sphereCast(o, r, d, maxD);
            const bool edge = knifeEdge(*w, o, d, r, maxD, ray, f);
            if (edge) {
                ++skipped;
                continue;
            }
            const auto g = ray ? raycastGeneric(*w, o, d, std::isinf(maxD) ? 100.0f : maxD) : sphereCastGeneric(*w, o, r, d, maxD);
            ++compared;
            auto describe = [&](const std::optional<CastHit>& h) {
                if (!h) return std::string("none");
                char buf[200];
                std::snprintf(buf, sizeof buf, " dist %.5f point %.4f %.4f %.4f normal %.3f %.3f %.3f", h->distance, h->point.x,
                              h->point.y, h->point.z, h->normal.x, h->normal.y, h->normal.z);
                return std::to_string(h->body) + " " + desc[h->body] + buf;
            };
            const std::string info = "origin " + std::to_string(o.x) + " " + std::to_string(o.y) + " " + std::to_string(o.z) +
                                     " dir " + std::to_string(d.x) + " " + std::to_string(d.y) + " " + std::to_string(d.z) +
                                     " r " + std::to_string(r) + " max " + std::to_string(maxD) + "\n fast " + describe(f) +
                                     "\n generic " + describe(g);
            // Fatal, as are the body checks: once the two disagree here, the numbers that follow
            // compare different things.
            ASSERT_EQ(f.has_value(), g.has_value()) << info;
            if (!f) continue;
            ++hits;
            // The fast hit on its own: the swept sphere just touches the collider there.
            EXPECT_NEAR(surfaceDistance[f->body](o + d.normalized() * f->distance), r, 1e-4f) << info;
            EXPECT_NEAR(surfaceDistance[f->body](f->point), 0.0f, 1e-4f) << info;
            // The normal is a true outward normal there (in the normal cone at an edge).
            EXPECT_NEAR(surfaceDistance[f->body](f->point + f->normal * 0.01f), 0.01f, 1e-4f) << info;
            EXPECT_NEAR(f->normal.magnitude(), 1.0f, 1e-5f) << info;
            if (isTrigger[f->body]) ++triggersHit;
            ASSERT_EQ(f->body, g->body) << info;
            // Bullet's sweep (conservative advancement) stops up to a few millimetres short, more
            // when grazing; the fast hit was checked exact above.
            const float cosA = std::max(0.05f, -d.normalized().dot(f->normal));
            // Head on this allows 0.012; at the steepest graze it allows 0.05.
            const float tol = 1e-2f + 2e-3f / cosA;
            EXPECT_NEAR(f->distance, g->distance, tol) << info;
            EXPECT_LT(distance(f->point, g->point), tol) << info;
            distanceDiffs.push_back(std::fabs(f->distance - g->distance));
            // Bullet's normals for its tiny ray sphere are noisy; compare those of real spheres.
            if (!ray) {
                // This lets the two normals differ by a little under six degrees.
                EXPECT_GT(f->normal.dot(g->normal), 0.995f) << info;
            }
        }
        // Starts inside or overlapping colliders: both skip them.
        for (int q = 0; q < 60; ++q) {
            // pick an enabled collider's centre as the origin
            const BodyId id = BodyId(rng() % n);
            if (!w->enabled(id)) continue;
            const Vec3 o = w->position(id);
            const float dx = uni(-1, 1), dz = uni(-1, 1);
            const Vec3 d{dx, 0.0f, dz};
            if (d.magnitude() < 0.1f) continue;
            const float r = U(rng) < 0.5f ? 0.0f : uni(0.02f, 0.2f);
            // No length is passed, so the defaults apply; the knife-edge test is given infinity,
            // which it turns into the same 100 for a ray.
            const auto f = r == 0.0f ? w->raycast(o, d) : w->sphereCast(o, r, d);
            const auto g = r == 0.0f ? raycastGeneric(*w, o, d) : sphereCastGeneric(*w, o, r, d);
            if (knifeEdge(*w, o, d, r, kInf, r == 0.0f, f)) continue;
            ++overlapsSkipped;
            const std::string info = "from the centre of " + std::to_string(id) + " " + desc[id] + " dir " + std::to_string(d.x) +
                                     " " + std::to_string(d.z) + " r " + std::to_string(r) + " fast " +
                                     std::to_string(f ? f->body : -1) + " " + (f ? desc[f->body] : "") + " generic " +
                                     std::to_string(g ? g->body : -1) + " " + (g ? desc[g->body] : "");
            if (f) {
                // The body the cast starts in must not be what it reports; the same is asked of
                // the generic query below.
                EXPECT_NE(f->body, id) << info;
            }
            if (g) {
                EXPECT_NE(g->body, id) << info;
            }
            ASSERT_EQ(f.has_value(), g.has_value()) << info;
            if (f && g && f->body != g->body) {
                // only a near tie may differ
                EXPECT_NEAR(f->distance, g->distance, 3e-3f) << info;
            }
        }
    }
    std::sort(distanceDiffs.begin(), distanceDiffs.end());
    // Fatal, because the percentiles index into the list and its last entry is printed.
    ASSERT_FALSE(distanceDiffs.empty());
    const float median = distanceDiffs[distanceDiffs.size() / 2];
    const float p90 = distanceDiffs[distanceDiffs.size() * 9 / 10];
    // Tighter than the allowance for a single cast, so a small error shared by many hits fails
    // here even when each hit passes by itself.
    EXPECT_LT(median, 5e-4f);
    EXPECT_LT(p90, 2e-3f);
    // These floors keep the test from passing on too little: at most 40 x 250 = 10,000 casts are
    // tried, over 8,000 must be compared, and the skipped ones must stay under a twentieth of
    // those.
    EXPECT_GT(compared, 8000);
    EXPECT_LT(skipped, compared / 20);
    EXPECT_GT(hits, compared / 4);
    EXPECT_GT(triggersHit, 200);
    EXPECT_GT(overlapsSkipped, 1000);
    std::printf("casts compared %d (hits %d, triggers %d), knife edges skipped %d, start overlaps %d; "
                "distance fast vs generic: median %.1e, 90%% %.1e, max %.1e\n",
                compared, hits, triggersHit, skipped, overlapsSkipped, median, p90, distanceDiffs.back());
}

// The casts the game makes, on the board: the computer's probes (from 14 baseline
// samples toward every man with the striker's radius, then from the hit point with the man's
// radius) and the online bot's sweep (360 yaws from sample strikers, then from the man hit),
// fast against generic.
TEST(PhysicsCasts, GameProbesAgreeOnTheBoard) {
    std::mt19937 rng(99u);
    std::uniform_real_distribution<float> U(0.0f, 1.0f);
    int compared = 0, pocketHits = 0, coinHits = 0, boundaryHits = 0, skipped = 0;
    for (int layout = 0; layout < 3; ++layout) {
        PhysicsBoard b(&createBulletWorld);
        if (layout == 0) {
            b.addOpeningLayout();
        } else {
            std::vector<Vec3> placed;
            // Draws again until 19 men fit, throwing away places that would overlap a man already
            // set down or come within 0.01 of touching it.
            while (placed.size() < 19) {
                const float x = -2.7f + 5.4f * U(rng);
                const float z = -1.9f + 3.8f * U(rng);
                bool ok = true;
                for (const Vec3& q : placed)
                    if (distance(q, Vec3{x, 0, z}) < 2 * board::kManRadius + 0.01f) ok = false;
                if (ok) placed.push_back({x, 0, z});
            }
            for (const Vec3& q : placed) b.addMan(q.x, q.z);
        }
        b.addStriker(0.0f, board::kPlayer1BaselineZ);
        // As a trigger, like a striker at rest in the game, and the first probes start from inside
        // it.
        b.world->setTrigger(b.striker, true);
        const PhysicsWorld& w = *b.world;
        // Makes the fast cast, compares it with the generic one and returns the fast hit, from
        // which the callers aim the second probe.
        auto check = [&](Vec3 o, float r, Vec3 d) -> std::optional<CastHit> {
            const auto f = w.sphereCast(o, r, d);
            // A simpler knife-edge test than that of the random scenes: only the radius is nudged,
            // and only the body matters. A skipped cast still returns its hit, so the second probe
            // goes ahead.
            for (float rr : {r + 2e-3f, r - 2e-3f}) {
                const auto g = w.sphereCast(o, rr, d);
                if (g.has_value() != f.has_value() || (g && f && g->body != f->body)) {
                    ++skipped;
                    return f;
                }
            }
            const auto g = sphereCastGeneric(w, o, r, d);
            ++compared;
            EXPECT_EQ(f.has_value(), g.has_value());
            if (f && g) {
                EXPECT_EQ(f->body, g->body) << w.name(f->body) << " vs " << w.name(g->body);
                EXPECT_NEAR(f->distance, g->distance, 1e-2f);
                EXPECT_LT(distance(f->point, g->point), 1e-2f);
                const std::string& tag = w.tag(f->body);
                if (tag == board::kPocketTag) ++pocketHits;
                if (tag == board::kCoinTag) ++coinHits;
                if (tag == board::kBoundaryTag) ++boundaryHits;
            }
            return f;
        };
        // Computer: 14 samples, every man.
        for (int i = 0; i < 14; ++i) {
            // The samples run from x = -1.35 to -1.35 + 13 x 0.2 = 1.25.
            const Vec3 S{-1.35f + 0.2f * float(i), board::kPieceY, board::kPlayer1BaselineZ};
            // The striker moves along with the sample, so the cast starts inside it and skips it;
            // left behind, it could stand in the way of a later probe.
            b.world->setPosition(b.striker, S);
            for (BodyId m : b.men) {
                const auto h = check(S, board::kStrikerRadius, w.position(m) - S);
                // Starts on the struck man's surface and heads for its centre. The sphere overlaps
                // that man from the outset, so the cast skips it and finds what lies beyond.
                if (h && w.tag(h->body) == board::kCoinTag) check(h->point, board::kManRadius, w.position(h->body) - h->point);
            }
        }
        // Bot: a few sample positions on the top baseline, every third degree.
        for (int i = 0; i < 30; i += 7) {
            // The steps of seven give five places: x = -1.35, -0.72, -0.09, 0.54 and 1.17. The
            // striker's body stays at the last of the computer's samples meanwhile.
            const Vec3 P{-1.35f + 0.09f * float(i), board::kPieceY, board::kPlayer2BaselineZ};
            for (int j = 0; j < 360; j += 3) {
                const Vec3 F = headingToDirection(float(j));
                const auto h = check(P, board::kStrikerRadius, P - F * 10.0f);
                // This probe begins at the man's centre, inside the man, which is therefore
                // skipped.
                if (h && w.tag(h->body) == board::kCoinTag) check(w.position(h->body), board::kManRadius, h->point - P);
            }
        }
    }
    // A scattered layout alone makes 14 x 19 + 5 x 120 = 866 first casts, before the second probes
    // and the skips are counted.
    EXPECT_GT(compared, 2000);
    EXPECT_LT(skipped, compared / 10);  // the rosette's 2 mm gaps are knife edges for a 2 mm larger sphere
    // The counts by tag make sure that men, pockets and cushions were all really met, so agreement
    // is not shown on one kind of target only.
    EXPECT_GT(coinHits, 500);
    EXPECT_GT(pocketHits, 10);
    EXPECT_GT(boundaryHits, 100);
    std::printf("game probes compared %d (coins %d, pockets %d, cushions %d), knife edges skipped %d\n", compared, coinHits,
                pocketHits, boundaryHits, skipped);
}
