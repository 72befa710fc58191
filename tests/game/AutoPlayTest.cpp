// Matches that play themselves, as the demo mode runs them.
#include "tests/game/GameFixture.h"

#include "ai/Widening.h"
#include "progress/ComputerLevel.h"
#include "rules/International.h"
#include "scenes/SceneHelpers.h"

using namespace testing_game;

namespace {
struct SelfPlaying : GameFixture {};
}  // namespace

TEST_F(SelfPlaying, AFinishedMatchIsReportedOnceAndTheNextOneStartsFresh) {
    std::vector<scenes::MatchReport> reports;
    MatchSetup m = MatchSetup::of(GAME_MODE::CPU);
    m.layout = layoutOf({{0.0f, 1.0f, CoinController::COIN_WHITE}});
    startMatch(m);
    // Rebuild with the demo switched on.
    scenes::gameSceneOptions().autoplay = true;
    // The return value says whether another match should follow: true after the first report,
    // false after the second.
    scenes::gameSceneOptions().onMatchEnd = [&](const scenes::MatchReport& r) {
        reports.push_back(r);
        return reports.size() < 2;
    };
    gm->resetGame();
    frames(2);
    // The reset rebuilds the scene, so the manager is looked up again; the old pointer belongs to
    // the scene before.
    gm = engine->findObject("GameManager")->getComponent<GameManager>();
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(striker(1)->isControllerAI);
        ASSERT_TRUE(striker(2)->isControllerAI);
        // The layout has a single white man, so pocketing it decides the match.
        pocket(firstOfType(CoinController::COIN_WHITE));
        run(0.6);
        endShot();
        frames(3);
        gm = engine->findObject("GameManager")->getComponent<GameManager>();
        run(1.0);
    }
    // Exactly two: the extra second in each round leaves time for a repeated report to show.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].winner, 1);
    EXPECT_EQ(reports[0].mode, "cpu");
    EXPECT_EQ(reports[0].pocketedP1, 1);
    EXPECT_FALSE(reports[0].stuck);
}

TEST_F(SelfPlaying, AnEndGameThatGetsNowhereWidensTheSearchAndEnds) {
    // The queen at the centre and the last man beside it, freestyle, Classic against Classic: the
    // longest shot at the queen from the baseline, at full power, sinks the striker with it, both
    // go back to the same spots, and the same shots come again. The widened search ends it.
    for (std::uint64_t seed : {2u, 3u}) {
        MatchSetup m = MatchSetup::of(GAME_MODE::CPU);
        m.layout = layoutOf({{0.0f, 0.0f, CoinController::COIN_QUEEN}, {0.27f, 0.0f, CoinController::COIN_WHITE}});
        startMatch(m);
        std::vector<scenes::MatchReport> reports;
        scenes::gameSceneOptions().autoplay = true;
        scenes::gameSceneOptions().onMatchEnd = [&](const scenes::MatchReport& r) {
            reports.push_back(r);
            return false;
        };
        engine::Random::seed(seed);
        gm->resetGame();
        frames(2);
        gm = engine->findObject("GameManager")->getComponent<GameManager>();
        int widest = 0;
        for (int i = 0; i < 60 * 60 * 20 && reports.empty(); ++i) {
            frames(1);
            widest = std::max(widest, gm->match().fruitless);
        }
        ASSERT_EQ(reports.size(), 1u) << seed;
        EXPECT_GT(reports[0].winner, 0) << seed;
        EXPECT_LT(reports[0].shots, 150) << seed;
        EXPECT_EQ(reports[0].unsettled, 0) << seed;
        EXPECT_LE(widest, ai::kFruitlessForLoose + 40) << seed;
        TearDown();
    }
}

TEST_F(SelfPlaying, AGameOfInternationalCarromIsPlayedToTwentyFivePoints) {
    // Club against Club on a small board (two men each and the queen), so that the game takes
    // several boards: each board's winner scores the loser's men left and the queen.
    MatchSetup m = MatchSetup::of(GAME_MODE::CPU, false);
    m.layout = layoutOf({{-0.6f, 0.4f, CoinController::COIN_WHITE},
                         {0.7f, -0.5f, CoinController::COIN_WHITE},
                         {0.5f, 0.6f, CoinController::COIN_BLACK},
                         {-0.4f, -0.7f, CoinController::COIN_BLACK},
                         {0.0f, 0.0f, CoinController::COIN_QUEEN}});
    startMatch(m);
    LocalStorage::getInstance().isInternational = true;
    ComputerLevel::setForRun(AI_LEVEL::CLUB, AI_LEVEL::CLUB);
    std::vector<scenes::MatchReport> reports;
    scenes::gameSceneOptions().autoplay = true;
    scenes::gameSceneOptions().onMatchEnd = [&](const scenes::MatchReport& r) {
        reports.push_back(r);
        return false;
    };
    gm->resetGame();
    frames(2);
    gm = engine->findObject("GameManager")->getComponent<GameManager>();
    ASSERT_TRUE(gm->match().international);
    int boardsSeen = 1;
    for (int i = 0; i < 60 * 60 * 60 && reports.empty(); ++i) {
        frames(1);
        boardsSeen = std::max(boardsSeen, gm->match().game.board);
    }
    ComputerLevel::setForRun(std::nullopt, std::nullopt);
    ASSERT_EQ(reports.size(), 1u);
    const scenes::MatchReport& r = reports[0];
    EXPECT_EQ(r.variant, "international");
    EXPECT_FALSE(r.stuck);
    ASSERT_GT(r.winner, 0);
    const int w = r.winner - 1;
    EXPECT_GE(r.points[w], rules::kGamePoints);
    EXPECT_LT(r.points[1 - w], rules::kGamePoints);
    EXPECT_GE(r.boards, 5);  // at most 2 + 3 points a board
    EXPECT_EQ(boardsSeen, r.boards);
    EXPECT_EQ(r.unsettled, 0);
}
