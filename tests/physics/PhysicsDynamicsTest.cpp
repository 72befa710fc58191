// Forces, restitution, friction, damping and materials of the Bullet world, with the board's own
// masses and materials (board/BoardGeometry.h).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/physics/EachBackend.h"

using namespace engine;
using physics_test::PhysicsBoard;

namespace {

using physics_test::kY;

float speed(const PhysicsWorld& w, BodyId id) { return w.velocity(id).magnitude(); }


}  // namespace

PHYSICS_ON_EACH_BACKEND(PhysicsForce);
PHYSICS_ON_EACH_BACKEND(PhysicsRestitution);
PHYSICS_ON_EACH_BACKEND(PhysicsMaterials);
PHYSICS_ON_EACH_BACKEND(PhysicsGround);
PHYSICS_ON_EACH_BACKEND(PhysicsBodies);

TEST_P(PhysicsForce, OneStepForceGivesThrustTimesStepOverMass) {
    for (float thrust : {200.0f, 3600.0f, 12000.0f, 18000.0f, 24000.0f}) {
        for (float heading : {0.0f, 37.0f, -120.0f}) {
            PhysicsBoard b = board();  // ground friction and damping on: a body at rest loses nothing
            BodyId s = b.addStriker(0.0f, -board::kBaselineZ);
            b.shoot(s, heading, thrust);
            b.step();
            const float expected = thrust * board::kPhysicsStep / board::kStrikerMass;
            EXPECT_NEAR(speed(*b.world, s), expected, expected * 1e-5f) << thrust << " " << heading;
            Vec3 dir = b.world->velocity(s).normalized();
            Vec3 want = headingToDirection(heading);
            EXPECT_NEAR(dir.x, want.x, 1e-5f);
            EXPECT_NEAR(dir.z, want.z, 1e-5f);
            // The force acts for that one step only.
            const float after1 = speed(*b.world, s);
            b.step();
            EXPECT_LT(speed(*b.world, s), after1);
        }
    }
}

TEST_P(PhysicsForce, ForcesAddUpAndAreDroppedForDisabledBodies) {
    PhysicsBoard b = board(false);
    BodyId m = b.addMan(0.0f, 0.0f);
    b.world->addForce(m, {1800.0f, 0.0f, 0.0f});
    b.world->addForce(m, {1800.0f, 0.0f, 0.0f});
    b.step();
    EXPECT_NEAR(b.world->velocity(m).x, 3600.0f * board::kPhysicsStep / board::kManMass, 1e-4f);
    b.world->setVelocity(m, {});
    b.world->addForce(m, {1800.0f, 0.0f, 0.0f});
    b.world->setEnabled(m, false);
    b.step();
    b.world->setEnabled(m, true);
    b.step();
    EXPECT_EQ(b.world->velocity(m).x, 0.0f);
}

TEST_P(PhysicsForce, MotionStaysInThePlane) {
    PhysicsBoard b = board();
    BodyId m = b.addMan(0.0f, 0.0f);
    b.world->setVelocity(m, {1.0f, 5.0f, 1.0f});
    b.world->addForce(m, {0.0f, 9000.0f, 0.0f});
    b.step(30);
    EXPECT_EQ(b.world->velocity(m).y, 0.0f);
    EXPECT_FLOAT_EQ(b.world->position(m).y, kY);
}

// Newton's law of restitution: striker (2.4, bounciness 0.4) hits a resting man (1.8, 0.6)
// head-on; e = 0.5 by average, so the man leaves with 0.857 and the striker keeps 0.357.
TEST_P(PhysicsRestitution, HeadOnStrikerOnManFollowsNewton) {
    const float ms = board::kStrikerMass, mm = board::kManMass, e = 0.5f;
    const float manShare = (1 + e) * ms / (ms + mm);
    const float strikerShare = (ms - e * mm) / (ms + mm);
    EXPECT_NEAR(manShare, 0.857f, 1e-3f);
    EXPECT_NEAR(strikerShare, 0.357f, 1e-3f);
    for (float v : {0.1f, 0.5f, 2.0f, 5.0f, 15.0f, 25.0f, 33.3f}) {
        PhysicsBoard b = board(false);  // no ground friction
        BodyId s = b.addStriker(0.0f, -2.0f);
        BodyId m = b.addMan(0.0f, 0.5f);
        b.world->setLinearDamping(s, 0.0f);
        b.world->setLinearDamping(m, 0.0f);
        b.world->setVelocity(s, {0.0f, 0.0f, v});
        // Long enough to meet, short enough not to reach the cushion again.
        int steps = int((2.5f - 0.3f) / v / board::kPhysicsStep) + 20;
        b.step(steps);
        EXPECT_NEAR(b.world->velocity(m).z, manShare * v, 0.03f * manShare * v) << "v=" << v;
        EXPECT_NEAR(b.world->velocity(s).z, strikerShare * v, 0.03f * strikerShare * v) << "v=" << v;
        EXPECT_NEAR(b.world->velocity(m).x, 0.0f, 1e-4f);
    }
}

TEST_P(PhysicsRestitution, HeadOnOnTheRealBoardWithFrictionAndDamping) {
    // With the board's friction and damping on, compare against the striker's speed at impact
    // (the contact event carries the velocity at the start of the impact step).
    PhysicsBoard b = board();
    BodyId s = b.addStriker(0.0f, -board::kBaselineZ);
    BodyId m = b.addMan(0.0f, 0.0f);
    b.shoot(s, 0.0f, 12000.0f);
    std::vector<ContactEvent> ev;
    float impact = -1.0f;
    for (int i = 0; i < 300 && impact < 0.0f; ++i) {
        b.step();
        ev.clear();
        b.world->drainEvents(ev);
        for (const auto& e : ev)
            if (e.kind == ContactKind::CollisionEnter && (e.a == m || e.b == m)) impact = (e.a == s ? e.velocityA : e.velocityB).z;
    }
    ASSERT_GT(impact, 0.0f);
    EXPECT_NEAR(b.world->velocity(m).z, 0.857f * impact, 0.03f * 0.857f * impact);
    EXPECT_NEAR(b.world->velocity(s).z, 0.357f * impact, 0.03f * 0.357f * impact);
}

TEST_P(PhysicsRestitution, StrikerOnCushionAtAnAngle) {
    // Bounciness 0.4 and 0.7 average to 0.55; frictions are 0, so the speed along the cushion stays.
    for (float scale : {0.05f, 0.3f, 1.0f, 4.0f}) {
        PhysicsBoard b = board(false);
        BodyId s = b.addStriker(0.0f, 2.0f);
        b.world->setLinearDamping(s, 0.0f);
        const float along = 4.0f * scale, into = 3.0f * scale;
        b.world->setVelocity(s, {along, 0.0f, into});
        int steps = int(1.5f / into / board::kPhysicsStep);
        b.step(steps);
        Vec3 v = b.world->velocity(s);
        EXPECT_NEAR(v.x, along, 0.01f * along) << scale;
        EXPECT_NEAR(v.z, -0.55f * into, 0.03f * 0.55f * into) << scale;
    }
}

TEST_P(PhysicsRestitution, EveryCushionReturnsTheSameShare) {
    const Vec3 dirs[4] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}};
    for (const Vec3& d : dirs) {
        PhysicsBoard b = board(false);
        BodyId m = b.addMan(0.0f, 0.0f);
        b.world->setLinearDamping(m, 0.0f);
        b.world->setVelocity(m, d * 6.0f);
        b.step(int(3.5f / 6.0f / board::kPhysicsStep));
        // men 0.6, cushions 0.7: e = 0.65
        EXPECT_NEAR(b.world->velocity(m).dot(d), -0.65f * 6.0f, 0.03f * 0.65f * 6.0f);
    }
}

TEST_P(PhysicsMaterials, BouncinessIsAveraged) {
    PhysicsBoard b = board(false);
    MaterialId bouncy = b.world->createMaterial({1.0f, 0.0f, 0.0f});
    MaterialId dead = b.world->createMaterial({0.0f, 0.0f, 0.0f});
    BodyId m = b.addMan(0.0f, 0.0f);
    b.world->setBodyMaterial(m, bouncy);
    b.world->setLinearDamping(m, 0.0f);
    b.world->setBodyMaterial(b.cushions[1], dead);  // top
    b.world->setVelocity(m, {0.0f, 0.0f, 4.0f});
    b.step(300);
    EXPECT_NEAR(b.world->velocity(m).z, -2.0f, 0.06f);  // (1 + 0) / 2, not 1 x 0
    // setMaterial changes bodies that use it from the next step on.
    b.world->setMaterial(dead, {1.0f, 0.0f, 0.0f});
    b.world->setPosition(m, {0.0f, kY, 0.0f});
    b.world->setVelocity(m, {0.0f, 0.0f, 4.0f});
    b.step(300);
    EXPECT_NEAR(b.world->velocity(m).z, -4.0f, 0.12f);
    EXPECT_FLOAT_EQ(b.world->material(dead).bounciness, 1.0f);
}

TEST_P(PhysicsMaterials, ContactFrictionIsAveraged) {
    // Into the top cushion with 3 along it and 2 into it; no bounce. Friction 0.4 and 0.8 average
    // to 0.6, so the normal impulse of 2 (per unit mass) takes 1.2 from the speed along it.
    PhysicsBoard b = board(false);
    MaterialId a = b.world->createMaterial({0.0f, 0.4f, 0.4f});
    MaterialId w = b.world->createMaterial({0.0f, 0.8f, 0.8f});
    BodyId m = b.addMan(0.0f, 2.5f);
    b.world->setBodyMaterial(m, a);
    b.world->setLinearDamping(m, 0.0f);
    b.world->setBodyMaterial(b.cushions[1], w);
    b.world->setVelocity(m, {3.0f, 0.0f, 2.0f});
    b.step(60);
    Vec3 v = b.world->velocity(m);
    EXPECT_NEAR(v.z, 0.0f, 0.02f);
    EXPECT_NEAR(v.x, 1.8f, 0.03f * 1.8f);
}

TEST_P(PhysicsGround, DynamicFrictionIsAveragedWithTheBoard) {
    PhysicsBoard b = board();
    BodyId m = b.addMan(0.0f, -2.0f);
    b.world->setLinearDamping(m, 0.0f);
    b.world->setVelocity(m, {0.0f, 0.0f, 2.0f});
    b.step(300);  // one second
    // men 0 and board 0.2: 0.1 x 9.81 per second
    EXPECT_NEAR(b.world->velocity(m).z, 2.0f - 0.1f * 9.81f, 2e-3f);
}

TEST_P(PhysicsGround, FrictionNeverReversesAndStaticFrictionHolds) {
    PhysicsBoard b = board();
    BodyId m = b.addMan(0.0f, 0.0f);
    b.world->setVelocity(m, {0.0f, 0.0f, 0.3f});
    float last = 0.3f;
    for (int i = 0; i < 300; ++i) {
        b.step();
        Vec3 v = b.world->velocity(m);
        EXPECT_GE(v.z, 0.0f);
        EXPECT_LE(v.z, last);
        last = v.z;
    }
    EXPECT_EQ(last, 0.0f);
    // Nearly still: held at once by static friction ((0 + 0.3) / 2 x 9.81 x step = 0.0049).
    b.world->setVelocity(m, {0.004f, 0.0f, 0.0f});
    b.step();
    EXPECT_EQ(b.world->velocity(m).sqrMagnitude(), 0.0f);
    const Vec3 p = b.world->position(m);
    b.step(100);
    EXPECT_EQ(b.world->position(m), p);
}

TEST_P(PhysicsGround, TriggersFeelNoGroundButAreDamped) {
    PhysicsBoard b = board();
    BodyId m = b.addMan(0.0f, 0.0f);
    b.world->setTrigger(m, true);
    b.world->setLinearDamping(m, 0.0f);
    b.world->setVelocity(m, {0.5f, 0.0f, 0.0f});
    b.step(30);
    EXPECT_FLOAT_EQ(b.world->velocity(m).x, 0.5f);
    b.world->setLinearDamping(m, 2.0f);
    b.step(150);  // half a second
    EXPECT_NEAR(b.world->velocity(m).x, 0.5f * std::exp(-1.0f), 1e-4f);
}

TEST_P(PhysicsGround, DampingIsExponentialPerSecond) {
    PhysicsBoard b = board(false);
    BodyId m = b.addMan(0.0f, -2.5f);
    b.world->setLinearDamping(m, 1.0f);
    b.world->setVelocity(m, {0.0f, 0.0f, 3.0f});
    b.step(300);
    EXPECT_NEAR(b.world->velocity(m).z, 3.0f * std::exp(-1.0f), 1e-3f);
}

TEST_P(PhysicsBodies, MassDampingAndTeleport) {
    PhysicsBoard b = board(false);
    BodyId m = b.addMan(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(b.world->mass(m), board::kManMass);
    b.world->setMass(m, 3.0f);
    EXPECT_FLOAT_EQ(b.world->mass(m), 3.0f);
    b.world->addForce(m, {900.0f, 0.0f, 0.0f});
    b.step();
    EXPECT_NEAR(b.world->velocity(m).x, 900.0f * board::kPhysicsStep / 3.0f, 1e-4f);
    // Teleport keeps the velocity.
    Vec3 v = b.world->velocity(m);
    b.world->setPosition(m, {1.0f, kY, 1.0f});
    EXPECT_EQ(b.world->position(m), Vec3(1.0f, kY, 1.0f));
    EXPECT_EQ(b.world->velocity(m), v);
    EXPECT_EQ(b.world->name(b.pockets[2]), "PT3");
    EXPECT_EQ(b.world->tag(b.cushions[0]), "Boundary");
    b.world->setTag(m, "Other");
    EXPECT_EQ(b.world->tag(m), "Other");
    // A removed body answers with defaults.
    b.world->removeBody(m);
    EXPECT_FALSE(b.world->enabled(m));
    EXPECT_EQ(b.world->name(m), "");
    EXPECT_EQ(b.world->velocity(m), Vec3{});
    b.step();
}

TEST_P(PhysicsRestitution, HoldsForSlowContactsDownToTheThreshold) {
    // Restitution holds down to a relative speed of 0.01 units/s; below, a contact is inelastic.
    for (float v : {0.02f, 0.05f, 0.005f}) {
        PhysicsBoard b = board(false);
        BodyId s = b.addStriker(0.0f, -0.31f);  // 0.01 from the man
        BodyId m = b.addMan(0.0f, 0.0f);
        b.world->setLinearDamping(s, 0.0f);
        b.world->setLinearDamping(m, 0.0f);
        b.world->setVelocity(s, {0.0f, 0.0f, v});
        b.step(int(0.01f / v / board::kPhysicsStep) + 30);
        const bool elastic = v > 0.01f;
        const float manShare = elastic ? 0.857f : 2.4f / 4.2f;
        const float strikerShare = elastic ? 0.357f : 2.4f / 4.2f;
        EXPECT_NEAR(b.world->velocity(m).z / v, manShare, 0.03f * manShare) << v;
        EXPECT_NEAR(b.world->velocity(s).z / v, strikerShare, 0.03f * strikerShare) << v;
    }
}
