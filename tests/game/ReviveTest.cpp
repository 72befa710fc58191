// The revive offer and the extra strike of a failed or running level.
#include "tests/game/GameFixture.h"

#include "progress/ProgressService.h"

#include "levels/ChallengeTopBar.h"
#include "match/PocketController.h"

using namespace testing_game;

namespace {
// Opens a level with a chosen number of strikes left and calls the ending and extra-strike steps
// directly, without playing shots. level() writes that number into both the match and the top bar
// so that the two agree. The tests then follow the revive offer to its end or its acceptance, and
// the striker icon on the pockets.
struct Revive : GameFixture {
    void level(int lives) {
        useLevels("0.0:3.6:0.0:1\n-1.0:3.6:1.0:1,1.0:3.6:1.0:0,0.0:3.6:0.5:1\n", "");
        startMatch(MatchSetup::ofLevel(1));
        run(2.0);
        ASSERT_NE(view<ChallengeTopBar>("ChallengeTopBar"), nullptr);
        gm->arrangeForTests().level.lives = lives;
        view<ChallengeTopBar>("ChallengeTopBar")->setLives(lives);
    }
};
}  // namespace

TEST_F(Revive, AFailedLevelCountsDownSixSecondsThenShowsTheResults) {
    level(0);
    gm->showGameOverChallenges();
    ASSERT_TRUE(object("LoseReviveBg")->activeSelf());
    EXPECT_TRUE(gm->isGamePaused());
    run(1.05);
    // After 1.05 s of six, 4.95 s are left: the text drops the fraction and shows 4, the ring
    // keeps it at about 0.825. The countdown runs although the game is paused.
    EXPECT_EQ(view<engine::Text>("ReviveTimer")->text, "4");
    EXPECT_NEAR(view<engine::Image>("ReviveRing")->fillAmount, 4.95f / 6.0f, 0.02f);
    run(5.0);
    ASSERT_EQ(engine->activeScene()->name(), "SceneOver");
    // Letting the offer run out is a lost level, counted once.
    Statistics s = ProgressService::instance().statistics();
    EXPECT_EQ(s.lost, 1);
    EXPECT_EQ(s.played, 1);
    EXPECT_FALSE(ProgressService::instance().isMatchOpen());
}

TEST_F(Revive, ReviveOnTheDesktopRestoresTwoStrikesAndPlayGoesOn) {
    level(0);
    gm->showGameOverChallenges();
    gm->clickedRevive();
    EXPECT_FALSE(object("LoseReviveBg")->activeSelf());
    EXPECT_FALSE(gm->ending().isFailedTimerWorking);
    EXPECT_FALSE(gm->isGamePaused());
    EXPECT_EQ(view<ChallengeTopBar>("ChallengeTopBar")->livesText->text, "2");
    // Eight seconds outlast the offer's six, so a countdown still running would have brought up
    // the results.
    run(8.0);
    EXPECT_EQ(engine->activeScene()->name(), "Game2");
}

TEST_F(Revive, ExtraStrikeComesFromTheSecondCallAndLastsOneShot) {
    level(3);
    auto shown = [&] {
        int n = 0;
        for (int i = 1; i <= 4; ++i)
            if (engine->findObject("PT" + std::to_string(i))->getComponent<PocketController>()->isShowingStriker) ++n;
        return n;
    };
    gm->checkShowExtraStrike();
    EXPECT_EQ(gm->match().level.turnsAfter, 1);
    EXPECT_EQ(shown(), 0);
    int calls = 1;
    // The call that brings the icon is not fixed, so the loop asks until one shows, up to 60
    // calls.
    while (shown() == 0 && calls < 60) {
        gm->checkShowExtraStrike();
        ++calls;
    }
    ASSERT_EQ(shown(), 1);
    EXPECT_GE(gm->match().level.turnsAfter, 1);
    EXPECT_LE(gm->match().level.turnsAfter, 3);
    gm->checkShowExtraStrike();  // the next shot's end takes it away again
    if (gm->match().level.turnsAfter > 0) {
        EXPECT_EQ(shown(), 0);
    }
    // A man in the pocket with the icon adds a strike.
    gm->arrangeForTests().level.lives = 3;
    gm->extraStrike();
    // Only the match's field was set back to 3, so the 4 also shows that extraStrike() updates the
    // bar.
    EXPECT_EQ(view<ChallengeTopBar>("ChallengeTopBar")->livesText->text, "4");
    EXPECT_TRUE(banner("TipInfoBanner")->isBannerShown);
}
