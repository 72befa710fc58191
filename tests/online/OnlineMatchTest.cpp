// An online match from its start to its result: the face and name found, and the prize paid with
// the result, once, as the result screen then shows it.
#include "tests/game/GameFixture.h"
#include "menus/home/DataManager.h"
#include "online/FindingOpponent.h"
#include "online/MultiplayerUiController.h"
#include "platform/Network.h"
#include "platform/WallClock.h"
#include "platform/Window.h"
#include "progress/ProgressService.h"

using namespace engine;


namespace {

// Plays online matches against the bot and checks what the player sees and is left with. An online
// match here is a computer match whose setup carries an onlineRoom, so the same turns and shots
// run underneath. The tests start it with startMatch(), move turns and time on with endShot() and
// run(), and read the outcome from ProgressService, the chat and the views under DataManager. The
// network state and the wall clock are shared by the whole process, so a round that replaces them
// hands them back at its end.
class OnlineMatch : public testing_game::GameFixture {};

}  // namespace

TEST_F(OnlineMatch, TheLastManDecidesItAndAWinPaysTheRoomsPrizeWithTheResult) {
    for (TURN winner : {TURN::PLAYER_1, TURN::PLAYER_2}) {
        SCOPED_TRACE(winner == TURN::PLAYER_1 ? "won" : "lost");
        testing_game::MatchSetup m = testing_game::MatchSetup::of(GAME_MODE::CPU);
        m.layout = std::vector<scenes::LayoutEntry>{{{0.3f, 0, 0.3f}, 1}};
        m.onlineRoom = OnlineRoomInfo{1, 1000, 2000, 0};
        // Each round starts from empty preferences and a fresh engine, so the winnings and the
        // match count checked below come from this match alone.
        prefs = {};
        prefs.set("tutorialShown", PrefValue::ofString("1"));
        prefs.set("P", PrefValue::ofInt(3));
        engine.reset();
        startMatch(m);
        DataManager* hub = DataManager::instance;
        ASSERT_NE(hub, nullptr);
        // Read after the match has begun, so anything taken at its start is left out and only the
        // result's payment is measured.
        const std::int64_t start = ProgressService::instance().coins();
        EXPECT_EQ(players()->p2Name->text.find("CPU"), std::string::npos);  // the name found, not the computer's

        // Shots that pocket nothing until the winner-to-be is on turn, then the last man.
        run(2.0);
        // A shot that pockets nothing hands the turn over, so two tries are enough to reach either
        // player; the assert below stops the round if they were not.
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
        // The prize is the room's third number: a win takes the balance from start to start +
        // 2000, and a loss leaves it as it was.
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
        EXPECT_EQ(screen->coinPileValue->text, "2,000");
        GameObject* crown = won ? screen->crown1 : screen->crown2;
        EXPECT_GT(crown->transform()->localScale().x, 0.9f);
        // Compared with the balance from before this screen came up: had the screen paid as well,
        // a win would stand at start + 4000.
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
        // The baseline is taken as 30 spots 0.09 apart, from -1.35 at k = 0 to 1.26 at k = 29, so
        // x = 0 is k = 15. The tolerance is far below the spacing, so a position matches one spot
        // at most. A spot is noted only when it differs from the last one: standing still counts
        // once, coming back later counts again.
        for (int k = 0; k < 30; ++k)
            if (std::abs(x - (-1.35f + 0.09f * float(k))) < 1e-3f && (spots.empty() || spots.back() != float(k)))
                spots.push_back(float(k));
        // The bot has shot once the turn is in neither of these two phases; if that does not
        // happen within 420 frames, the loop ends and the test fails.
        shot = gm->match().phase != rules::TurnPhase::Aiming && gm->match().phase != rules::TurnPhase::HandedOut;
    }
    EXPECT_TRUE(shot) << "the bot never shot";
    EXPECT_GE(spots.size(), 3u) << "it should visibly try several spots";
}

TEST_F(OnlineMatch, TheChatAnswersOnlyOnThePlayersTurnAndAsOftenAsItsDrawsSay) {
    testing_game::MatchSetup m = testing_game::MatchSetup::of(GAME_MODE::CPU);
    m.onlineRoom = OnlineRoomInfo{0, 400, 1000, 0};
    prefs.set("tutorialShown", PrefValue::ofString("1"));
    startMatch(m);
    auto* chat = view<MultiplayerUiController>("MatchChat");
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(chat->gameObject()->activeInHierarchy());  // shown online
    TURN turn = TURN::PLAYER_2;
    // The chat asks this function whose turn it is, so changing `turn` switches sides without a
    // shot being played.
    chat->currentTurn = [&turn] { return turn; };

    // On the bot's own turn nothing is ever scheduled, whatever the trigger.
    for (int i = 0; i < 200; ++i)
        for (CHAT_TYPE t : {CHAT_TYPE::WELCOME, CHAT_TYPE::LATE, CHAT_TYPE::RESPONSE, CHAT_TYPE::JUSTSEND}) {
            chat->thinkReplyForP2(t, t == CHAT_TYPE::RESPONSE ? 2 : -1);
            chat->thinkTextReplyForP2(t, "Hi");
        }
    EXPECT_EQ(chat->repliesScheduled(), 0);
    EXPECT_FALSE(chat->chatboxP2->activeSelf());

    // On the player's: answers as often as their draws give them.
    turn = TURN::PLAYER_1;
    struct Case {
        CHAT_TYPE type;
        int sent;
        double chance;
    };
    for (const Case& c : {Case{CHAT_TYPE::RESPONSE, 3, 0.495}, Case{CHAT_TYPE::JUSTSEND, -1, 0.495},
                          Case{CHAT_TYPE::WELCOME, -1, 0.2}, Case{CHAT_TYPE::RESPONSE, -1, 0.0}}) {
        // The counter keeps its earlier total, so each case is measured as a difference. A chance
        // of 0.495 over 2000 draws should give about 990 answers, and 910 to 1070 pass; such a
        // count usually strays by about 22, so the margin of 80 leaves room for ordinary luck.
        const int before = chat->repliesScheduled();
        for (int i = 0; i < 2000; ++i) chat->thinkReplyForP2(c.type, c.sent);
        EXPECT_NEAR(double(chat->repliesScheduled() - before) / 2000.0, c.chance, 0.04);
    }
    // A line is answered five times in six.
    const int before = chat->repliesScheduled();
    for (int i = 0; i < 2000; ++i) chat->thinkTextReplyForP2(CHAT_TYPE::RESPONSE, "Hi");
    EXPECT_NEAR(double(chat->repliesScheduled() - before) / 2000.0, 199.0 / 240.0, 0.04);
    // The player's clock running low: now and then the bot's "hurry" smiley, at once.
    bool hurried = false;
    // No frame is run in this loop, so the answers scheduled above cannot have opened the bubble:
    // only a smiley shown directly by the call ends it.
    for (int i = 0; i < 200 && !hurried; ++i) {
        chat->thinkReplyForP2(CHAT_TYPE::LATE, -1);
        hurried = chat->chatboxP2->activeSelf() && chat->chatboxP2Main->sprite == "smileys/0";
    }
    EXPECT_TRUE(hurried);
}

TEST_F(OnlineMatch, ALineShowsInThePlayersBubbleAndTheSecondReplacesTheFirst) {
    testing_game::MatchSetup m = testing_game::MatchSetup::of(GAME_MODE::CPU);
    m.onlineRoom = OnlineRoomInfo{0, 400, 1000, 0};
    prefs.set("tutorialShown", PrefValue::ofString("1"));
    startMatch(m);
    auto* chat = view<MultiplayerUiController>("MatchChat");
    chat->currentTurn = [] { return TURN::PLAYER_1; };
    chat->openChatTextBox();
    frames(1);
    ASSERT_TRUE(chat->chatTextBox->activeSelf());
    auto lineButton = [&](const std::string& text) -> Button* {
        for (Transform* t : chat->chatItemHolder->children())
            if (auto* tx = t->gameObject()->getComponentInChildren<Text>(); tx && tx->text == text)
                return t->gameObject()->getComponent<Button>();
        return nullptr;
    };
    ASSERT_EQ(chat->chatItemHolder->children().size(), 26u);
    Button* hi = lineButton("Hi");
    ASSERT_NE(hi, nullptr);
    hi->click();
    frames(6);
    EXPECT_TRUE(chat->chatTextBoxP1->activeSelf());
    EXPECT_EQ(chat->chatTextP1->text, "Hi");
    EXPECT_FALSE(chat->chatTextBox->activeSelf());
    // Opened again because choosing a line closes the box. The first line's bubble is still up at
    // this point, so the second has to replace its text.
    chat->openChatTextBox();
    lineButton("Nice Shot")->click();
    frames(6);
    EXPECT_EQ(chat->chatTextP1->text, "Nice Shot");
    run(2.5);
    EXPECT_GE(chat->repliesScheduled(), 1);  // each line considers an answer
    run(2.5);
    EXPECT_FALSE(chat->chatTextBoxP1->activeSelf());
}

TEST_F(OnlineMatch, LosingTheNetworkShowsThePanelInAnOnlineMatchAndNotInAComputerMatch) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "computer");
        // Pinned on before the match starts, so that the later pin is a real change from on to
        // off, whatever connection this machine has.
        Network::pin(true);
        testing_game::MatchSetup m = testing_game::MatchSetup::of(GAME_MODE::CPU);
        // The room is the only difference between the two rounds, so it alone decides whether the
        // panel shows.
        if (online) m.onlineRoom = OnlineRoomInfo{0, 400, 1000, 0};
        m.scene = "Home2";  // the menu and its watch come first, as in play
        prefs = {};
        prefs.set("tutorialShown", PrefValue::ofString("1"));
        engine.reset();
        startMatch(m);
        run(0.5);
        engine->loadScene("Game2");
        run(1.0);
        ASSERT_NE(matchController(), nullptr);
        EXPECT_EQ(DataManager::instance->currentActiveScene, SCENE_ON::GAME);
        Network::pin(false);
        run(0.2);
        GameObject* panel = object("DisconnectedView");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->activeInHierarchy(), online);
        Network::pin(std::nullopt);
    }
}

TEST_F(OnlineMatch, BackAfterAMinuteAwayTheMatchIsLostByInactivityAndAfterHalfAMinuteItGoesOn) {
    struct Case {
        int secondsAway;
        bool lost;
    };
    for (const Case& c : {Case{61, true}, Case{30, false}}) {
        SCOPED_TRACE(c.secondsAway);
        Network::pin(true);
        // The time away is measured on the wall clock, and a manual one lets a minute pass at
        // once.
        ManualWallClock clock(std::chrono::system_clock::time_point{} + std::chrono::hours(500000));
        WallClock::install(&clock);
        testing_game::MatchSetup m = testing_game::MatchSetup::of(GAME_MODE::CPU);
        m.onlineRoom = OnlineRoomInfo{0, 400, 1000, 0};
        m.scene = "Home2";
        prefs = {};
        prefs.set("tutorialShown", PrefValue::ofString("1"));
        engine.reset();
        startMatch(m);
        run(0.5);
        engine->loadScene("Game2");
        run(2.0);
        ASSERT_NE(matchController(), nullptr);

        InputEvent away;
        away.kind = InputEvent::Kind::FocusLost;
        engine->handleEvent(away);
        // No frame runs between losing and regaining the focus, so the wall clock alone tells the
        // game how long the player was away.
        clock.advance(std::chrono::seconds(c.secondsAway));
        InputEvent back;
        back.kind = InputEvent::Kind::FocusGained;
        engine->handleEvent(back);
        run(0.5);
        if (c.lost)
            EXPECT_EQ(turnBanner(), "Match Lost! Due to Inactivity");
        else
            EXPECT_EQ(LocalStorage::getInstance().currentGameDisconnections, 1);  // a retry ran instead
        // Long enough for a lost match to return to the menu; the one that goes on must still be
        // in the game scene by then.
        run(6.0);
        EXPECT_EQ(engine->activeScene()->name(), c.lost ? "Home2" : "Game2");
        const Statistics st = ProgressService::instance().statistics();
        EXPECT_EQ(st.lost, c.lost ? 1 : 0);
        EXPECT_EQ(ProgressService::instance().coins(), 2000);  // nothing paid back, nothing won
        // The clock is a local of this round and was installed by address, so it must be taken out
        // before the round ends and destroys it.
        WallClock::install(nullptr);
        Network::pin(std::nullopt);
    }
}
