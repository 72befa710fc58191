// The home menu as a player meets it: the tutorial at the first start, views, keys, the exit.
#include "MenuTestSupport.h"

#include "menus/popups/ExitManager.h"
#include "menus/popups/TutorialManager.h"
#include "progress/Constants.h"

using namespace engine;
using namespace menutest;

// Drives the real home menu through taps, keys and clock ticks on a headless engine, then checks
// which objects are shown, what the preferences hold and what reached the platform services. Tests
// that call start("Home2") on an empty store meet the tutorial; startHome marks it done first and
// so goes past it. Time moves only in the ticks made by start, run, tap and key, so the waits
// between steps are part of what is tested.
TEST_F(MenuFixture, TheFirstStartTeachesThroughAPracticeMatchAndMarksTheTutorialDone) {
    start("Home2");
    // 24 frames here and 18 more below: the welcome page has to appear between about 0.4 and 0.7
    // seconds after the start.
    run(0.4f);
    EXPECT_FALSE(shown("StartPage"));
    run(0.3f);
    ASSERT_TRUE(shown("StartPage"));
    EXPECT_TRUE(ls().isFirstGame);
    EXPECT_TRUE(ls().isTutorialShowing);
    run(0.5f);
    tap("Start");
    EXPECT_TRUE(shown("Page1"));
    tap("Next");
    EXPECT_TRUE(shown("Page2"));
    tap("Play");
    run(0.2f);
    EXPECT_EQ(sceneName(), "Game2");
    EXPECT_EQ(seen.mode, GAME_MODE::PRACTICE);

    // The match shows page 3 at its first turn; the striker then moves the pages on.
    TutorialManager* t = hub()->tutorialManager;
    t->showPage3();
    EXPECT_TRUE(shown("Page3"));
    t->sliderMoved();
    EXPECT_FALSE(shown("Page3"));
    EXPECT_TRUE(shown("Page4"));
    // The default lets a key that was never written read as "0"; the flag may turn to "1" only
    // with the shot that ends the last page.
    EXPECT_EQ(Prefs::getString("tutorialShown", "0"), "0");
    t->shotPlayed();
    EXPECT_FALSE(shown("Tutorial"));
    EXPECT_EQ(Prefs::getString("tutorialShown", "0"), "1");
    EXPECT_FALSE(ls().isTutorialShowing);
}

TEST_F(MenuFixture, ASkippedTutorialStaysClosedAtTheNextStartAndTheUpdateCheckRunsInstead) {
    start("Home2");
    run(1.0f);
    tap("Skip");
    EXPECT_EQ(Prefs::getString("tutorialShown", "0"), "1");
    run(0.5f);
    EXPECT_FALSE(shown("Tutorial"));

    // The store outlives the restart, so the skip is remembered. LocalStorage is reset by it, so
    // the offered version has to be written after this call and before the start.
    restartGame();
    ls().versionAvailable = "9.9.9";
    ls().versionDesc = "A better board";
    start("Home2");
    // The popup is bracketed: still absent after 84 frames, there after 18 more, at about 1.7
    // seconds.
    run(1.4f);
    EXPECT_FALSE(shown("UpdatePopup")) << "the update check waits a second after the tutorial check";
    run(0.3f);
    EXPECT_FALSE(shown("StartPage"));
    EXPECT_FALSE(ls().isFirstGame);
    ASSERT_TRUE(shown("UpdatePopup"));
    EXPECT_TRUE(shown(hub()->global_Topbar->downloadUpdate));
}

TEST_F(MenuFixture, TheUpdateButtonStaysAwayWhenTheAppIsCurrent) {
    // Equal versions are the edge of the comparison: the same number must count as no update.
    ls().versionAvailable = OsServices::appVersion();
    startHome();
    run(1.0f);
    EXPECT_FALSE(shown("UpdatePopup"));
    EXPECT_FALSE(shown(hub()->global_Topbar->downloadUpdate));
}

TEST_F(MenuFixture, ViewsSwitchTheTopBarAndBackReturnsHome) {
    startHome();
    EXPECT_TRUE(hub()->global_Topbar->isHomeForm());
    struct Case {
        const char* button;
        const char* title;
        SCREEN_TYPE type;
        const char* view;
    } cases[] = {{"Play vs Computer", "CPU", SCREEN_TYPE::CPU, "CpuView"},
                 {"Local Match", "Local", SCREEN_TYPE::LOCAL, "LocalView"},
                 {"Settings", "Settings", SCREEN_TYPE::SETTING, "SettingsView"},
                 {"Profile", "Profile", SCREEN_TYPE::PROFILE, "ProfileView"}};
    // Each round has to end on home, because the next one expects prevScreen_type to be HOME
    // again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        tap(c.button);
        run(0.6f);
        EXPECT_EQ(hub()->screen_type, c.type);
        EXPECT_EQ(hub()->prevScreen_type, SCREEN_TYPE::HOME);
        EXPECT_FALSE(hub()->global_Topbar->isHomeForm());
        EXPECT_EQ(hub()->global_Topbar->noHomeText->text, c.title);
        EXPECT_TRUE(shown(c.view));
        // The view has slid into place.
        EXPECT_NEAR(find(c.view)->transform()->position().x, float(engine->screenWidth() / 2), 0.5f);
        // Back by the top bar's button, or by the key.
        if (c.type == SCREEN_TYPE::CPU)
            tapAt(find("BackButton"));
        else
            key("escape");
        // No run comes before these checks: going back has to take effect within the two frames
        // tapAt ticks, or the single one of key.
        EXPECT_EQ(hub()->screen_type, SCREEN_TYPE::HOME);
        EXPECT_TRUE(hub()->global_Topbar->isHomeForm());
        EXPECT_FALSE(shown(c.view));
        // Escape inside a view is used up by going back; the same press must not also raise the
        // exit question.
        EXPECT_FALSE(shown("ExitPopup"));
    }
}

// The question is turned down twice, by the key and by "Stay", before it is accepted. It must be
// closed after each refusal, since escape closes an open question and opens one only when none is
// up.
TEST_F(MenuFixture, EscapeOnHomeAsksBeforeQuittingAndEnterQuitsOnce) {
    startHome();
    key("escape");
    run(0.5f);
    ASSERT_TRUE(shown("ExitPopup"));
    key("escape");
    run(0.5f);
    EXPECT_FALSE(shown("ExitPopup"));
    EXPECT_FALSE(engine->quitRequested());
    tap("Home");  // the tab bar's home button is no way out
    EXPECT_FALSE(shown("ExitPopup"));
    key("escape");
    run(0.5f);
    tap("Stay");
    run(0.5f);
    EXPECT_FALSE(shown("ExitPopup"));
    key("escape");
    run(0.5f);
    key("return");
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_TRUE(ui()->exitManager->isQuit);
}

TEST_F(MenuFixture, KeysWhileTypingANameOnlyEndTheTyping) {
    startHome();
    tap("Local Match");
    run(0.6f);
    tapAt(ui()->input_p2->gameObject());
    ASSERT_TRUE(ui()->input_p2->isFocused());
    // The event names no field, so the text lands in input_p2 only through its focus, which is why
    // the focus is asserted first.
    engine->handleEvent(InputEvent{InputEvent::Kind::TextInput, 0, 0, 0, "Mo", 0, 0});
    // The first escape goes to the field: it drops the focus but keeps "Mo" and the local view.
    // Only the second one reaches the menu and goes home.
    key("escape");
    EXPECT_FALSE(ui()->input_p2->isFocused());
    EXPECT_EQ(ui()->input_p2->text(), "Mo");
    EXPECT_EQ(hub()->screen_type, SCREEN_TYPE::LOCAL);
    key("escape");
    EXPECT_EQ(hub()->screen_type, SCREEN_TYPE::HOME);
}

TEST_F(MenuFixture, ThePrivacyButtonOpensThePolicyAddress) {
    // The address is shared by the whole process and outlives the fixture, so the value is kept
    // here for putting back.
    const std::string kept = Constants::PRIVACY_URL;
    Constants::PRIVACY_URL = "https://tivolan.example/privacy";
    startHome();
    tap("Settings");
    run(0.6f);
    tap("Privacy");
    // The recorder belongs to the fixture and starts empty, so a size of one means one tap opened
    // one address. The assert also guards the index below.
    ASSERT_EQ(os.opened.size(), 1u);
    EXPECT_EQ(os.opened[0], "https://tivolan.example/privacy");
    Constants::PRIVACY_URL = kept;
}

TEST_F(MenuFixture, TheRateButtonOpensTheStoreLink) {
    const std::string kept = Constants::DEFAULT_URL;
    Constants::DEFAULT_URL = "https://store.example/tivolan";
    startHome();
    tap("Settings");
    run(0.6f);
    tap("Rate us");
    ASSERT_EQ(os.opened.size(), 1u);
    EXPECT_EQ(os.opened[0], "https://store.example/tivolan");
    Constants::DEFAULT_URL = kept;
}

TEST_F(MenuFixture, TheTopBarShowsThePlayerAndTheBalance) {
    // The store is filled before the start so that the menu comes up with these values; the avatar
    // "6" turns into the sprite "avatars/6".
    Prefs::setFloat("PlayerCoin", 1234.0f);
    Prefs::setString("PlayerName", "Meera");
    Prefs::setString("PlayerAvatar", "6");
    startHome();
    Global_Topbar* tb = hub()->global_Topbar;
    EXPECT_EQ(tb->txt_Name->text, "Meera");
    EXPECT_EQ(tb->txt_CoinValue->text, "1,234");
    EXPECT_EQ(tb->txt_levelOn->text, "1");  // a fresh player starts at level 1
    EXPECT_EQ(tb->avatarProfile->sprite, "avatars/6");
    // 1,234 and 16 make 1,250; six frames are allowed for the top bar to follow the balance.
    hub()->playerData.GainCoin(16);
    run(0.1f);
    EXPECT_EQ(tb->txt_CoinValue->text, "1,250");
}

TEST_F(MenuFixture, HowToPlayOpensThePagesNotTheWelcomeAndTheyCloseByDoneOrBack) {
    startHome();
    tap("How to Play");
    run(0.4f);
    EXPECT_TRUE(shown("HowToPages"));
    EXPECT_TRUE(shown("AimPage"));
    EXPECT_FALSE(shown("StartPage"));
    EXPECT_FALSE(ls().isTutorialShowing);  // reading the pages starts no tutorial
    EXPECT_FALSE(shown("BackPageButton"));
    // Forward through every page to "Done", one back on the way.
    tap("Next");
    EXPECT_TRUE(shown("PowerPage"));
    tap("Back");
    EXPECT_TRUE(shown("AimPage"));
    // Counting from the aim page again, four taps on "Next" reach the foul page, the last one,
    // where the button reads "Done" instead.
    for (const char* page : {"PowerPage", "MenPage", "QueenPage", "FoulPage"}) {
        tap("Next");
        EXPECT_TRUE(shown(page)) << page;
    }
    EXPECT_TRUE(control("Done"));
    tap("Done");
    run(0.5f);
    EXPECT_FALSE(shown("HowToPages"));
    EXPECT_EQ(sceneName(), "Home2");
    // The back key closes them and asks nothing more.
    tap("How to Play");
    run(0.4f);
    key("escape");
    run(0.5f);
    EXPECT_FALSE(shown("HowToPages"));
    EXPECT_FALSE(shown("ExitPopup"));
    // startHome wrote this "1"; reading the pages and closing them by either way must leave it so.
    EXPECT_EQ(Prefs::getString("tutorialShown", "0"), "1");
}

// The player leaves at page 3, so shotPlayed never runs; the flag has to be written by the leaving
// itself, or the tutorial would return at the next start.
TEST_F(MenuFixture, AFirstMatchLeftBeforeItsLastTipEndsTheTutorialForGood) {
    start("Home2");
    run(1.0f);
    tap("Start");
    tap("Next");
    tap("Play");
    run(0.2f);
    ASSERT_EQ(sceneName(), "Game2");
    hub()->tutorialManager->showPage3();
    // Leaving the match for home.
    UI_Manager::showHomeScreen();
    run(0.5f);
    EXPECT_FALSE(shown("Page3"));
    EXPECT_FALSE(shown("Tutorial"));
    EXPECT_FALSE(ls().isTutorialShowing);
    EXPECT_EQ(Prefs::getString("tutorialShown", "0"), "1");
    // ... and the next start offers nothing.
    restartGame();
    start("Home2");
    // Well past the 0.7 seconds by which a first start shows the page, so its absence is not a
    // matter of looking too early.
    run(1.5f);
    EXPECT_FALSE(shown("StartPage"));
}
