// Contact and trigger events, solid/trigger switching, enabling and removing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/physics/EachBackend.h"

using namespace engine;
using physics_test::PhysicsBoard;

namespace {

using physics_test::kY;

// Collects drained events in two views: last holds what the latest drain returned, all keeps the
// whole run in order. Tests that check what one step raised must call drain after that step, or
// last mixes several steps.
struct Recorder {
    std::vector<ContactEvent> all;
    std::vector<ContactEvent> last;
    void drain(PhysicsWorld& w) {
        // Cleared before the drain, so events of an earlier step can't be counted again in last or
        // appended twice to all.
        last.clear();
        w.drainEvents(last);
        all.insert(all.end(), last.begin(), last.end());
    }
};

// The tests don't rely on which body of a pair is reported as a and which as b, so both orders
// match.
bool involves(const ContactEvent& e, BodyId a, BodyId b) {
    return (e.a == a && e.b == b) || (e.a == b && e.b == a);
}

int count(const std::vector<ContactEvent>& ev, ContactKind k, BodyId a, BodyId b) {
    return int(std::count_if(ev.begin(), ev.end(), [&](const ContactEvent& e) { return e.kind == k && involves(e, a, b); }));
}

// Counts a kind whatever the bodies are. Next to count() for a known pair, it shows that no other
// pair raised that kind.
int countKind(const std::vector<ContactEvent>& ev, ContactKind k) {
    return int(std::count_if(ev.begin(), ev.end(), [&](const ContactEvent& e) { return e.kind == k; }));
}

// The id must be one of the event's two bodies: any id other than e.a is taken to be b, with no
// check. The same holds for otherOf.
Vec3 velocityOf(const ContactEvent& e, BodyId id) { return e.a == id ? e.velocityA : e.velocityB; }
BodyId otherOf(const ContactEvent& e, BodyId id) { return e.a == id ? e.b : e.a; }

// Adds a box that the tests use as an unmoving zone or wall. Sizes are half extents, so 0.5 gives
// a box one unit wide, reaching from -0.5 to +0.5 around its centre.
BodyId addBox(PhysicsWorld& w, Vec3 centre, Vec3 half, bool trigger, const char* name, const char* tag, float heading = 0.0f) {
    BodyDesc d;
    d.name = name;
    d.tag = tag;
    d.position = centre;
    d.headingDeg = heading;
    d.shape.kind = ShapeKind::Box;
    d.shape.halfExtents = half;
    d.isTrigger = trigger;
    return w.addBody(d);
}

}  // namespace

PHYSICS_ON_EACH_BACKEND(PhysicsEvents);
PHYSICS_ON_EACH_BACKEND(PhysicsBoardGeometry);

// The striker's rim starts 3 - 0.17 - 2 = 0.83 from the top cushion, about 50 steps at speed 5.
// The rest of the 120 steps covers the rebound, which is too slow to reach another cushion and add
// a second enter.
TEST_P(PhysicsEvents, StrikerHittingACushionReportsItsSpeedAndTheTag) {
    PhysicsBoard b = board(false);
    BodyId s = b.addStriker(0.0f, 2.0f);
    b.world->setLinearDamping(s, 0.0f);
    b.world->setVelocity(s, {0.0f, 0.0f, 5.0f});
    Recorder r;
    for (int i = 0; i < 120; ++i) {
        b.step();
        r.drain(*b.world);
    }
    // Must be an ASSERT, since r.all[0] is read next. Reading index 0 also relies on no other kind
    // of event coming before the enter.
    ASSERT_EQ(countKind(r.all, ContactKind::CollisionEnter), 1);
    const ContactEvent& e = r.all[0];
    EXPECT_EQ(otherOf(e, s), b.cushions[1]);
    EXPECT_EQ(b.world->tag(otherOf(e, s)), "Boundary");
    // The event carries the velocity from before the bounce. A value taken after it would be about
    // 0.55 x 5 = 2.75 and the volume below would come out too low.
    EXPECT_NEAR(velocityOf(e, s).magnitude(), 5.0f, 1e-4f);
    EXPECT_EQ(velocityOf(e, otherOf(e, s)), Vec3{});
    // game sound rule: volume = speed^2 / 100 = 0.25
    EXPECT_NEAR(velocityOf(e, s).sqrMagnitude() / 100.0f, 0.25f, 1e-4f);
}

TEST_P(PhysicsEvents, OneEnterPerTouchAndAFreshOneForTheNextHit) {
    PhysicsBoard b = board(false);
    BodyId m = b.addMan(0.0f, 0.0f);
    b.world->setLinearDamping(m, 0.0f);
    // With bounciness 1 on both sides and no damping or ground friction, the man keeps speed 3
    // through all three hits, which the step count of the loop depends on.
    const MaterialId elastic = b.world->createMaterial({1.0f, 0.0f, 0.0f});
    b.world->setBodyMaterial(m, elastic);
    b.world->setBodyMaterial(b.cushions[0], elastic);
    b.world->setBodyMaterial(b.cushions[1], elastic);
    // The centre travels 2.87 to the first touch and 5.74 for each full crossing, so the loop
    // lasts (2.87 + 11.48 + 0.1) / 3 x 300 = 1445 steps. The extra 0.1 gets past the third hit,
    // far short of a fourth.
    b.world->setVelocity(m, {0.0f, 0.0f, 3.0f});
    Recorder r;
    // Across the board and back: top, bottom, top.
    for (int i = 0; i < int((2.87f + 5.74f * 2 + 0.1f) / 3.0f * 300); ++i) {
        b.step();
        r.drain(*b.world);
    }
    EXPECT_EQ(count(r.all, ContactKind::CollisionEnter, m, b.cushions[1]), 2);
    EXPECT_EQ(count(r.all, ContactKind::CollisionEnter, m, b.cushions[0]), 1);
    EXPECT_EQ(countKind(r.all, ContactKind::CollisionEnter), 3);
}

TEST_P(PhysicsEvents, ManOnManWithTagsAndStartOfStepVelocities) {
    PhysicsBoard b = board(false);
    BodyId s = b.addStriker(0.0f, -1.0f);
    BodyId m1 = b.addMan(0.0f, 0.0f, "M1");
    BodyId m2 = b.addMan(0.0f, 0.5f, "M2");
    b.world->setVelocity(s, {0.0f, 0.0f, 8.0f});
    Recorder r;
    for (int i = 0; i < 90; ++i) {
        b.step();
        r.drain(*b.world);
    }
    // The striker hits M1, M1 hits M2 and nearly stops, and the striker catches up with M1.
    ASSERT_EQ(count(r.all, ContactKind::CollisionEnter, s, m1), 2);
    ASSERT_EQ(count(r.all, ContactKind::CollisionEnter, m1, m2), 1);
    // The start-of-step values below hold for the first hit alone: at the second one M1 is already
    // moving and the striker has lost much of its speed.
    bool first = true;
    for (const auto& e : r.all) {
        if (e.kind != ContactKind::CollisionEnter) continue;
        if (involves(e, s, m1) && first) {
            first = false;
            EXPECT_EQ(b.world->tag(otherOf(e, s)), "Coin");
            EXPECT_GT(velocityOf(e, s).z, 7.0f);
            EXPECT_EQ(velocityOf(e, m1), Vec3{});
        }
        if (involves(e, m1, m2)) {
            EXPECT_EQ(b.world->name(otherOf(e, m2)), "M1");
            EXPECT_GT(velocityOf(e, m1).z, 5.0f);
        }
    }
}

// The two boxes overlap deeply, one as a trigger and one solid, so the lack of events comes from
// neither body being dynamic and not from a missed overlap.
TEST_P(PhysicsEvents, StaticPairsRaiseNothing) {
    PhysicsBoard b = board(false);
    BodyId t = addBox(*b.world, {0, kY, 0}, {0.5f, 0.5f, 0.5f}, true, "T", "Zone");
    BodyId s = addBox(*b.world, {0.2f, kY, 0}, {0.5f, 0.5f, 0.5f}, false, "S", "Wall");
    (void)t;
    (void)s;
    Recorder r;
    for (int i = 0; i < 10; ++i) {
        b.step();
        r.drain(*b.world);
    }
    EXPECT_TRUE(r.all.empty());
}

// At speed 2 the man goes from x = -2 to +2 in 600 steps. That takes him through the whole zone
// but stops short of the cushion, whose collision would fail the check that each event is between
// man and zone.
TEST_P(PhysicsEvents, TriggerEnterStayExitWithNameAndTag) {
    PhysicsBoard b = board(false);
    BodyId m = b.addMan(-2.0f, 0.0f);
    b.world->setLinearDamping(m, 0.0f);
    BodyId zone = addBox(*b.world, {0.0f, kY, 0.0f}, {0.5f, 0.5f, 0.5f}, true, "Zone1", "Zone");
    b.world->setVelocity(m, {2.0f, 0.0f, 0.0f});
    Recorder r;
    std::vector<int> enterSteps, staySteps, exitSteps;
    for (int i = 0; i < 600; ++i) {
        b.step();
        r.drain(*b.world);
        for (const auto& e : r.last) {
            ASSERT_TRUE(involves(e, m, zone));
            if (e.kind == ContactKind::TriggerEnter) enterSteps.push_back(i);
            if (e.kind == ContactKind::TriggerStay) staySteps.push_back(i);
            if (e.kind == ContactKind::TriggerExit) exitSteps.push_back(i);
            EXPECT_EQ(b.world->name(otherOf(e, m)), "Zone1");
            EXPECT_EQ(b.world->tag(otherOf(e, m)), "Zone");
            EXPECT_NEAR(velocityOf(e, m).x, 2.0f, 1e-5f);
        }
    }
    // The man passes straight through (no collision) ...
    EXPECT_NEAR(b.world->velocity(m).x, 2.0f, 1e-5f);
    // These two ASSERTs guard the [0] reads below, and they also rule out a second enter or exit
    // caused by flicker at the zone's edge.
    ASSERT_EQ(enterSteps.size(), 1u);
    ASSERT_EQ(exitSteps.size(), 1u);
    // ... enters when its rim crosses x = -0.5 (centre at -0.63), leaves when it is past +0.63.
    const int enter = enterSteps[0], exit = exitSteps[0];
    // Expected at step 1.37 / 2 x 300 = 205.5, and the exit at 2.63 / 2 x 300 = 394.5. The
    // tolerance of two steps allows for rounding to whole steps.
    EXPECT_NEAR(enter, (2.0f - 0.63f) / 2.0f * 300.0f, 2.0f);
    EXPECT_NEAR(exit, (2.0f + 0.63f) / 2.0f * 300.0f, 2.0f);
    // Stay on every step in between.
    EXPECT_EQ(int(staySteps.size()), exit - enter - 1);
    // The i-th stay must fall on step enter + 1 + i, so there are no gaps or doubles, and neither
    // the enter step nor the exit step raises a stay as well.
    for (std::size_t i = 0; i < staySteps.size(); ++i) EXPECT_EQ(staySteps[i], enter + 1 + int(i));
}

// The three lanes pass the hole's centre at 0.05, 0.17 and 0.19. With a hole radius of 0.18 the
// first two drop and the last doesn't, which pins the limit to within 0.01 on either side.
TEST_P(PhysicsEvents, ManDropsIntoAPocketOnlyWithItsCentreOverTheHole) {
    // PT1 at (-2.82, -2.82). A man rolling along the bottom cushion passes over the hole;
    // one running 0.06 further in only grazes the rim (its centre never over the hole).
    for (float lane : {-2.87f, -2.82f + 0.17f, -2.82f + 0.19f}) {
        PhysicsBoard b = board(false);
        BodyId m = b.addMan(-1.5f, lane);
        b.world->setLinearDamping(m, 0.0f);
        b.world->setVelocity(m, {-3.0f, 0.0f, 0.0f});
        Recorder r;
        for (int i = 0; i < 200; ++i) {
            b.step();
            r.drain(*b.world);
        }
        const bool dropped = count(r.all, ContactKind::TriggerEnter, m, b.pockets[0]) == 1;
        // The man crosses x = -2.82 before the side cushion stops him at -2.87, so his closest
        // distance to the hole's centre is just the lane's offset in z.
        const bool overHole = std::fabs(lane - (-board::kPocketCentre)) < board::kPocketRadius;
        EXPECT_EQ(dropped, overHole) << lane;
        if (dropped) {
            // The result needs no check against end(), because dropped means that one such event
            // was counted.
            auto it = std::find_if(r.all.begin(), r.all.end(), [](const ContactEvent& e) { return e.kind == ContactKind::TriggerEnter; });
            EXPECT_EQ(b.world->name(otherOf(*it, m)), "PT1");
            EXPECT_EQ(b.world->tag(otherOf(*it, m)), "PocketTrigger");
        }
    }
}

// One trigger in a pair is enough to make it a trigger pair, whether the other body is a trigger
// or solid, as long as one of the two is dynamic. All three bodies overlap from the first step.
TEST_P(PhysicsEvents, TriggerVersusTriggerCountsButNeedsADynamicBody) {
    PhysicsBoard b = board(false);
    BodyId m = b.addMan(0.0f, 0.0f);
    b.world->setTrigger(m, true);
    BodyId zone = addBox(*b.world, {0.0f, kY, 0.0f}, {0.3f, 0.3f, 0.3f}, true, "Zone", "Zone");
    BodyId wall = addBox(*b.world, {0.1f, kY, 0.0f}, {0.3f, 0.3f, 0.3f}, false, "Wall", "Wall");
    Recorder r;
    b.step();
    r.drain(*b.world);
    EXPECT_EQ(count(r.last, ContactKind::TriggerEnter, m, zone), 1);
    EXPECT_EQ(count(r.last, ContactKind::TriggerEnter, m, wall), 1);  // trigger man vs static solid
    EXPECT_EQ(count(r.last, ContactKind::TriggerEnter, zone, wall), 0);  // static pair
    b.step();
    r.drain(*b.world);
    EXPECT_EQ(count(r.last, ContactKind::TriggerStay, m, zone), 1);
    EXPECT_EQ(count(r.last, ContactKind::TriggerStay, m, wall), 1);
    // The total of two shows that the pair of zone and wall stays silent on later steps too, and
    // that the solid wall raises no collision with the trigger man.
    EXPECT_EQ(r.last.size(), 2u);
}

// The same body is used in both roles. As a trigger it goes from x = -1 to +1 in 300 steps,
// through the man at 0 and clear of him again, so the later switch to solid starts without an
// overlap.
TEST_P(PhysicsEvents, SolidTriggerSwitchingAtRuntime) {
    PhysicsBoard b = board(false);
    BodyId a = b.addMan(-1.0f, 0.0f);
    BodyId c = b.addMan(0.0f, 0.0f);
    b.world->setLinearDamping(a, 0.0f);
    b.world->setTrigger(a, true);
    b.world->setVelocity(a, {2.0f, 0.0f, 0.0f});
    Recorder r;
    // As a trigger it passes through the resting man: trigger events, no collision, no push.
    for (int i = 0; i < 300; ++i) {
        b.step();
        r.drain(*b.world);
    }
    EXPECT_EQ(count(r.all, ContactKind::TriggerEnter, a, c), 1);
    EXPECT_EQ(count(r.all, ContactKind::TriggerExit, a, c), 1);
    EXPECT_EQ(countKind(r.all, ContactKind::CollisionEnter), 0);
    EXPECT_EQ(b.world->velocity(c), Vec3{});
    EXPECT_NEAR(b.world->velocity(a).x, 2.0f, 1e-5f);
    EXPECT_GT(b.world->position(a).x, 0.5f);
    // Made solid, it hits the man on the way back.
    b.world->setTrigger(a, false);
    EXPECT_FALSE(b.world->isTrigger(a));
    b.world->setVelocity(a, {-2.0f, 0.0f, 0.0f});
    // Dropped so that the counts below cover the way back alone; the trigger enter of the first
    // pass would otherwise still be in the list.
    r.all.clear();
    for (int i = 0; i < 150; ++i) {
        b.step();
        r.drain(*b.world);
    }
    EXPECT_EQ(count(r.all, ContactKind::CollisionEnter, a, c), 1);
    EXPECT_EQ(countKind(r.all, ContactKind::TriggerEnter), 0);
    // Equal masses with e = 0.6 pass on 0.8 of the speed, about 1.6 here. The bound of 1 leaves
    // room for damping, which is still on for this man.
    EXPECT_LT(b.world->velocity(c).x, -1.0f);
}

// The centres are 0.2 apart and two men touch at 0.26, so the pair overlaps all along and its
// events come from the role change, not from movement.
TEST_P(PhysicsEvents, ATriggerPairMadeSolidEndsWithExitAndStartsAsACollision) {
    PhysicsBoard b = board(false);
    BodyId a = b.addMan(0.0f, 0.0f);
    BodyId c = b.addMan(0.2f, 0.0f);  // overlapping
    b.world->setTrigger(a, true);
    Recorder r;
    b.step();
    r.drain(*b.world);
    EXPECT_EQ(count(r.last, ContactKind::TriggerEnter, a, c), 1);
    b.step();
    r.drain(*b.world);
    EXPECT_EQ(count(r.last, ContactKind::TriggerStay, a, c), 1);
    b.world->setTrigger(a, false);
    b.step();
    r.drain(*b.world);
    // Exit and enter must both arrive in the single step after the switch: the old trigger pair is
    // closed and the same overlap opens again as a collision.
    EXPECT_EQ(count(r.last, ContactKind::TriggerExit, a, c), 1);
    EXPECT_EQ(count(r.last, ContactKind::CollisionEnter, a, c), 1);
    // And the other way: a collision pair made a trigger pair ends silently, then enters.
    b.world->setVelocity(a, {});
    // Speeds and positions are put back because the solid step may have pushed the men apart, and
    // the next check needs them overlapping.
    b.world->setVelocity(c, {});
    b.world->setPosition(c, {0.2f, kY, 0.0f});
    b.world->setPosition(a, {0.0f, kY, 0.0f});
    b.world->setTrigger(c, true);
    b.step();
    r.drain(*b.world);
    EXPECT_EQ(count(r.last, ContactKind::TriggerEnter, a, c), 1);
    EXPECT_EQ(count(r.last, ContactKind::TriggerExit, a, c), 0);
    EXPECT_EQ(countKind(r.last, ContactKind::CollisionEnter), 0);
}

// The man rests on the pocket's centre throughout. A pair is forgotten when either body is
// disabled or removed, without an exit event, so code that waits for the exit to clean up won't
// get one in these cases.
TEST_P(PhysicsEvents, DisablingForgetsSilentlyAndReEnablingEntersAfresh) {
    PhysicsBoard b = board(false);
    BodyId m = b.addMan(board::kPockets[2].centre.x, board::kPockets[2].centre.z);
    Recorder r;
    b.step();
    r.drain(*b.world);
    EXPECT_EQ(count(r.last, ContactKind::TriggerEnter, m, b.pockets[2]), 1);
    b.step();
    r.drain(*b.world);
    EXPECT_EQ(count(r.last, ContactKind::TriggerStay, m, b.pockets[2]), 1);
    b.world->setEnabled(m, false);
    EXPECT_FALSE(b.world->enabled(m));
    for (int i = 0; i < 3; ++i) {
        b.step();
        r.drain(*b.world);
        EXPECT_TRUE(r.last.empty());
    }
    b.world->setEnabled(m, true);
    b.step();
    r.drain(*b.world);
    // An enter and not a stay: the overlap from before the disabling isn't remembered, although
    // neither body has moved.
    EXPECT_EQ(count(r.last, ContactKind::TriggerEnter, m, b.pockets[2]), 1);
    // Disabling the pocket instead: same.
    b.world->setEnabled(b.pockets[2], false);
    b.step();
    r.drain(*b.world);
    EXPECT_TRUE(r.last.empty());
    b.world->setEnabled(b.pockets[2], true);
    b.step();
    r.drain(*b.world);
    EXPECT_EQ(count(r.last, ContactKind::TriggerEnter, m, b.pockets[2]), 1);
    // Removing: nothing more.
    b.world->removeBody(m);
    b.step();
    r.drain(*b.world);
    EXPECT_TRUE(r.last.empty());
}

// In 120 steps at speed 4 the striker moves 1.6, from z = -1 to about 0.6. It crosses the disabled
// man's place but doesn't reach the cushion, so any event at all would be a failure.
TEST_P(PhysicsEvents, DisabledBodiesTakeNoPartInSteps) {
    PhysicsBoard b = board(false);
    BodyId s = b.addStriker(0.0f, -1.0f);
    BodyId m = b.addMan(0.0f, 0.0f);
    b.world->setEnabled(m, false);
    b.world->setLinearDamping(s, 0.0f);
    b.world->setVelocity(s, {0.0f, 0.0f, 4.0f});
    Recorder r;
    for (int i = 0; i < 120; ++i) {
        b.step();
        r.drain(*b.world);
    }
    EXPECT_TRUE(r.all.empty());
    EXPECT_GT(b.world->position(s).z, 0.0f);  // went through where the man is
    EXPECT_EQ(b.world->position(m), Vec3(0.0f, kY, 0.0f));
}

// The men start 0.06 into each other. The contact must count as one touch while they are being
// separated over many steps, not as a new enter each time the overlap shrinks.
TEST_P(PhysicsEvents, ContactWithPenetrationAtCreationStillEntersOnce) {
    PhysicsBoard b = board(false);
    BodyId a = b.addMan(0.0f, 0.0f);
    BodyId c = b.addMan(0.2f, 0.0f);
    Recorder r;
    for (int i = 0; i < 60; ++i) {
        b.step();
        r.drain(*b.world);
    }
    EXPECT_EQ(count(r.all, ContactKind::CollisionEnter, a, c), 1);
    // Pushed apart by position correction only: no speed gained.
    EXPECT_EQ(b.world->velocity(a), Vec3{});
    EXPECT_EQ(b.world->velocity(c), Vec3{});
    // Full separation would be 0.26; the bound accepts up to 0.01 of remaining overlap.
    EXPECT_GT(distance(b.world->position(a), b.world->position(c)), 0.25f);
}

// Men go on the four corners of the layout box and strikers on both ends of each baseline's slider
// range. These are the extreme positions, so a change to the board's constants that makes one
// touch a cushion, a pocket or another piece shows up as an event.
TEST_P(PhysicsBoardGeometry, LayoutBoxAndSliderRangeLieClearOfCushionsAndPockets) {
    PhysicsBoard b = board();
    const float xs[2] = {board::kLayoutMinX, board::kLayoutMaxX};
    const float zs[2] = {board::kLayoutMinZ, board::kLayoutMaxZ};
    for (float x : xs)
        for (float z : zs) b.addMan(x, z);
    for (float x : {board::kSliderMinX, board::kSliderMaxX})
        for (float z : {board::kPlayer1BaselineZ, board::kPlayer2BaselineZ}) b.addStriker(x, z);
    Recorder r;
    b.step(3);
    r.drain(*b.world);
    EXPECT_TRUE(r.all.empty()) << r.all.size() << " events";
    // Pocket centres touch both cushions' inner faces at the hole's radius.
    for (const auto& p : board::kPockets) {
        // With the half size of 3 and centres at 2.82, the gap is 0.18 on each axis. fabs lets one
        // check serve all the corners.
        EXPECT_NEAR(board::kHalfSize - std::fabs(p.centre.x), board::kPocketRadius, 1e-6f);
        EXPECT_NEAR(board::kHalfSize - std::fabs(p.centre.z), board::kPocketRadius, 1e-6f);
    }
    // The rosette: six men touching the queen, twelve around them, none overlapping.
    for (int i = 0; i < board::kOpeningMen; ++i)
        for (int j = i + 1; j < board::kOpeningMen; ++j)
            EXPECT_GT(distance(board::kOpeningLayout[i], board::kOpeningLayout[j]), 2 * board::kManRadius) << i << " " << j;
    // Index 0 of the layout must stay the queen and 1 to 6 the inner ring, as this check relies on
    // that order. The spacing is measured between centres, and the loop above requires it to
    // exceed a man's diameter.
    for (int i = 1; i <= 6; ++i) EXPECT_NEAR(distance(board::kOpeningLayout[0], board::kOpeningLayout[i]), board::kRosetteSpacing, 1e-5f);
}
