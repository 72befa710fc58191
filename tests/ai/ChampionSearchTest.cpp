// Champion's search on its own: plain boards in, a planned shot out, on worker threads.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/ChampionSearch.h"
#include "ai/ShotSimulator.h"
#include "app/Backends.h"
#include "rules/Shot.h"
#include "rules/Turn.h"
#include "board/BoardDescription.h"
#include "board/BoardGeometry.h"

using engine::Vec3;

namespace {

// The computer (player 2, at the top) to play on a board of these men.
ai::ChampionInput boardOf(std::vector<std::pair<Vec3, int>> men, bool freestyle = true) {
    ai::ChampionInput in;
    in.model = board::describeBoard(app::makePhysicsWorld);
    rules::MatchSetup setup;
    setup.mode = GAME_MODE::CPU;
    setup.freestyle = freestyle;
    for (size_t i = 0; i < men.size(); ++i) {
        ai::ManSnapshot& m = in.board.men[i];
        m.body = ai::ManBody::Solid;
        m.pos = m.home = {men[i].first.x, board::kPieceY, men[i].first.z};
        m.type = men[i].second;
        setup.types[i] = men[i].second;
        setup.present[i] = true;
    }
    in.match = rules::newMatch(setup);
    rules::handOut(in.match, TURN::PLAYER_2);
    in.seed = 5;
    return in;
}

// Straight before the bottom-left hole from x on the computer's baseline, `along` from there.
Vec3 straightBefore(float x, float along) {
    Vec3 s{x, 0, board::kPlayer2BaselineZ};
    Vec3 hole{-board::kPocketCentre, 0, -board::kPocketCentre};
    return s + (hole - s).normalized() * along;
}

ai::ChampionInput midGame() {
    return boardOf({{{-1.2f, 0, 0.9f}, rules::BLACK},
                    {{0.8f, 0, 1.4f}, rules::WHITE},
                    {{1.9f, 0, -0.4f}, rules::BLACK},
                    {{-0.3f, 0, -1.1f}, rules::WHITE},
                    {{0.1f, 0, 0.3f}, rules::QUEEN},
                    {{2.3f, 0, 2.2f}, rules::WHITE}});
}

// Time enough for every candidate even in a slow build.
ai::ChampionSettings unhurried() {
    ai::ChampionSettings s;
    s.workers = 2;
    s.candidatesPerWorker = 60;
    s.refinesPerWorker = 8;
    s.seconds = 120;
    return s;
}

}  // namespace

TEST(ChampionSearch, PlaysTheManInWithoutFollowingIt) {
    // Straight on, hard, the striker would run into the hole after the man.
    ai::ChampionInput in = boardOf({{straightBefore(0.25f, 2.2f), rules::BLACK}, {{2.0f, 0, -0.5f}, rules::WHITE}}, false);
    ai::Plan p = ai::ChampionSearch::run(in, unhurried());
    ASSERT_TRUE(p.found);
    EXPECT_FALSE(p.cut);
    EXPECT_EQ(p.dropped, std::vector<int>{0});  // its own black man, not the white one
    EXPECT_FALSE(p.strikerFoul);
    // And so it goes on the board: the plan is the physics.
    ai::ShotSimulator sim(in.model);
    ai::ShotResult r = sim.play(in.board, p.shot);
    EXPECT_EQ(r.dropped, p.dropped);
    EXPECT_FALSE(r.strikerPocketed);
}

TEST(ChampionSearch, TheAnswerIsTheSameOnOneWorkerOrThree) {
    ai::ChampionInput in = midGame();
    ai::ChampionSettings one;
    one.workers = 1;
    one.candidatesPerWorker = 60;  // the best 60 of the list either way
    one.refinesPerWorker = 6;
    one.seconds = 120;
    ai::ChampionSettings three = one;
    three.workers = 3;
    three.candidatesPerWorker = 20;
    three.refinesPerWorker = 2;
    ai::Plan a = ai::ChampionSearch::run(in, one);
    ai::Plan b = ai::ChampionSearch::run(in, three);
    ASSERT_TRUE(a.found);
    EXPECT_FALSE(a.cut || b.cut);
    EXPECT_EQ(a.simulated, b.simulated);
    EXPECT_EQ(a.shot.x, b.shot.x);
    EXPECT_EQ(a.shot.headingDeg, b.shot.headingDeg);
    EXPECT_EQ(a.shot.thrust, b.shot.thrust);
    EXPECT_EQ(a.score, b.score);
    EXPECT_GE(a.dropped.size(), 1u);
}

TEST(ChampionSearch, NoThinkingTimeNoPlanAndFewerCandidatesOnTwoCores) {
    ai::ChampionSettings none;
    none.seconds = 0;
    ai::Plan p = ai::ChampionSearch::run(midGame(), none);
    EXPECT_FALSE(p.found);
    EXPECT_TRUE(p.cut);
    EXPECT_EQ(p.simulated, 0);

    ai::ChampionSettings two = ai::championSettingsFor(2), eight = ai::championSettingsFor(8), one = ai::championSettingsFor(1);
    EXPECT_EQ(two.workers, 2);  // the frame takes little of either core
    EXPECT_EQ(one.workers, 1);
    EXPECT_EQ(eight.workers, 4);
    EXPECT_LT(two.workers * two.candidatesPerWorker, eight.workers * eight.candidatesPerWorker);
}

TEST(ChampionSearch, StartsAtOnceAndIsCollectedOrCancelled) {
    ai::ChampionSearch search;
    EXPECT_FALSE(search.running());
    EXPECT_FALSE(search.collect(true).has_value());  // nothing started
    search.start(midGame(), unhurried());
    EXPECT_TRUE(search.running());
    std::optional<ai::Plan> p = search.collect(true);  // due: waits for it
    ASSERT_TRUE(p.has_value());
    EXPECT_TRUE(p->found);
    EXPECT_FALSE(search.running());
    // A search dropped half-way (the turn taken away, the scene left) stops and is gone.
    search.start(midGame(), ai::ChampionSettings{});
    search.cancel();
    EXPECT_FALSE(search.running());
    EXPECT_FALSE(search.collect(true).has_value());
}

TEST(ChampionSearch, WorldsAndWorkersMadeBeforehandAndKeptPlayAsNewOnes) {
    // The worlds and the helper thread are made before the first turn and kept from one search to
    // the next, whatever the position; every search still finds what a search on new worlds finds.
    const ai::ChampionInput one = midGame();
    ai::ChampionInput other = boardOf({{{-2.4f, 0, -2.4f}, rules::BLACK}, {{1.5f, 0, 0.5f}, rules::WHITE}});
    other.model = one.model;
    ai::ChampionSettings s = unhurried();
    s.candidatesPerWorker = 20;
    s.refinesPerWorker = 4;
    const ai::Plan fresh[2] = {ai::ChampionSearch::run(one, s), ai::ChampionSearch::run(other, s)};
    ai::ChampionSearch search;
    search.prepare(one.model, s);
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE("round " + std::to_string(round) + ", board " + std::to_string(i));
            search.start(i == 0 ? one : other, s);
            std::optional<ai::Plan> p = search.collect(true);
            ASSERT_TRUE(p.has_value());
            ASSERT_TRUE(p->found);
            EXPECT_EQ(p->simulated, fresh[i].simulated);
            EXPECT_EQ(p->dropped, fresh[i].dropped);
            EXPECT_FLOAT_EQ(p->score, fresh[i].score);
            EXPECT_FLOAT_EQ(p->planned.headingDeg, fresh[i].planned.headingDeg);
            EXPECT_FLOAT_EQ(p->planned.thrust, fresh[i].planned.thrust);
        }
}

TEST(ChampionSearch, PlaysTheQueenRatherThanALastManThatWouldFoul) {
    // Black and white, the computer owns black: its last black man lies by a hole, easy to sink,
    // but sinking it while the queen is still to claim is a foul. The queen is the shot.
    ai::ChampionInput in = boardOf({{{-2.4f, 0, -2.4f}, rules::BLACK},
                                    {{0.8f, 0, -0.9f}, rules::QUEEN},
                                    {{1.5f, 0, 0.5f}, rules::WHITE},
                                    {{-1.0f, 0, -0.5f}, rules::WHITE}},
                                   false);
    ai::Plan p = ai::ChampionSearch::run(in, unhurried());
    ASSERT_TRUE(p.found);
    EXPECT_LT(p.score, 100.0f);  // no match to be won with this shot
    EXPECT_EQ(p.dropped, std::vector<int>{1});
    rules::MatchState s = in.match;
    for (int m : p.dropped) rules::manDropped(s, m);
    EXPECT_EQ(rules::resolveShot(s).foul, rules::Foul::None);
}

// A rung's hand strays from the shot it planned: by its own spread, the same way for the same seed,
// and not at all for the perfect planner.
TEST(ChampionSearch, ARungsHandStraysFromThePlannedShotByItsSpread) {
    ai::ChampionInput in = boardOf({{straightBefore(0.25f, 2.2f), rules::BLACK}, {{2.0f, 0, -0.5f}, rules::WHITE}}, false);
    ai::ChampionSettings exact = unhurried();
    exact.candidatesPerWorker = 12;
    exact.refinesPerWorker = 2;
    ai::Plan p = ai::ChampionSearch::run(in, exact);
    ASSERT_TRUE(p.found);
    EXPECT_EQ(p.shot.headingDeg, p.planned.headingDeg);
    EXPECT_EQ(p.shot.thrust, p.planned.thrust);

    ai::ChampionSettings loose = exact;
    loose.hand = {2.0f, 0.10f};
    loose.plansNext = false;
    double aim = 0, power = 0;
    const int seeds = 12;
    for (int seed = 1; seed <= seeds; ++seed) {
        in.seed = std::uint64_t(seed);
        ai::Plan a = ai::ChampionSearch::run(in, loose), b = ai::ChampionSearch::run(in, loose);
        ASSERT_TRUE(a.found);
        EXPECT_EQ(a.shot.headingDeg, b.shot.headingDeg) << "seed " << seed;
        EXPECT_EQ(a.shot.thrust, b.shot.thrust) << "seed " << seed;
        const double da = a.shot.headingDeg - a.planned.headingDeg, dp = a.shot.thrust / a.planned.thrust - 1.0;
        aim += da * da;
        power += dp * dp;
        EXPECT_LT(std::abs(da), 4 * 2.0) << "seed " << seed;
    }
    // The spread of a dozen draws lies near the hand's own.
    EXPECT_NEAR(std::sqrt(aim / seeds), 2.0, 1.0);
    EXPECT_NEAR(std::sqrt(power / seeds), 0.10, 0.05);
}
