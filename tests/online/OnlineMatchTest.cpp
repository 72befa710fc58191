// An online match from its start to its result: the face and name found, and the prize paid with
// the result, once, as the result screen then shows it.
#include "tests/game/GameFixture.h"
#include "menus/home/DataManager.h"
#include "online/FindingOpponent.h"
#include "progress/ProgressService.h"

using namespace engine;


namespace {

class OnlineMatch : public testing_game::GameFixture {};

}  // namespace

TEST_F(OnlineMatch, TheLastManDecidesItAndAWinPaysTheRoomsPrizeWithTheResult) {
    for (TURN winner : {TURN::PLAYER_1, TURN::PLAYER_2}) {
        SCOPED_TRACE(winner == TURN::PLAYER_1 ? "won" : "lost");
        testing_game::MatchSetup m = testing_game::MatchSetup::of(GAME_MODE::CPU);
        m.layout = std::vector<scenes::LayoutEntry>{{{0.3f, 0, 0.3f}, 1}};
        m.onlineRoom = OnlineRoomInfo{1, 1000, 2000, 0};
        prefs = {};
        prefs.set("tutorialShown", PrefValue::ofString("1"));
        prefs.set("P", PrefValue::ofInt(3));
        engine.reset();
        startMatch(m);
        DataManager* hub = DataManager::instance;
        ASSERT_NE(hub, nullptr);
        const std::int64_t start = ProgressService::instance().coins();
        EXPECT_EQ(players()->p2Name->text.find("CPU"), std::string::npos);  // the name found, not the computer's
        EXPECT_FLOAT_EQ(players()->profileAvatar2->transform()->localScale().x, 1.35f);

        // Shots that pocket nothing until the winner-to-be is on turn, then the last man.
        run(2.0);
        for (int i = 0; i < 2 && gm->currentPlayerTurn() != winner; ++i) {
            endShot();
            run(2.0);
        }
        ASSERT_EQ(gm->currentPlayerTurn(), winner);
        CoinController* last = firstOfType(CoinController::COIN_WHITE);
        ASSERT_NE(last, nullptr);
        pocket(last);
        endShot();
        run(1.0);
        const bool won = winner == TURN::PLAYER_1;
        const Statistics st = ProgressService::instance().statistics();
        EXPECT_EQ(ProgressService::instance().coins(), won ? start + 2000 : start);
        EXPECT_EQ(st.winnings, won ? 2000 : 0);
        EXPECT_EQ(st.won + st.lost, 1);
        EXPECT_FALSE(ProgressService::instance().isMatchOpen());

        // Two seconds on, the menu's finding-opponent screen shows it; it pays nothing itself.
        run(4.0);
        ASSERT_EQ(engine->activeScene()->name(), "Home2");
        FindingOpponent* screen = hub->findingOpponentView->getComponent<FindingOpponent>();
        EXPECT_TRUE(hub->findingOpponentView->activeInHierarchy());
        EXPECT_EQ(screen->statusText->text, won ? "YOU WON!" : "YOU LOST..");
        EXPECT_EQ(screen->coinPileValue->text, "2000");
        GameObject* crown = won ? screen->crown1 : screen->crown2;
        EXPECT_GT(crown->transform()->localScale().x, 0.9f);
        EXPECT_EQ(ProgressService::instance().coins(), won ? start + 2000 : start);
    }
}

TEST_F(OnlineMatch, TheBotWandersAmongItsBaselineSpotsBeforeItShoots) {
    testing_game::MatchSetup m = testing_game::MatchSetup::of(GAME_MODE::CPU);
    m.onlineRoom = OnlineRoomInfo{0, 400, 1000, 0};
    prefs.set("tutorialShown", PrefValue::ofString("1"));
    startMatch(m);
    run(2.0);
    if (gm->currentPlayerTurn() == TURN::PLAYER_1) {
        endShot();
        run(1.5);
    }
    ASSERT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_2);
    StrikerController* bot = striker(2);
    std::vector<float> spots;  // the baseline spots it stood on, in turn
    bool shot = false;
    for (int i = 0; i < 7 * 60 && !shot; ++i) {
        frames(1);
        const float x = bot->visualObject->transform()->position().x;
        for (int k = 0; k < 30; ++k)
            if (std::abs(x - (-1.35f + 0.09f * float(k))) < 1e-3f && (spots.empty() || spots.back() != float(k)))
                spots.push_back(float(k));
        shot = gm->match().phase != rules::TurnPhase::Aiming && gm->match().phase != rules::TurnPhase::HandedOut;
    }
    EXPECT_TRUE(shot) << "the bot never shot";
    EXPECT_GE(spots.size(), 3u) << "it should visibly try several spots";
}
