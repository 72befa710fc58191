// The feel of the board: the shot speeds that the step gives, rebounds, rest times, containment
// and the absence of energy gain, with the board's own geometry, materials and damping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "tests/physics/EachBackend.h"

using namespace engine;
using physics_test::PhysicsBoard;

namespace {

struct ShotReport {
    float restTime = -1.0f;  // seconds from the shot until everything is still; -1: never (8 s)
    int escaped = 0;         // piece centres beyond the cushions' inner faces
    int tunnelled = 0;       // pieces whose centres came closer than half their radii sum
    int energyGains = 0;     // steps in which the total kinetic energy grew
    int speedUpsUntouched = 0;  // a piece sped up with nothing near it
    int pocketed = 0;
    float maxPenetration = 0.0f;
};

float radiusOf(const PhysicsBoard& b, BodyId id) {
    return id == b.striker ? board::kStrikerRadius : board::kManRadius;
}

// Runs one shot for at most 8 s of game time, taking out whatever drops into a pocket.
ShotReport runShot(PhysicsBoard& b, float headingDeg, float thrust) {
    ShotReport rep;
    PhysicsWorld& w = *b.world;
    std::vector<BodyId> pieces = b.men;
    pieces.push_back(b.striker);
    auto energy = [&] {
        float e = 0.0f;
        for (BodyId id : pieces)
            if (w.enabled(id)) e += 0.5f * w.mass(id) * w.velocity(id).sqrMagnitude();
        return e;
    };
    auto nearSomething = [&](BodyId id, float slack) {
        const Vec3 p = w.position(id);
        const float r = radiusOf(b, id);
        if (std::fabs(p.x) > board::kHalfSize - r - slack || std::fabs(p.z) > board::kHalfSize - r - slack) return true;
        for (BodyId o : pieces) {
            if (o == id || !w.enabled(o)) continue;
            if (distance(p, w.position(o)) < r + radiusOf(b, o) + slack) return true;
        }
        return false;
    };
    b.shoot(b.striker, headingDeg, thrust);
    std::vector<ContactEvent> ev;
    std::vector<float> speedBefore(std::size_t(pieces.size()));
    std::vector<bool> nearBefore(pieces.size());
    float lastEnergy = -1.0f;
    const int maxSteps = int(8.0f / board::kPhysicsStep);
    for (int step = 0; step < maxSteps; ++step) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            speedBefore[i] = w.velocity(pieces[i]).magnitude();
            nearBefore[i] = w.enabled(pieces[i]) && nearSomething(pieces[i], 0.02f);
        }
        w.step(board::kPhysicsStep);
        ev.clear();
        w.drainEvents(ev);
        for (const auto& e : ev) {
            if (e.kind != ContactKind::TriggerEnter) continue;
            for (BodyId pocket : b.pockets) {
                const BodyId other = e.a == pocket ? e.b : (e.b == pocket ? e.a : kNoBody);
                if (other != kNoBody && w.enabled(other)) {
                    w.setEnabled(other, false);
                    ++rep.pocketed;
                }
            }
        }
        // Containment and tunnelling.
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const BodyId id = pieces[i];
            if (!w.enabled(id)) continue;
            const Vec3 p = w.position(id);
            const float r = radiusOf(b, id);
            // Escaped: the centre has left the surface (into a cushion or beyond).
            if (std::fabs(p.x) > board::kHalfSize || std::fabs(p.z) > board::kHalfSize) ++rep.escaped;
            rep.maxPenetration = std::max({rep.maxPenetration, std::fabs(p.x) - (board::kHalfSize - r), std::fabs(p.z) - (board::kHalfSize - r)});
            for (std::size_t j = i + 1; j < pieces.size(); ++j) {
                if (!w.enabled(pieces[j])) continue;
                const float sum = r + radiusOf(b, pieces[j]);
                const float dist = distance(p, w.position(pieces[j]));
                if (dist < 0.5f * sum) ++rep.tunnelled;
                rep.maxPenetration = std::max(rep.maxPenetration, sum - dist);
            }
            // Speeding up is only allowed next to something.
            if (step > 0 && w.velocity(id).magnitude() > speedBefore[i] + 1e-5f && !nearBefore[i] && !nearSomething(id, 0.02f))
                ++rep.speedUpsUntouched;
        }
        const float e = energy();
        if (step > 0 && e > lastEnergy * (1.0f + 1e-5f) + 1e-7f) ++rep.energyGains;
        lastEnergy = e;
        if (step > 0 && b.allStill()) {
            rep.restTime = float(step + 1) * board::kPhysicsStep;
            break;
        }
    }
    return rep;
}

void expectClean(const ShotReport& r, const std::string& what) {
    EXPECT_EQ(r.escaped, 0) << what;
    EXPECT_EQ(r.tunnelled, 0) << what;
    EXPECT_EQ(r.energyGains, 0) << what;
    EXPECT_EQ(r.speedUpsUntouched, 0) << what;
    EXPECT_GT(r.restTime, 0.0f) << what << ": not at rest within 8 s";
    EXPECT_LT(r.maxPenetration, 0.05f) << what;
}

}  // namespace

PHYSICS_ON_EACH_BACKEND(PhysicsFeel);

TEST_P(PhysicsFeel, ShotSpeedsFromTheStep) {
    // thrust x step / mass: 5 units/s for the softest shot, 25 for a full human one.
    EXPECT_NEAR(3600.0f * board::kPhysicsStep / board::kStrikerMass, 5.0f, 1e-4f);
    EXPECT_NEAR(18000.0f * board::kPhysicsStep / board::kStrikerMass, 25.0f, 1e-4f);
}

TEST_P(PhysicsFeel, FullPowerShotReachesTheFarCushionAndRebounds) {
    PhysicsBoard b = board();
    const BodyId s = b.addStriker(0.0f, board::kPlayer1BaselineZ);
    b.shoot(s, 0.0f, 18000.0f);
    std::vector<ContactEvent> ev;
    bool hitTop = false, cameBack = false;
    float speedAtTop = 0.0f;
    for (int i = 0; i < 600 && !cameBack; ++i) {
        b.step();
        ev.clear();
        b.world->drainEvents(ev);
        for (const auto& e : ev)
            if (e.kind == ContactKind::CollisionEnter && (e.a == b.cushions[1] || e.b == b.cushions[1])) {
                hitTop = true;
                speedAtTop = (e.a == s ? e.velocityA : e.velocityB).magnitude();
            }
        if (hitTop && b.world->velocity(s).z < 0.0f && b.world->position(s).z < 0.0f) cameBack = true;
    }
    EXPECT_TRUE(hitTop);
    EXPECT_TRUE(cameBack);  // back over the centre line towards its own baseline
    EXPECT_GT(speedAtTop, 15.0f);
}

TEST_P(PhysicsFeel, SoftestShotStillTravelsAThirdOfTheBoard) {
    PhysicsBoard b = board();
    const BodyId s = b.addStriker(0.0f, board::kPlayer1BaselineZ);
    const Vec3 start = b.world->position(s);
    b.shoot(s, 0.0f, 3600.0f);
    int steps = 0;
    do {
        b.step();
        ++steps;
    } while (!b.allStill() && steps < 2400);
    const float travelled = distance(b.world->position(s), start);
    EXPECT_GT(travelled, 2.0f);
    EXPECT_GT(b.world->position(s).z, 0.0f);  // past the centre
    // x = v/d - (a/d^2) ln(1 + d v / a) with v 5, d 1, a = 0.1 x 9.81
    const float a = 0.1f * board::kGroundGravity, v = 5.0f;
    EXPECT_NEAR(travelled, v - a * std::log(1.0f + v / a), 0.02f);
    EXPECT_LT(steps * board::kPhysicsStep, 2.5f);
}

TEST_P(PhysicsFeel, FullPowerBreakComesToRestCleanly) {
    for (float thrust : {18000.0f, 24000.0f}) {
        PhysicsBoard b = board();
        b.addOpeningLayout();
        b.addStriker(0.0f, board::kPlayer1BaselineZ);
        const ShotReport r = runShot(b, 0.0f, thrust);
        expectClean(r, "break " + std::to_string(thrust));
        EXPECT_LT(r.restTime, 6.0f);
    }
}

TEST_P(PhysicsFeel, RandomShotsAreContainedLoseEnergyAndRestWithin8s) {
    std::mt19937 rng(7u);
    std::uniform_real_distribution<float> U(0.0f, 1.0f);
    float worst = 0.0f, penetration = 0.0f;
    int pocketed = 0;
    for (int shot = 0; shot < 24; ++shot) {
        PhysicsBoard b = board();
        if (shot % 2 == 0) {
            b.addOpeningLayout();
        } else {
            // scattered men, none overlapping
            std::vector<Vec3> placed;
            while (placed.size() < 19) {
                const float x = -2.8f + 5.6f * U(rng), z = -1.85f + 4.65f * U(rng);
                bool ok = true;
                for (const Vec3& p : placed)
                    if (distance(p, Vec3{x, 0, z}) < 2 * board::kManRadius + 0.01f) ok = false;
                if (ok) placed.push_back({x, 0, z});
            }
            for (const Vec3& p : placed) b.addMan(p.x, p.z);
        }
        const float x = board::kSliderMinX + (board::kSliderMaxX - board::kSliderMinX) * U(rng);
        b.addStriker(x, board::kPlayer1BaselineZ);
        const float heading = -180.0f + 360.0f * U(rng);
        const float thrust = 3600.0f + (24000.0f - 3600.0f) * U(rng);
        const ShotReport r = runShot(b, heading, thrust);
        expectClean(r, "shot " + std::to_string(shot));
        worst = std::max(worst, r.restTime);
        penetration = std::max(penetration, r.maxPenetration);
        pocketed += r.pocketed;
    }
    std::printf("24 shots: worst time to rest %.2f s, deepest overlap %.4f, %d pocketed\n", worst, penetration, pocketed);
    EXPECT_LT(worst, 8.0f);
    EXPECT_GT(pocketed, 0);
}
