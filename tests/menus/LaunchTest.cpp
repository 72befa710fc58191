// Match launchers of the home menu: what each one writes into the match settings.
#include "MenuTestSupport.h"

using namespace engine;
using namespace menutest;

namespace {

struct LauncherCase {
    const char* name;
    // A pointer to member, called on the live UI_Manager inside the test, so the table can be
    // built before any engine exists.
    void (UI_Manager::*launch)();
    GAME_MODE mode;
};

// MenuFixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class Launchers : public MenuFixture, public ::testing::WithParamInterface<LauncherCase> {};

}  // namespace

TEST_P(Launchers, WriteTheirModeOnAResetAndLeaveVariantOnlineAndRoomAlone) {
    const LauncherCase& c = GetParam();
    startHome();
    // Left over from an earlier choice and an earlier match.
    ls().isFreeStyle = false;
    ls().isOnlineMatch = true;
    ls().roomSelected = OnlineRoomInfo{2, 500, 900, 0};
    ls().selectedLevel = 7;
    // None of the launchers under test uses CHALLENGE, and level 7 is not -1, so one that failed
    // to write either setting would be caught.
    ls().game_Mode = GAME_MODE::CHALLENGE;
    hub()->showSettingsView();

    (ui()->*c.launch)();
    // Nothing ticks between the launch and the run below, so these checks see what the launcher
    // leaves at once, with the loading cover still up.
    EXPECT_EQ(ls().game_Mode, c.mode);
    EXPECT_EQ(ls().selectedLevel, -1);
    EXPECT_FALSE(ls().isFreeStyle);
    EXPECT_TRUE(ls().isOnlineMatch);
    ASSERT_TRUE(ls().roomSelected.has_value());
    EXPECT_EQ(ls().roomSelected->roomCost, 500);
    // The open view closed, the menu went away, the loading cover came up, the music stopped.
    EXPECT_EQ(hub()->screen_type, SCREEN_TYPE::HOME);
    EXPECT_FALSE(shown("SettingsView"));
    EXPECT_FALSE(shown("MainCanvas"));
    EXPECT_FALSE(shown("TopBar"));
    EXPECT_TRUE(shown("LoadingPopup"));
    EXPECT_EQ(ui()->game_state, GAME_STATE::PLAYING);
    EXPECT_FALSE(ui()->audioSource->isPlaying());

    run(0.1f);
    EXPECT_EQ(sceneName(), "Game2");
    EXPECT_EQ(seen.starts, 1);
    EXPECT_EQ(seen.mode, c.mode);
    // The match lifts the loading cover: the menu's and its own.
    EXPECT_FALSE(shown("LoadingPopup"));
    EXPECT_FALSE(shown("LoadingCover"));
}

// The lambda turns name into the last part of the test's name, so names must be unique and free of
// spaces. QuickMatch and Local share the LOCAL mode and differ here by name alone.
INSTANTIATE_TEST_SUITE_P(EveryLauncher, Launchers,
                         ::testing::Values(LauncherCase{"QuickMatch", &UI_Manager::startQuickMatch, GAME_MODE::LOCAL},
                                           LauncherCase{"Practice", &UI_Manager::startPracticeMatch, GAME_MODE::PRACTICE},
                                           LauncherCase{"Computer", &UI_Manager::startAiMatch, GAME_MODE::CPU},
                                           LauncherCase{"Local", &UI_Manager::startLocalMultiplayer, GAME_MODE::LOCAL}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuFixture, BlackAndWhiteThenPracticeGivesABlackAndWhitePracticeMatch) {
    startHome();
    tap("Black & White");
    tap("Practice");
    run(0.2f);
    ASSERT_EQ(seen.starts, 1);
    EXPECT_EQ(seen.mode, GAME_MODE::PRACTICE);
    // seen.freeStyle begins as true, so this cannot pass unless a match has written it.
    EXPECT_FALSE(seen.freeStyle);

    // Home again: the variant stays until it is chosen anew.
    UI_Manager::showHomeScreen();
    run(1.0f);
    tap("Play vs Computer");
    run(1.0f);
    tap("Play");
    run(0.2f);
    EXPECT_EQ(seen.starts, 2);
    EXPECT_EQ(seen.mode, GAME_MODE::CPU);
    EXPECT_FALSE(seen.freeStyle);
    EXPECT_EQ(seen.guestName, "CPU");
}

TEST_F(MenuFixture, EmptyLocalNamesBecomePlayer1AndPlayer2AndTypedOnesAreUsedForTheMatchOnly) {
    startHome();
    // Read after the start, so it is the name the menu itself works with; the rest of the test
    // measures against it.
    const std::string stored = Prefs::getString("PlayerName", "-");
    tap("Local Match");
    run(1.0f);
    EXPECT_EQ(hub()->screen_type, SCREEN_TYPE::LOCAL);
    // The first field starts with the player's name, the second is empty.
    EXPECT_EQ(ui()->input_p1->text(), stored);
    EXPECT_EQ(ui()->input_p2->text(), "");
    // The field comes prefilled, so it has to be emptied for the "Player 1" fallback to be
    // reached.
    ui()->input_p1->setText("");
    tap("Play");
    run(0.2f);
    ASSERT_EQ(seen.starts, 1);
    EXPECT_EQ(seen.mode, GAME_MODE::LOCAL);
    EXPECT_EQ(seen.playerName, "Player 1");
    EXPECT_EQ(seen.guestName, "Player 2");
    // The fallback names are also written back into the fields, yet not into the stored name.
    EXPECT_EQ(ui()->input_p1->text(), "Player 1");
    EXPECT_EQ(ui()->input_p2->text(), "Player 2");
    EXPECT_EQ(Prefs::getString("PlayerName", "-"), stored);

    UI_Manager::showHomeScreen();
    run(1.0f);
    tap("Local Match");
    run(1.0f);
    ui()->input_p1->setText("Ann");
    ui()->input_p2->setText("Bob");
    tap("Play");
    run(0.2f);
    // The match asks matchPlayerName(), which gives "Ann" here while playerData.playerName still
    // holds the stored name.
    EXPECT_EQ(seen.playerName, "Ann");
    EXPECT_EQ(seen.guestName, "Bob");
    // The player stays who they are, in the record and on the menus.
    EXPECT_EQ(hub()->playerData.playerName, stored);
    EXPECT_EQ(Prefs::getString("PlayerName", "-"), stored);

    // The next launch of another kind forgets the typed name.
    UI_Manager::showHomeScreen();
    run(1.0f);
    ui()->startAiMatch();
    run(0.2f);
    EXPECT_EQ(seen.playerName, stored);
}

TEST_F(MenuFixture, ALaunchDuringAMatchOnlyWritesTheSettings) {
    startHome();
    ui()->startAiMatch();
    run(0.2f);
    ASSERT_EQ(sceneName(), "Game2");
    // The object stands for the running match: a reload would build another GameManager. The
    // starts count below backs this up, should a new object get the old address.
    GameObject* match = find("GameManager");
    ui()->startPracticeMatch();
    run(0.2f);
    EXPECT_EQ(ls().game_Mode, GAME_MODE::PRACTICE);
    EXPECT_EQ(find("GameManager"), match);  // not reloaded
    EXPECT_EQ(seen.starts, 1);
}

TEST_F(MenuFixture, TheMenuAndItsHubOutliveTheMatchAndItsSecondHub) {
    startHome();
    DataManager* hubBefore = hub();
    GameObject* canvas = find("MainCanvas");
    ui()->startPracticeMatch();
    run(0.2f);
    ASSERT_EQ(sceneName(), "Game2");
    // The match's own hub removed itself; the menu's stayed and keeps its views.
    EXPECT_EQ(hub(), hubBefore);
    // Counted over all objects, because Game2 creates a DataManager of its own and a lookup by
    // name would not reveal a second one.
    int hubs = 0;
    for (GameObject* g : engine->allObjects())
        if (g->getComponent<DataManager>()) ++hubs;
    EXPECT_EQ(hubs, 1);
    EXPECT_NE(hub()->global_Topbar, nullptr);
    // The menu's own reference is checked too: it must not have moved to the match's short-lived
    // hub.
    EXPECT_EQ(GameObject::find("UI_Manager")->getComponent<UI_Manager>()->dataManager, hubBefore);

    UI_Manager::showHomeScreen();
    run(0.2f);
    EXPECT_EQ(sceneName(), "Home2");
    // Coming home loads Home2 a second time; the canvas must be the one from before, with no copy
    // beside it.
    EXPECT_EQ(find("MainCanvas"), canvas);
    int canvases = 0;
    for (GameObject* g : engine->allObjects())
        if (g->name() == "MainCanvas") ++canvases;
    EXPECT_EQ(canvases, 1);
    EXPECT_EQ(ui()->game_state, GAME_STATE::HOME);
    EXPECT_TRUE(shown("TopBar"));
}

TEST_F(MenuFixture, AMatchStartedDirectlyKeepsItsHubAndTheMenuJoinsItLater) {
    // startHome is not used here, so the tutorial is marked done by hand to keep it off the menu
    // later.
    Prefs::setString("tutorialShown", "1");
    start("Game2");
    run(0.2f);
    DataManager* matchHub = hub();
    ASSERT_NE(matchHub, nullptr);
    // Game2 brings a hub but no UI_Manager, so the hub has to load the player's name without the
    // menu's help.
    EXPECT_EQ(ui(), nullptr);
    EXPECT_FALSE(matchHub->playerData.playerName.empty());

    UI_Manager::showHomeScreen();
    run(1.0f);
    EXPECT_EQ(sceneName(), "Home2");
    // The order is reversed here: the match's hub came first, so it is the one that stays, and the
    // menu has to attach its top bar to it.
    EXPECT_EQ(hub(), matchHub);
    ASSERT_NE(ui(), nullptr);
    EXPECT_EQ(ui()->dataManager, matchHub);
    ASSERT_NE(matchHub->global_Topbar, nullptr);
    EXPECT_EQ(matchHub->global_Topbar->txt_Name->text, matchHub->playerData.playerName);
    EXPECT_TRUE(shown("MainMenu"));
}

TEST_F(MenuFixture, InternationalIsTheThirdVariantAndAnotherChoiceLeavesIt) {
    startHome();
    tap("International");
    tap("Play vs Computer");
    run(1.0f);
    tap("Play");
    run(0.2f);
    ASSERT_EQ(seen.starts, 1);
    EXPECT_EQ(seen.mode, GAME_MODE::CPU);
    // Two flags carry three variants. International and black and white both have freeStyle false,
    // and only the international flag tells them apart, so both are checked after each choice.
    EXPECT_FALSE(seen.freeStyle);
    EXPECT_TRUE(seen.international);

    UI_Manager::showHomeScreen();
    run(1.0f);
    tap("Black & White");
    tap("Practice");
    run(0.2f);
    EXPECT_EQ(seen.starts, 2);
    EXPECT_FALSE(seen.freeStyle);
    EXPECT_FALSE(seen.international);
}
