// The rewarded video: COMPLETED at once on the desktop; on a phone it must be loaded, watched to
// the end, and its caller hears once how it went; the revive of a lost level relies on it.
#include "tests/ads/AdsFixture.h"

#include "levels/ChallengeTopBar.h"

using namespace engine;
using namespace adstest;

TEST(RewardedOnTheDesktop, ARequestReportsCompletedAtOnce) {
    Platform::set(RuntimePlatform::Desktop);
    std::vector<AD_STATUS> heard;
    AdsController::Instance().rewardedAds.ShowAd([&](AD_STATUS s) { heard.push_back(s); });
    // No frame is run before this check, so the callback must have fired inside ShowAd itself.
    EXPECT_EQ(heard, std::vector<AD_STATUS>{AD_STATUS::COMPLETED});
    EXPECT_TRUE(AdsController::Instance().rewardedAds.CheckLoaded());
}

TEST_F(AdsFixture, OnAndroidWithNoVideoLoadedNothingIsReportedAndOneIsAskedFor2sLater) {
    as(RuntimePlatform::Android);
    // Set before the match starts, so that the loads made during its start fail as well.
    phone.setFailLoads(true);
    startMatch(testing_game::MatchSetup::of(GAME_MODE::PRACTICE));
    run(2.0);
    std::vector<AD_STATUS> heard;
    const int loads = phone.loadsAsked(AdFormat::Rewarded);
    ads().rewardedAds.ShowAd([&](AD_STATUS s) { heard.push_back(s); });
    EXPECT_FALSE(presenting(AdFormat::Rewarded));
    // 1.9 s and then 0.2 s more bracket the 2 s delay: no new request at 1.9, exactly one by 2.1.
    run(1.9);
    EXPECT_EQ(phone.loadsAsked(AdFormat::Rewarded), loads);
    run(0.2);
    EXPECT_EQ(phone.loadsAsked(AdFormat::Rewarded), loads + 1);
    run(2.0);
    EXPECT_TRUE(heard.empty());
}

// One listener serves three endings: watched long enough, closed early, and failed to open.
// Comparing the whole list, cleared between rounds, catches a second report as well as a wrong
// one.
TEST_F(AdsFixture, APhoneVideoReportsOnceHowItEnded) {
    as(RuntimePlatform::Android);
    startMatch(testing_game::MatchSetup::of(GAME_MODE::PRACTICE));
    run(2.0);
    std::vector<AD_STATUS> heard;
    auto listen = [&](AD_STATUS s) { heard.push_back(s); };

    ads().rewardedAds.ShowAd(listen);
    ASSERT_TRUE(presenting(AdFormat::Rewarded));
    run(5.2);
    EXPECT_TRUE(heard.empty()) << "the reward is heard of as the video closes";
    closeAd();
    frames(1);
    EXPECT_EQ(heard, std::vector<AD_STATUS>{AD_STATUS::COMPLETED});

    heard.clear();
    // Time for the next video to load; each showing needs a fresh one.
    run(2.0);
    ads().rewardedAds.ShowAd(listen);
    // 2 s of watching is too short for the reward, where 5.2 s was enough, so the close reports
    // CLOSED.
    run(2.0);
    closeAd();
    frames(1);
    EXPECT_EQ(heard, std::vector<AD_STATUS>{AD_STATUS::CLOSED});

    heard.clear();
    run(2.0);
    phone.setFailToOpen(true);
    ads().rewardedAds.ShowAd(listen);
    // Nothing is on screen to close here; the failure has to reach the listener by itself within
    // two frames.
    frames(2);
    EXPECT_EQ(heard, std::vector<AD_STATUS>{AD_STATUS::FALIED});
}

namespace {
struct PhoneRevive : AdsFixture {
    // Loses level 1 by hand. The platform and any load failure must be set before this call,
    // because the match start and the 2 s run are where a video gets its chance to load.
    void failLevel() {
        useLevels("0.0:3.6:0.0:1\n-1.0:3.6:1.0:1,1.0:3.6:1.0:0\n", "");
        startMatch(testing_game::MatchSetup::ofLevel(1));
        run(2.0);
        // A failed ASSERT in a helper leaves only the helper; the calling test still goes on.
        ASSERT_NE(view<ChallengeTopBar>("ChallengeTopBar"), nullptr);
        // The level's lives and the number on the bar are set separately, so both are brought to 0
        // before the game-over step.
        gm->arrangeForTests().level.lives = 0;
        view<ChallengeTopBar>("ChallengeTopBar")->setLives(0);
        gm->showGameOverChallenges();
    }
};
}  // namespace

TEST_F(PhoneRevive, WithNoVideoLoadedALostLevelGoesStraightToTheResults) {
    as(RuntimePlatform::Android);
    phone.setFailLoads(true);
    failLevel();
    // Checked before any frame runs: the offer is not shown even briefly.
    EXPECT_FALSE(object("LoseReviveBg")->activeSelf());
    frames(2);
    EXPECT_EQ(engine->activeScene()->name(), "SceneOver");
}

TEST_F(PhoneRevive, WithAVideoLoadedTheReviveIsOfferedAndPaysForAWatchedVideo) {
    as(RuntimePlatform::Android);
    failLevel();
    ASSERT_TRUE(object("LoseReviveBg")->activeSelf());
    // Lets the countdown get under way, so that the later check shows it was stopped and not
    // merely unstarted.
    run(1.0);
    gm->clickedRevive();
    ASSERT_TRUE(presenting(AdFormat::Rewarded));
    EXPECT_FALSE(gm->ending().isFailedTimerWorking) << "the countdown stops while the video plays";
    run(5.2);
    closeAd();
    frames(1);
    EXPECT_FALSE(object("LoseReviveBg")->activeSelf());
    EXPECT_EQ(view<ChallengeTopBar>("ChallengeTopBar")->livesText->text, "2");
    EXPECT_FALSE(gm->isGamePaused());
    // Long enough to show that the old countdown does not still end the level after the revive:
    // the scene stays Game2 instead of SceneOver.
    run(8.0);
    EXPECT_EQ(engine->activeScene()->name(), "Game2");
}

// Closing early gives no lives and does not restart the countdown, so the offer stays open for
// another try.
TEST_F(PhoneRevive, AVideoClosedEarlyKeepsTheOfferWithItsCountdownStopped) {
    as(RuntimePlatform::Android);
    failLevel();
    run(1.0);
    gm->clickedRevive();
    run(2.0);
    closeAd();
    frames(1);
    EXPECT_TRUE(object("LoseReviveBg")->activeSelf());
    EXPECT_FALSE(gm->ending().isFailedTimerWorking);
    EXPECT_EQ(view<ChallengeTopBar>("ChallengeTopBar")->livesText->text, "0");
    // Serves twice: it shows that no timeout ends the level, and it gives the next video time to
    // load.
    run(10.0);
    EXPECT_EQ(engine->activeScene()->name(), "Game2") << "the offer waits for the player";
    // The next video has loaded: a second try can pay.
    gm->clickedRevive();
    ASSERT_TRUE(presenting(AdFormat::Rewarded));
    run(5.2);
    closeAd();
    frames(1);
    // Lives go from 0 to 2 only now, so the abandoned first video added nothing.
    EXPECT_EQ(view<ChallengeTopBar>("ChallengeTopBar")->livesText->text, "2");
}
