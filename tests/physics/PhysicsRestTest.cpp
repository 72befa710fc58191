// A board at rest is not stepped: the world skips steps that could change nothing, wakes on the
// first change, and plays exactly as if it had stepped all along.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/physics/EachBackend.h"

using namespace engine;
using namespace physics_test;

namespace {

long long skipped(const PhysicsBoard& b) { return b.world->stats().skippedSteps; }

// Steps until the world skips (the opening rosette settles within a few steps).
void settle(PhysicsBoard& b) {
    for (int i = 0; i < 2000 && (!b.world->lastStepSkipped()); ++i) b.step();
    ASSERT_TRUE(b.world->lastStepSkipped());
}

struct Snapshot {
    std::vector<Vec3> pos, vel;
    std::vector<ContactEvent> events;
};

Snapshot snap(PhysicsBoard& b) {
    Snapshot s;
    std::vector<BodyId> ids = b.men;
    ids.push_back(b.striker);
    for (BodyId id : ids) {
        s.pos.push_back(b.world->position(id));
        s.vel.push_back(b.world->velocity(id));
    }
    b.world->drainEvents(s.events);
    return s;
}

bool sameBits(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

PHYSICS_ON_EACH_BACKEND(PhysicsRest);

TEST_P(PhysicsRest, ASettledBoardSkipsItsStepsAndEveryChangeWakesIt) {
    struct Case {
        std::string name;
        std::function<void(PhysicsBoard&)> change;
        bool wakes;
    };
    const std::vector<Case> cases = {
        {"force", [](PhysicsBoard& b) { b.shoot(b.men[3], 90.0f, 3000.0f); }, true},
        {"zero force", [](PhysicsBoard& b) { b.world->addForce(b.men[3], {}); }, false},
        {"velocity", [](PhysicsBoard& b) { b.world->setVelocity(b.men[0], {0.5f, 0, 0}); }, true},
        {"the same velocity", [](PhysicsBoard& b) { b.world->setVelocity(b.men[0], {}); }, false},
        {"teleport", [](PhysicsBoard& b) { b.world->setPosition(b.men[5], {1.5f, board::kPieceY, 1.5f}); }, true},
        {"the same place", [](PhysicsBoard& b) { b.world->setPosition(b.men[5], b.world->position(b.men[5])); }, false},
        {"solid striker", [](PhysicsBoard& b) { b.world->setTrigger(b.striker, false); }, true},
        {"a man taken off", [](PhysicsBoard& b) { b.world->setEnabled(b.men[7], false); }, true},
        {"a new man", [](PhysicsBoard& b) { b.addMan(-1.8f, 1.8f); }, true},
        {"a man removed", [](PhysicsBoard& b) { b.world->removeBody(b.men[2]); }, true},
        {"damping", [](PhysicsBoard& b) { b.world->setLinearDamping(b.men[1], 3.0f); }, true},
        {"a tag", [](PhysicsBoard& b) { b.world->setTag(b.men[1], "Other"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsBoard b = board();
        b.addOpeningLayout();
        b.addStriker(0.0f, board::kPlayer1BaselineZ);
        b.world->setTrigger(b.striker, true);
        settle(b);
        const long long before = skipped(b);
        b.step(10);
        EXPECT_EQ(skipped(b), before + 10);
        c.change(b);
        b.step();
        EXPECT_EQ(b.world->lastStepSkipped(), !c.wakes);
    }
}

TEST_P(PhysicsRest, ResumesOnTheFirstForceAndMovesAsIfItHadNeverStopped) {
    PhysicsBoard b = board();
    const BodyId man = b.addMan(0.0f, 0.0f);
    settle(b);
    b.step(100);
    b.shoot(man, 0.0f, 3600.0f);
    b.step();
    EXPECT_FALSE(b.world->lastStepSkipped());
    EXPECT_NEAR(b.world->velocity(man).z, 3600.0f * board::kPhysicsStep / board::kManMass, 0.05f);
}

TEST_P(PhysicsRest, ATriggerRestingOverAManStillReportsItsStayEveryStep) {
    PhysicsBoard b = board();
    const BodyId man = b.addMan(0.5f, board::kPlayer1BaselineZ);
    b.addStriker(0.6f, board::kPlayer1BaselineZ);
    b.world->setTrigger(b.striker, true);
    settle(b);
    std::vector<ContactEvent> ev;
    b.world->drainEvents(ev);
    for (int i = 0; i < 5; ++i) {
        ev.clear();
        b.step();
        EXPECT_TRUE(b.world->lastStepSkipped());
        b.world->drainEvents(ev);
        ASSERT_EQ(ev.size(), 1u);
        EXPECT_EQ(ev[0].kind, ContactKind::TriggerStay);
        EXPECT_TRUE((ev[0].a == man && ev[0].b == b.striker) || (ev[0].b == man && ev[0].a == b.striker));
    }
    // Moved off the man: the overlap ends with an exit, as it would have.
    b.world->setPosition(b.striker, {-0.6f, board::kPieceY, board::kPlayer1BaselineZ});
    ev.clear();
    b.step();
    b.world->drainEvents(ev);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].kind, ContactKind::TriggerExit);
}

// Two boards play the same random shots, with rests, teleports and trigger switches between
// them, one skipping its settled steps and one stepping all along: every position, velocity and
// event agrees to the bit at every step, and so does Bullet's own bookkeeping, whose order
// decides the order in which later contacts are solved (Box2D's is made again from the bodies).
TEST_P(PhysicsRest, SkippingStepsChangesNothingAtAll) {
    PhysicsBoard a = board(), b = board();
    b.world->setSkipsSettledSteps(false);
    for (PhysicsBoard* p : {&a, &b}) {
        p->addOpeningLayout();
        p->addStriker(0.0f, board::kPlayer1BaselineZ);
        p->world->setTrigger(p->striker, true);
    }
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> U(0.0f, 1.0f);
    int steps = 0;
    auto both = [&](const std::function<void(PhysicsBoard&)>& f) {
        f(a);
        f(b);
    };
    auto compare = [&]() {
        Snapshot sa = snap(a), sb = snap(b);
        for (std::size_t i = 0; i < sa.pos.size(); ++i) {
            ASSERT_TRUE(sameBits(sa.pos[i], sb.pos[i])) << "body " << i << " at step " << steps;
            ASSERT_TRUE(sameBits(sa.vel[i], sb.vel[i])) << "body " << i << " at step " << steps;
        }
        if (bullet()) {
            ASSERT_EQ(bulletInternalsDigest(*a.world), bulletInternalsDigest(*b.world)) << "at step " << steps;
        }
        ASSERT_EQ(sa.events.size(), sb.events.size()) << "at step " << steps;
        for (std::size_t i = 0; i < sa.events.size(); ++i) {
            ASSERT_EQ(sa.events[i].kind, sb.events[i].kind);
            ASSERT_EQ(sa.events[i].a, sb.events[i].a);
            ASSERT_EQ(sa.events[i].b, sb.events[i].b);
            ASSERT_TRUE(sameBits(sa.events[i].velocityA, sb.events[i].velocityA));
            ASSERT_TRUE(sameBits(sa.events[i].velocityB, sb.events[i].velocityB));
        }
    };
    for (int shot = 0; shot < 8; ++shot) {
        // Place the striker on a baseline as the game does (a trigger), let it rest, then shoot.
        const float x = board::kSliderMinX + (board::kSliderMaxX - board::kSliderMinX) * U(rng);
        const float z = U(rng) < 0.5f ? board::kPlayer1BaselineZ : board::kPlayer2BaselineZ;
        both([&](PhysicsBoard& p) {
            p.world->setEnabled(p.striker, true);
            p.world->setVelocity(p.striker, {});
            p.world->setTrigger(p.striker, true);
            p.world->setPosition(p.striker, {x, board::kPieceY, z});
        });
        for (int i = 0; i < 120; ++i, ++steps) {
            both([](PhysicsBoard& p) { p.step(); });
            ASSERT_NO_FATAL_FAILURE(compare());
        }
        const float heading = 360.0f * U(rng);
        const float thrust = 3600.0f + 20000.0f * U(rng);
        both([&](PhysicsBoard& p) {
            p.world->setTrigger(p.striker, false);
            p.shoot(p.striker, heading, thrust);
        });
        for (int i = 0; i < int(9.0f / board::kPhysicsStep); ++i, ++steps) {
            both([](PhysicsBoard& p) { p.step(); });
            ASSERT_NO_FATAL_FAILURE(compare());
            // Pocketed men leave the board, as the game takes them off.
            for (std::size_t m = 0; m < a.men.size(); ++m) {
                const Vec3 q = a.world->position(a.men[m]);
                bool over = false;
                for (const auto& pk : board::kPockets)
                    over = over || distance(Vec3{q.x, 0, q.z}, Vec3{pk.centre.x, 0, pk.centre.z}) < board::kPocketTriggerRadius;
                if (over && a.world->enabled(a.men[m])) both([&](PhysicsBoard& p) { p.world->setEnabled(p.men[m], false); });
            }
        }
    }
    // Most of that was rest, and it was skipped.
    EXPECT_GT(skipped(a), steps / 3);
    EXPECT_EQ(skipped(b), 0);
}
