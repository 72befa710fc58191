// The rules of a finished shot, on a real game scene: men are dropped into pockets as the pocket
// triggers would report them, then the striker reports the end of the shot.
#include "tests/game/GameFixture.h"

using namespace testing_game;
using engine::Vec3;

namespace {
constexpr int B = CoinController::COIN_BLACK, W = CoinController::COIN_WHITE, Q = CoinController::COIN_QUEEN;

// Each test opens a local match, drops men with pocket(), ends the shot and lets game time run
// before it reads the match state, the banners and the men. The waits matter, because the turn,
// the flights and the returns are settled over game time and not inside the calls.
struct ShotOutcome : GameFixture {
    // Without a layout the setup keeps its own default. With freestyle off, player 1 owns white
    // and player 2 black. The ASSERT at the end leaves only this helper when it fails, so the test
    // body still runs on.
    void localMatch(bool freestyle = true, std::optional<std::vector<scenes::LayoutEntry>> layout = std::nullopt) {
        MatchSetup m;
        m.mode = GAME_MODE::LOCAL;
        m.freestyle = freestyle;
        m.layout = std::move(layout);
        startMatch(m);
        openLocalMatch();
        ASSERT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_1);
    }
    // The shot ends once the men have sunk into their pockets, and the flow runs to the next turn.
    void finishShot() {
        // The 0.6 s covers the shrinking of a man just pocketed. The 1.1 s after the end of the
        // shot reaches past the one second that the flow waits before it hands out the turn.
        run(0.6);
        endShot();
        run(1.1);
    }
};
}  // namespace

TEST_F(ShotOutcome, OneManKeepsTheTurnAndIsCreditedWithoutPraise) {
    localMatch();
    CoinController* black = firstOfType(B);
    pocket(black);
    run(0.6);  // shrinks into the pocket
    EXPECT_NEAR(black->transform()->localScale().x, black->coinScale.x / 1.2f, 1e-4);
    finishShot();
    EXPECT_EQ(gm->match().p1.blacks, 1);
    EXPECT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_1);
    EXPECT_FALSE(cheers()->happyWord->activeSelf());
    run(1.6);
    EXPECT_FALSE(black->gameObject()->activeSelf());  // flown to the tray and put away
}

TEST_F(ShotOutcome, TwoMenInOneShotCheerTheComboAndPraise) {
    localMatch();
    CoinController* w1 = firstOfType(W);
    CoinController* w2 = firstOfType(W, 1);
    pocket(w1);
    EXPECT_FALSE(cheers()->combo->activeSelf());
    pocket(w2);
    EXPECT_TRUE(cheers()->combo->activeSelf());
    EXPECT_EQ(cheers()->comboText->text, "2");
    finishShot();
    EXPECT_EQ(gm->match().p1.whites, 2);
    EXPECT_TRUE(cheers()->happyWord->activeSelf());
    EXPECT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_1);
}

TEST_F(ShotOutcome, LastManBeforeTheQueenIsAFoulAndGoesHome) {
    localMatch(true, layoutOf({{0.5f, 0.5f, B}, {0.0f, 0.0f, Q}}));
    CoinController* black = firstOfType(B);
    Vec3 home = black->coinPos;
    pocket(black);
    finishShot();
    EXPECT_EQ(errorBanner(), "Queen Must Be Claimed First");
    EXPECT_EQ(gm->match().p1.blacks, 0);
    EXPECT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_2);
    run(3.0);
    EXPECT_TRUE(black->isCoinActive);
    EXPECT_LT((black->transform()->position() - home).magnitude(), 1e-3);
}

TEST_F(ShotOutcome, QueenAloneWaitsForItsCover) {
    localMatch();
    CoinController* queen = firstOfType(Q);
    pocket(queen);
    EXPECT_FALSE(queen->gameObject()->activeSelf());  // gone at once, never flies
    finishShot();
    EXPECT_EQ(toast(), "Queen Potted, Needs Cover");
    EXPECT_TRUE(gm->isQueenHolding());
    EXPECT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_1);

    pocket(firstOfType(B));
    finishShot();
    EXPECT_EQ(toast(), "Queen Covered");
    EXPECT_TRUE(gm->match().p1.hasQueen);
    EXPECT_FALSE(gm->match().p2.hasQueen);
    EXPECT_TRUE(players()->queenCoinScore1->activeSelf());
    EXPECT_TRUE(players()->hasQueenBounced);
    EXPECT_FALSE(gm->isQueenHolding());
}

TEST_F(ShotOutcome, QueenNotCoveredGoesHomeAndTheTurnPasses) {
    localMatch();
    CoinController* queen = firstOfType(Q);
    pocket(queen);
    finishShot();
    // This is the cover shot, and it is empty, so the queen is lost again and the turn goes to
    // player 2.
    finishShot();  // nothing pocketed
    EXPECT_EQ(toast(), "Failed to Cover Queen");
    EXPECT_FALSE(gm->isQueenHolding());
    EXPECT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_2);
    EXPECT_TRUE(queen->gameObject()->activeSelf());
    run(3.0);
    EXPECT_TRUE(queen->isCoinActive);
}

TEST_F(ShotOutcome, QueenAndManTogetherAreCoveredAtOnce) {
    localMatch();
    pocket(firstOfType(Q));
    pocket(firstOfType(W));
    finishShot();
    EXPECT_TRUE(gm->match().p1.hasQueen);
    EXPECT_EQ(gm->match().p1.whites, 1);
    EXPECT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_1);
}

TEST_F(ShotOutcome, WrongColourCreditsTheOpponentAndSendsOwnManHome) {
    localMatch(false);  // player 1 owns white
    CoinController* black = firstOfType(B);
    CoinController* white = firstOfType(W);
    pocket(black);
    pocket(white);
    finishShot();
    EXPECT_EQ(errorBanner(), "Wrong Color Potted");
    EXPECT_EQ(gm->match().p2.blacks, 1);
    EXPECT_EQ(gm->match().p1.whites, 0);
    EXPECT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_2);
    EXPECT_TRUE(white->isResettingCoin);
    // The black man flew to player 2's black tray, taken as a world point under the marker.
    Vec3 tray = engine->mainCamera()->screenToWorldPoint(
        {players()->blackCoinScore2->transform()->position().x, players()->blackCoinScore2->transform()->position().y});
    EXPECT_NEAR(black->gotoPos.x, tray.x, 1e-3);
    EXPECT_NEAR(black->gotoPos.z, tray.z, 1e-3);
}

TEST_F(ShotOutcome, BlackAndWhiteOwnLastManBeforeTheQueenIsAFoulButOneOfTwoIsNot) {
    localMatch(false, layoutOf({{0.5f, 0.5f, W}, {-0.5f, 0.5f, W}, {0.5f, -0.5f, B}, {0.0f, 0.0f, Q}}));
    CoinController* first = firstOfType(W);
    pocket(first);
    finishShot();
    EXPECT_EQ(errorBanner(), "");
    EXPECT_EQ(gm->match().p1.whites, 1);
    EXPECT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_1);

    CoinController* last = firstOfType(W);
    pocket(last);
    finishShot();
    EXPECT_EQ(errorBanner(), "Queen Must Be Claimed First");
    EXPECT_EQ(gm->match().p1.whites, 1);
    EXPECT_TRUE(last->isResettingCoin);
    EXPECT_FALSE(gm->isGameWon());  // the queen is still to be played
    EXPECT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_2);
}

TEST_F(ShotOutcome, TheQueenWithTheWrongColourIsNeverCalledCovered) {
    localMatch(false);  // player 1 owns white
    CoinController* queen = firstOfType(Q);
    pocket(queen);
    pocket(firstOfType(B));
    finishShot();
    EXPECT_NE(toast(), "Queen Covered");
    EXPECT_EQ(errorBanner(), "Wrong Color Potted");
    EXPECT_FALSE(gm->match().p1.hasQueen);
    run(3.0);
    EXPECT_TRUE(queen->isCoinActive);
}

TEST_F(ShotOutcome, AFoulOnTheLastManNeverEndsTheMatch) {
    struct Case {
        bool freestyle;
        // The cases are a freestyle match with a pocketed striker, a freestyle match where the
        // last man falls before the queen, and a black and white match with a pocketed striker.
        bool striker;
    } cases[] = {{true, true}, {true, false}, {false, true}};
    for (const Case& c : cases) {
        // One man beside a pocket (with the queen when the foul is the last man before it).
        auto layout = c.striker ? layoutOf({{2.2f, 2.2f, W}, {0.6f, -0.6f, B}}) : layoutOf({{2.2f, 2.2f, W}, {0.0f, 0.0f, Q}});
        // In freestyle a single man is enough: pocketing it empties the board, and only the foul
        // keeps the match going.
        if (c.freestyle && c.striker) layout = layoutOf({{2.2f, 2.2f, W}});
        localMatch(c.freestyle, layout);
        CoinController* man = firstOfType(W);
        pocket(man);
        if (c.striker) gm->strikerPocketed(TURN::PLAYER_1);
        // The steps of finishShot() without its last wait, so that the result is read at the
        // moment the shot ends.
        run(0.6);
        endShot();
        EXPECT_FALSE(gm->isGameWon()) << c.freestyle << c.striker;
        EXPECT_NE(toast(), "Game Completed...");
        // Long enough for the man to come home, and for a wrongly ended match to have left the
        // game scene.
        run(4.0);
        EXPECT_TRUE(man->isCoinActive) << c.freestyle << c.striker;
        EXPECT_EQ(engine->activeScene()->name(), "Game2");
        // Called by hand so that the next case starts from a fresh scene. The framework calls it
        // once more after the test, so it has to bear being called twice.
        TearDown();
    }
}

TEST_F(ShotOutcome, PocketedStrikerSendsEverythingHomeIncludingAWaitingQueen) {
    localMatch();
    CoinController* queen = firstOfType(Q);
    pocket(queen);
    finishShot();
    ASSERT_TRUE(gm->isQueenHolding());
    CoinController* a = firstOfType(B);
    CoinController* b = firstOfType(W);
    pocket(a);
    pocket(b);
    gm->strikerPocketed(gm->currentPlayerTurn());
    finishShot();
    EXPECT_EQ(toast(), "Striker Potted");
    EXPECT_TRUE(cheers()->foul->activeSelf());
    EXPECT_EQ(gm->match().p1.blacks + gm->match().p1.whites, 0);
    EXPECT_TRUE(a->isResettingCoin);
    EXPECT_TRUE(b->isResettingCoin);
    // The queen was hidden where it dropped, at its spot, so it is back in play at once.
    EXPECT_TRUE(queen->gameObject()->activeSelf());
    EXPECT_TRUE(queen->isCoinActive);
    EXPECT_FALSE(gm->isQueenHolding());
    EXPECT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_2);
}

TEST_F(ShotOutcome, LastWhiteManEndsABlackAndWhiteMatch) {
    localMatch(false, layoutOf({{0.5f, 0.5f, W}, {0.5f, -0.5f, B}, {-0.5f, -0.5f, B}}));
    gm->arrangeForTests().p2.blacks = 3;  // player 2 had the better of it
    pocket(firstOfType(W));
    endShot();
    EXPECT_TRUE(gm->isGameWon());
    EXPECT_EQ(gm->winnerIndex(), TURN::PLAYER_2);
    EXPECT_EQ(toast(), "Game Completed...");
    EXPECT_TRUE(gm->isInvoking("showGameOverChallenges"));
}

TEST_F(ShotOutcome, NineToNineGoesToPlayerTwo) {
    localMatch(true, layoutOf({{0.5f, 0.5f, W}}));
    gm->arrangeForTests().p1.blacks = 8;
    gm->arrangeForTests().p2.blacks = 9;
    pocket(firstOfType(W));
    endShot();
    EXPECT_EQ(gm->match().p1.whites, 1);
    EXPECT_TRUE(gm->isGameWon());
    EXPECT_EQ(gm->winnerIndex(), TURN::PLAYER_2);
    ASSERT_TRUE(LocalStorage::getInstance().lastGameInfo);
    EXPECT_EQ(LocalStorage::getInstance().lastGameInfo->wonIndex, TURN::PLAYER_2);
}

TEST_F(ShotOutcome, AMatchDecidedOnAFoulEndsOnceTheMenSentHomeHaveArrived) {
    // Player 1 owns white. Its own man with the last black one is a foul that ends the match:
    // the black man is credited to player 2, the white one glides home; and likewise a waiting
    // queen that goes home as the last black man falls.
    for (bool queenFirst : {false, true}) {
        localMatch(false, layoutOf({{0.5f, 0.5f, W}, {-0.5f, 0.5f, W}, {0.5f, -0.5f, B}, {0.0f, 0.0f, Q}}));
        CoinController* home = queenFirst ? firstOfType(Q) : firstOfType(W);
        if (queenFirst) {
            home->transform()->setPosition({2.8f, 0.25f, 2.8f});  // it drops where the hole is
            pocket(home);
            finishShot();
            ASSERT_TRUE(gm->isQueenHolding());
        } else {
            pocket(home);
        }
        pocket(firstOfType(B));
        run(0.6);
        endShot();
        frames(1);
        EXPECT_FALSE(gm->isGameWon()) << queenFirst;
        EXPECT_NE(toast(), "Game Completed...") << queenFirst;
        EXPECT_TRUE(home->isResettingCoin) << queenFirst;
        // It glides home; the results follow soon after, so the match is looked at as it arrives.
        for (int i = 0; i < 240 && home->isResettingCoin; ++i) frames(1);
        frames(1);
        EXPECT_FALSE(home->isResettingCoin) << queenFirst;
        EXPECT_TRUE(home->isCoinActive) << queenFirst;
        EXPECT_TRUE(gm->isGameWon()) << queenFirst;
        EXPECT_EQ(gm->winnerIndex(), TURN::PLAYER_2) << queenFirst;
        EXPECT_TRUE(rules::menSettled(gm->match())) << queenFirst;
        EXPECT_EQ(toast(), "Game Completed...") << queenFirst;
        TearDown();
    }
}
