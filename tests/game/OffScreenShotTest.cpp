// A shot played off screen, in a fresh world built from the board's description, ends where the
// same shot ends in the match: so the computer's planning sees the real physics.
#include "tests/game/GameFixture.h"

#include <random>

#include "ai/ShotSimulator.h"
#include "board/BoardGeometry.h"
#include "striker/StrikerBaseMover.h"

using namespace testing_game;
using engine::Vec3;

namespace {

// Running totals over the shots of one run. `worst` is the largest distance between where a man
// came to rest in the match and where the off-screen shot put him.
struct Agreement {
    int shots = 0;
    int fouls = 0;
    int pocketed = 0;
    float worst = 0;
};

struct OffScreen : GameFixture {
    // One stream feeds both the scattered layout and the shots, so a seed repeats a run only if
    // the draws keep their order.
    std::mt19937 rng;
    float uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }

    // Steps the match until a player may aim, for at most 1200 frames. A game won while waiting
    // gives false, since no further turn will come.
    bool waitForAim() {
        for (int i = 0; i < 1200 && gm->match().phase != rules::TurnPhase::Aiming; ++i) {
            if (gm->isGameWon()) return false;
            frames(1);
        }
        return gm->match().phase == rules::TurnPhase::Aiming;
    }

    // A shot with something to do: toward a man, straight or cut, or anywhere ahead.
    ai::PlannedShot randomShot(const ai::BoardState& b, int shooter) {
        const float facing = shooter == 0 ? 0.0f : 180.0f;
        ai::PlannedShot s;
        s.shooter = shooter;
        const float z = shooter == 0 ? board::kPlayer1BaselineZ : board::kPlayer2BaselineZ;
        // Draws a new baseline spot until the striker overlaps no solid man. After 100 failed
        // tries the last spot is used as it is.
        for (int tries = 0; tries < 100; ++tries) {
            s.x = uniform(board::kSliderMinX, board::kSliderMaxX);
            bool clear = true;
            for (const ai::ManSnapshot& m : b.men) {
                float dx = m.pos.x - s.x, dz = m.pos.z - z;
                float r = board::kStrikerRadius + board::kManRadius + 0.01f;
                // Squared distances are compared, which saves the root; the extra 0.01 keeps the
                // striker from starting in contact.
                if (m.body == ai::ManBody::Solid && dx * dx + dz * dz < r * r) clear = false;
            }
            if (clear) break;
        }
        std::vector<Vec3> targets;
        for (const ai::ManSnapshot& m : b.men)
            if (m.body == ai::ManBody::Solid) targets.push_back(m.pos);
        // About four shots in five aim at a man. The rest, and every shot when no solid man is
        // left, go up to 75 degrees either side of straight ahead.
        if (!targets.empty() && uniform(0, 1) < 0.8f) {
            // The cast cuts off the fraction, so the upper bound must stay under the size: with 3
            // targets the draw ends near 2.999 and gives index 2 at most.
            Vec3 t = targets[size_t(uniform(0, float(targets.size()) - 0.001f))];
            Vec3 d = t - Vec3{s.x, 0, z};
            s.headingDeg = engine::directionToHeading({d.x, 0, d.z}) + uniform(-4.0f, 4.0f);
        } else {
            s.headingDeg = facing + uniform(-75.0f, 75.0f);
        }
        s.thrust = uniform(2500.0f, 18000.0f);
        return s;
    }
    void playAndCompare(int count, Agreement& a);
};

// Plays `count` random shots in the running match, each first off screen, and holds them together.
void OffScreen::playAndCompare(int count, Agreement& a) {
    OffScreen& t = *this;
    ai::ShotSimulator sim(computerOf(t.striker(1))->boardModel);
    ai::SimOptions full;
    // The match is compared once its men lie still, so the simulated shot has to run to rest too.
    full.toFullStop = true;
    for (int n = 0; n < count; ++n) {
        // A failed ASSERT leaves only this function, not the test, which is why the caller checks
        // the number of shots afterwards.
        ASSERT_TRUE(t.waitForAim()) << "shot " << n;
        TURN turn = t.gm->currentPlayerTurn();
        StrikerController* sc = t.striker(turn == TURN::PLAYER_2 ? 2 : 1);
        // The snapshot must be taken before the match's striker is moved or shot, so that both
        // shots start from the same board.
        ai::BoardState before = computerOf(sc)->boardSnapshot();
        ai::PlannedShot shot = t.randomShot(before, turn == TURN::PLAYER_2 ? 1 : 0);
        ai::ShotResult expected = sim.play(before, shot, full);
        ASSERT_TRUE(expected.finished);

        // The match gets the same place, heading and thrust as the simulation, through the
        // striker's own slider and controller.
        sc->strikerBaseMover->baseMoverSlider->setValue(shot.x);
        sc->visualObject->transform()->setEulerAngles({0, shot.headingDeg, 0});
        sc->shoot(shot.thrust);
        ASSERT_EQ(t.gm->match().phase, rules::TurnPhase::Shooting);
        std::vector<int> dropped;
        bool strikerFoul = false;
        // Waits at most 2400 frames, which is 40 seconds at 60 a second. The shot's record is
        // copied only while the phase is still Shooting, so the last copy does not depend on what
        // happens to the record when the turn is settled.
        for (int i = 0; i < 60 * 40 && t.gm->match().phase == rules::TurnPhase::Shooting; ++i) {
            t.frames(1);
            if (t.gm->match().phase == rules::TurnPhase::Shooting) {
                dropped = t.gm->match().shot.dropped;
                strikerFoul = t.gm->match().shot.strikerPocketed;
            }
        }
        ASSERT_NE(t.gm->match().phase, rules::TurnPhase::Shooting);
        // The men left on the board creep to a stop.
        auto still = [&] {
            // `men` and `coinList` share their index. Pocketed men are passed over, and the others
            // must have a velocity of exactly zero.
            for (size_t i = 0; i < t.gm->coinList().size(); ++i)
                if (t.gm->match().men[i].place == rules::Place::OnBoard &&
                    t.gm->coinList()[i]->getComponent<engine::Rigidbody>()->velocity().sqrMagnitude() != 0.0f)
                    return false;
            return true;
        };
        for (int i = 0; i < 50 && !still(); ++i) t.frames(1);
        // The vectors must match in order as well as content: the same men have to fall in the
        // same sequence.
        EXPECT_EQ(dropped, expected.dropped) << "shot " << n;
        EXPECT_EQ(strikerFoul, expected.strikerPocketed) << "shot " << n;
        for (size_t i = 0; i < t.gm->coinList().size(); ++i) {
            // Only men still on the board have a resting place to compare; the fallen ones are
            // covered by `dropped`.
            if (t.gm->match().men[i].place != rules::Place::OnBoard) continue;
            Vec3 p = t.gm->coinList()[i]->transform()->position();
            float err = engine::distance(p, expected.pos[i]);
            a.worst = std::max(a.worst, err);
            EXPECT_LT(err, 1e-4f) << "shot " << n << ", man " << i;
        }
        ++a.shots;
        a.fouls += strikerFoul;
        a.pocketed += int(dropped.size());
        // The first disagreement ends the run, before the summary is printed.
        if (::testing::Test::HasFailure()) return;
    }
    std::printf("%d shots, %d men fell, %d striker fouls; largest distance %.3g\n", a.shots, a.pocketed, a.fouls,
                double(a.worst));
}

// Nineteen men anywhere a layout may put them, none touching another.
std::vector<scenes::LayoutEntry> scattered(std::mt19937& rng) {
    std::uniform_real_distribution<float> x(board::kLayoutMinX, board::kLayoutMaxX), z(board::kLayoutMinZ, board::kLayoutMaxZ);
    std::vector<scenes::LayoutEntry> men;
    // One man of type 2, nine of type 0 and nine of type 1.
    const int types[19] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (int type : types) {
        // There is no limit on tries, so the gaps demanded below must leave room for all nineteen
        // men.
        for (;;) {
            Vec3 p{x(rng), 0.25f, z(rng)};
            // Keeps a strip of 0.35 on both sides of each baseline free of men; the inner `abs`
            // folds the two baselines into one test.
            bool clear = std::abs(std::abs(p.z) - board::kBaselineZ) > 0.35f;
            for (const auto& m : men)
                if (engine::distance(m.pos, p) < 2 * board::kManRadius + 0.02f) clear = false;
            if (clear) {
                men.push_back({p, type});
                break;
            }
        }
    }
    return men;
}

}  // namespace

// 200 shots in eight runs of 25 (each run one match, so the match's world carries the history of
// the shots before): from the opening in both variants, and from boards with men scattered over
// the whole surface, by the cushions and the holes; and half as many on the Box2D backend.
struct ShotRun {
    const char* name;
    bool freestyle;
    bool scatter;
    unsigned seed;
    // Rows that name no backend run on this one.
    const char* physics = "plane";
};

class OffScreenRuns : public OffScreen, public ::testing::WithParamInterface<ShotRun> {};

TEST_P(OffScreenRuns, ShotsEndWhereTheMatchEndsThem) {
    const ShotRun& r = GetParam();
    // Seeding comes before `scattered`, which already draws from the stream.
    rng.seed(r.seed);
    MatchSetup m = MatchSetup::of(GAME_MODE::LOCAL, r.freestyle);
    m.physics = r.physics;
    if (r.scatter) m.layout = scattered(rng);
    startMatch(m);
    openLocalMatch();
    Agreement a;
    playAndCompare(25, a);
    // Catches a run that `playAndCompare` left early.
    EXPECT_EQ(a.shots, 25);
}

// Rows with equal flags and seed differ only in the backend, so they begin with the same layout
// and the same random stream. The row's name becomes part of the test's name, so it must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(TwoHundredShots, OffScreenRuns,
                         ::testing::Values(ShotRun{"Opening", true, false, 11}, ShotRun{"OpeningAgain", true, false, 13},
                                           ShotRun{"BlackAndWhite", false, false, 12}, ShotRun{"BlackAndWhiteAgain", false, false, 14},
                                           ShotRun{"Scattered1", true, true, 21}, ShotRun{"Scattered2", true, true, 22},
                                           ShotRun{"Scattered3", true, true, 23}, ShotRun{"Scattered4", false, true, 24},
                                           ShotRun{"OpeningBullet", true, false, 11, "bullet"},
                                           ShotRun{"BlackAndWhiteBullet", false, false, 12, "bullet"},
                                           ShotRun{"Scattered1Bullet", true, true, 21, "bullet"},
                                           ShotRun{"Scattered4Bullet", false, true, 24, "bullet"},
                                           ShotRun{"OpeningBox2D", true, false, 11, "box2d"},
                                           ShotRun{"BlackAndWhiteBox2D", false, false, 12, "box2d"},
                                           ShotRun{"Scattered1Box2D", true, true, 21, "box2d"},
                                           ShotRun{"Scattered4Box2D", false, true, 24, "box2d"}),
                         [](const ::testing::TestParamInfo<ShotRun>& i) { return std::string(i.param.name); });
