// When interstitials come in the match flow: every so many turns of a person, on phones only; the
// count runs on across matches and starts again only when an ad is actually shown.
#include "tests/ads/AdsFixture.h"

#include <filesystem>

using namespace engine;
using namespace adstest;

// The limit is compared with the count as a turn is handed out, before that turn is counted. At
// limit 0 a count of 0 already qualifies, so no turn goes by without an ad and the count never
// gets past 0.
TEST_F(AdsFixture, WithAdTurnsZeroEveryTurnOfAPersonShowsAnInterstitial) {
    as(RuntimePlatform::Android);
    startMatch(testing_game::MatchSetup::of(GAME_MODE::PRACTICE));
    app().ad_Turns = 0;
    run(2.0);  // the first interstitial has loaded
    for (int turn = 1; turn <= 3; ++turn) {
        nextTurn();
        ASSERT_TRUE(presenting(AdFormat::Interstitial)) << "turn " << turn;
        EXPECT_EQ(interstitialsShown(), turn);
        EXPECT_EQ(counter(), 0);
        closeAd();
        EXPECT_FALSE(presenting(AdFormat::Interstitial));
        // Skipping this wait would leave the next round with nothing to present, since a shown ad
        // cannot be shown again and its replacement needs about a second and a half to load.
        run(2.0);  // the next one loads after the close
    }
}

// Traced with the default limit of 7: the first match counts 1 to 4, the opening turn of the
// second makes 5, two more make 7. The turn after that finds the count at the limit, so it shows
// the ad and sets the count to 0 instead of making 8.
TEST_F(AdsFixture, TheTurnCountCarriesFromOneMatchToTheNext) {
    as(RuntimePlatform::Android);
    startMatch(testing_game::MatchSetup::of(GAME_MODE::PRACTICE));
    // Both switches must be off, or the start of the second match would present an interstitial of
    // its own and spoil the expected totals.
    app().ad_Start = "0";
    app().ad_End = "0";
    run(2.0);
    EXPECT_EQ(counter(), 1);  // the first turn
    for (int i = 0; i < 3; ++i) nextTurn();
    EXPECT_EQ(counter(), 4);
    EXPECT_EQ(interstitialsShown(), 0);

    newMatch();
    EXPECT_EQ(counter(), 5);
    nextTurn();
    nextTurn();
    EXPECT_EQ(counter(), 7);
    EXPECT_EQ(interstitialsShown(), 0);
    nextTurn();  // the fourth turn of the second match
    EXPECT_EQ(interstitialsShown(), 1);
    EXPECT_TRUE(presenting(AdFormat::Interstitial));
    EXPECT_EQ(counter(), 0);
}

TEST_F(AdsFixture, TheCountStartsAgainOnlyWhenAnAdIsShown) {
    as(RuntimePlatform::Android);
    // Set before the match starts, because the first load is asked for during startup and has to
    // fail too.
    phone.setFailLoads(true);
    startMatch(testing_game::MatchSetup::of(GAME_MODE::PRACTICE));
    app().ad_Turns = 2;
    run(2.0);
    nextTurn();
    EXPECT_EQ(counter(), 2);
    // At the limit with nothing loaded: asked for, not shown, the count stays.
    const int loads = phone.loadsAsked(AdFormat::Interstitial);
    nextTurn();
    EXPECT_EQ(counter(), 2);
    EXPECT_EQ(interstitialsShown(), 0);
    // A load that failed is asked for again when an ad is wanted, not never.
    EXPECT_EQ(phone.loadsAsked(AdFormat::Interstitial), loads + 1);
    phone.setFailLoads(false);
    nextTurn();  // asks again; this time the load comes through
    EXPECT_EQ(interstitialsShown(), 0);
    // A load that comes through does not present itself. The ad waits for the next turn, and as
    // the count has stayed at the limit of 2, that very turn shows it.
    run(2.0);
    nextTurn();
    EXPECT_EQ(interstitialsShown(), 1);
    EXPECT_EQ(counter(), 0);
}

TEST_F(AdsFixture, OnTheDesktopNoTurnCountsAndNoInterstitialShows) {
    as(RuntimePlatform::Desktop);
    startMatch(testing_game::MatchSetup::of(GAME_MODE::PRACTICE));
    // The most eager limit there is: on a phone it would bring an ad at each turn, so zeros below
    // can only come from the platform.
    app().ad_Turns = 0;
    run(2.0);
    for (int i = 0; i < 3; ++i) nextTurn();
    EXPECT_EQ(counter(), 0);
    EXPECT_EQ(interstitialsShown(), 0);
    // CheckLoaded answers true here although no interstitial ever appears, so a caller must not
    // read it as a promise that one will.
    EXPECT_TRUE(ads().fullAds.CheckLoaded());
}

TEST_F(AdsFixture, OnAnIPhoneTheTurnsCountButInterstitialsAreNotShown) {
    as(RuntimePlatform::IPhone);
    startMatch(testing_game::MatchSetup::of(GAME_MODE::PRACTICE));
    app().ad_Turns = 1;
    run(2.0);
    for (int i = 0; i < 3; ++i) nextTurn();
    // The first turn brings the count to the limit of 1. From then on each turn finds the limit
    // reached, shows nothing and leaves the count alone, so it neither grows nor resets.
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(interstitialsShown(), 0);
    EXPECT_TRUE(ads().rewardedAds.CheckLoaded()) << "rewarded videos do load on an iPhone";
}

TEST_F(AdsFixture, TheMatchStartAndEndSwitchesDefaultToOnAndTheTutorialHasNone) {
    as(RuntimePlatform::Android);
    startMatch(testing_game::MatchSetup::of(GAME_MODE::PRACTICE));
    EXPECT_EQ(app().ad_Start, "1");
    EXPECT_EQ(app().ad_End, "1");
    EXPECT_EQ(app().ad_Level, "1");
    EXPECT_EQ(app().ad_Turns, 7);
    EXPECT_EQ(app().ad_Turns_Online, 7);
    run(2.0);
    newMatch();
    EXPECT_EQ(interstitialsShown(), 1) << "the start of the second match";
    closeAd();
    // Another ad has to be ready before the tutorial check, otherwise a missing ad would explain
    // the result as well as the tutorial does. The same holds for the wait before the end switch
    // is turned off.
    run(2.0);
    LocalStorage::getInstance().isTutorialShowing = true;
    newMatch();
    EXPECT_EQ(interstitialsShown(), 1) << "none under the tutorial";
    // LocalStorage is a single shared instance, so the flag is put back by hand before the end of
    // the match is tried.
    LocalStorage::getInstance().isTutorialShowing = false;
    gm->checkAndShowEndAd();
    EXPECT_EQ(interstitialsShown(), 2);
    closeAd();
    run(2.0);
    app().ad_End = "0";
    gm->checkAndShowEndAd();
    EXPECT_EQ(interstitialsShown(), 2);
}

TEST_F(AdsFixture, TheGameStandsStillUnderAFullScreenAd) {
    as(RuntimePlatform::Android);
    startMatch(testing_game::MatchSetup::of(GAME_MODE::CPU));
    app().ad_Turns = 0;
    run(2.0);
    nextTurn();
    nextTurn();
    ASSERT_TRUE(presenting(AdFormat::Interstitial));
    EXPECT_EQ(Time::timeScale, 0.0f);
    // Read once the ad is up and time is frozen. With a time scale of 0 each frame adds nothing,
    // which is why an exact comparison of doubles holds after 40 seconds of frames.
    const double gameTime = Time::time;
    run(40.0);  // longer than a turn's clock
    EXPECT_EQ(Time::time, gameTime);
    closeAd();
    EXPECT_EQ(Time::timeScale, 1.0f);
    run(0.5);
    EXPECT_GT(Time::time, gameTime);
}

// The two switches keep whatever text is fetched as long as it is not empty, so "no" is stored as
// it stands. The two turn counts need a whole number: " 0 " is read as 0 despite its spaces, while
// "three" and "2.5" leave the default 7.
TEST(RemoteSwitches, FetchedValuesReplaceTheDefaultsOnlyWhenTheyAreUsable) {
    struct Case {
        std::map<std::string, std::string> fetched;
        std::string start, end;
        int turns, online;
    };
    const Case cases[] = {
        {{}, "1", "1", 7, 7},
        {{{"s1", "0"}}, "0", "1", 7, 7},
        {{{"s1", ""}, {"e1", ""}, {"cf1", ""}}, "1", "1", 7, 7},
        {{{"cf1", "3"}, {"ocf1", "12"}}, "1", "1", 3, 12},
        {{{"cf1", "three"}, {"ocf1", "2.5"}}, "1", "1", 7, 7},
        {{{"e1", "no"}, {"cf1", " 0 "}}, "1", "no", 0, 7},
    };
    for (const Case& c : cases) {
        // A new controller for each case, so that values fetched in one row cannot pass for
        // defaults in the next.
        AppController app;
        app.hooGyaaaa([&](const std::string& key) {
            auto it = c.fetched.find(key);
            // A key that was not fetched is answered with an empty string, so an absent value and
            // an empty one take the same path and both keep the default.
            return it == c.fetched.end() ? std::string() : it->second;
        });
        EXPECT_EQ(app.ad_Start, c.start);
        EXPECT_EQ(app.ad_End, c.end);
        EXPECT_EQ(app.ad_Turns, c.turns);
        EXPECT_EQ(app.ad_Turns_Online, c.online);
    }
}

TEST_F(AdsFixture, WithTheShippedSwitchesAMatchStartShowsNoInterstitialAndTheyComeMinutesApart) {
    as(RuntimePlatform::Android);
    startMatch(testing_game::MatchSetup::of(GAME_MODE::PRACTICE));
    run(2.0);  // the first interstitial has loaded
    // The defaults before any configuration: one at every match start.
    newMatch();
    ASSERT_EQ(interstitialsShown(), 1);
    closeAd();
    run(2.0);

    app().services.configFiles = {(std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "resources" /
                                   "remote-config.json").string()};
    app().fetchRemoteConfig();
    ASSERT_EQ(app().ad_Start, "0");
    newMatch();
    EXPECT_EQ(interstitialsShown(), 1);
    EXPECT_FALSE(presenting(AdFormat::Interstitial));

    // A match end inside the least gap shows none; once it has passed, one.
    app().ad_Gap = 5;
    run(3.5);  // over five seconds since the last one
    ads().matchEndAd();
    EXPECT_EQ(interstitialsShown(), 2);
    closeAd();
    run(2.0);
    ads().matchEndAd();
    EXPECT_EQ(interstitialsShown(), 2);
    run(3.5);
    ads().matchEndAd();
    EXPECT_EQ(interstitialsShown(), 3);
}
