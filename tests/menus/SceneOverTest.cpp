// The results scene after an offline match.
#include "MenuTestSupport.h"

#include "menus/home/SceneOverController.h"
#include "progress/MatchSummary.h"

using namespace engine;
using namespace menutest;

namespace {

// Brings up the results scene for a chosen outcome and checks its panels, names, sounds, stars,
// tallies and balance. Most tests go through finish(), which starts a match, writes the outcome
// into the shared match state and then calls the same static entry point for the game-over screen;
// the scene reads that state as it comes up, so the outcome has to be complete before the call.
// Many checks then run simulated time, because the stars, the reward and the balance are animated.
// The controller returned belongs to the scene, so each test fetches its own.
class Results : public MenuFixture {
protected:
    // A match ends and the results scene comes up the way the match end brings it.
    SceneOverController* finish(GAME_MODE mode, TURN winner, int reward = -1, int level = -1, int stars = -1,
                                std::optional<MatchSummary> summary = std::nullopt) {
        startHome();
        // Known names, set after the home start so that nothing loaded there can replace them.
        hub()->playerData.playerName = "Asha";
        hub()->playerData.guestName = "Ravi";
        ui()->startQuickMatch();
        run(0.2f);
        // In this order the outcome is written over whatever the match start left behind. A value
        // of -1 stands for no reward, level or stars.
        ls().setGameoverParams(mode, winner, 0, 0, 0, reward, level, stars);
        // A won level opens the next one, so winning level 4 gives 5. This has to follow
        // setGameoverParams(), as the field belongs to the game info of the result just set.
        if (mode == GAME_MODE::CHALLENGE && winner == TURN::PLAYER_1) ls().lastGameInfo->nextLevel = level + 1;
        // Assigned even when empty, so a summary from an earlier match cannot reach this result.
        ls().lastMatchSummary = summary;
        // Cleared just before the scene comes up, so plays() does not count sounds from the menu
        // or the match.
        engine->soundLog().clear();
        UI_Manager::showGameOverScreen();
        run(0.1f);
        EXPECT_EQ(sceneName(), "SceneOver");
        GameObject* g = find("SceneOverCanvas");
        // Null when the canvas is missing, which is why callers assert on the result before using
        // it. By now 0.1 s of the scene has already run.
        return g ? g->getComponent<SceneOverController>() : nullptr;
    }
    // Counts the log entries for one clip. looping receives the flag of the last matching entry
    // and is left untouched when there is none, so the caller must give it a starting value.
    int plays(const std::string& clip, bool* looping = nullptr) const {
        int n = 0;
        for (const SoundRecord& r : engine->soundLog())
            if (r.clip == clip) {
                ++n;
                if (looping) *looping = r.loop;
            }
        return n;
    }
};

}  // namespace

TEST_F(Results, PanelsNamesAndSoundsByModeAndWinner) {
    // Either winner of a local match gets the won panel, while a win by the computer gets the lost
    // panel. The names follow winner and loser, not the visible panel: in "computer lost" the won
    // name is Ravi although the lost panel is up. Practice leaves both names blank and plays
    // neither sound.
    struct Case {
        const char* what;
        GAME_MODE mode;
        TURN winner;
        bool wonPanel, lostPanel;
        const char* wonName;
        const char* lostName;
        int winMusic, rain;
    } cases[] = {
        {"local won by player 2", GAME_MODE::LOCAL, TURN::PLAYER_2, true, false, "Ravi", "Asha", 1, 0},
        {"local won by player 1", GAME_MODE::LOCAL, TURN::PLAYER_1, true, false, "Asha", "Ravi", 1, 0},
        {"computer beaten", GAME_MODE::CPU, TURN::PLAYER_1, true, false, "Asha", "Ravi", 1, 0},
        {"computer lost", GAME_MODE::CPU, TURN::PLAYER_2, false, true, "Ravi", "Asha", 0, 1},
        {"practice", GAME_MODE::PRACTICE, TURN::PLAYER_1, false, false, "", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two scene sounds play whatever the sound setting says.
        Prefs::setString("settings_sfx", "0");
        // The sound flag is stored before this call, so it is already off when the home scene
        // starts.
        SceneOverController* over = finish(c.mode, c.winner);
        ASSERT_NE(over, nullptr);
        run(0.5f);
        EXPECT_EQ(shown(over->playerWonPanel), c.wonPanel);
        EXPECT_EQ(shown(over->playerLostPanel), c.lostPanel);
        EXPECT_EQ(over->wonPanelName->text, c.wonName);
        EXPECT_EQ(over->lostPanelName->text, c.lostName);
        EXPECT_EQ(shown(over->event01Win), c.wonPanel);
        EXPECT_EQ(shown(over->event02Lose), c.lostPanel);
        EXPECT_EQ(plays("Sounds/sfx_WinMusic"), c.winMusic);
        bool looping = false;
        EXPECT_EQ(plays("Sounds/sfx_loseRain", &looping), c.rain);
        if (c.rain) {
            EXPECT_TRUE(looping);
            EXPECT_TRUE(over->audioSource->isPlaying());
        }
        // The top bar offers the way home; the loading cover is gone.
        EXPECT_FALSE(shown("LoadingPopup"));
        EXPECT_TRUE(shown("TopBar"));
        EXPECT_EQ(hub()->screen_type, SCREEN_TYPE::GAMEOVER);
        EXPECT_EQ(hub()->global_Topbar->noHomeText->text, "Results");
        // The next case goes through the home start again, so it begins from a restarted game and
        // fetches a new controller.
        restartGame();
    }
}

TEST_F(Results, ALevelWonWithTwoStarsPopsTwoStarsAndOnlyShowsTheReward) {
    SceneOverController* over = finish(GAME_MODE::CHALLENGE, TURN::PLAYER_1, 150, 4, 2);
    ASSERT_NE(over, nullptr);
    // The reward was paid with the level's result in the game scene; the results only show it.
    EXPECT_FLOAT_EQ(Prefs::getFloat("PlayerCoin", 2000), 2000.0f);
    EXPECT_EQ(over->coinsValue->text, "150");
    EXPECT_EQ(over->levelValue->text, "4");
    // Long enough for both stars and the reward to finish popping. The scales of exactly 1 checked
    // below show that the animations have ended, not merely begun.
    run(3.0f);
    EXPECT_TRUE(shown(over->levelWin));
    EXPECT_TRUE(shown(over->star1Main));
    EXPECT_TRUE(shown(over->star2Main));
    // The third star must be neither shown nor heard, and the crown stays away with it.
    EXPECT_FALSE(shown(over->star3Main));
    EXPECT_FALSE(shown(over->crownImage));
    EXPECT_TRUE(shown(over->nextLevelBtn));
    EXPECT_TRUE(shown(over->valueHolder));
    EXPECT_FLOAT_EQ(over->star2Main->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(over->valueHolder->transform()->localScale().x, 1.0f);
    EXPECT_EQ(plays("Sounds/sfx_starEarned1"), 1);
    EXPECT_EQ(plays("Sounds/sfx_starEarned2"), 1);
    EXPECT_EQ(plays("Sounds/sfx_starEarned3"), 0);
    EXPECT_EQ(plays("Sounds/sfx_WinMusic"), 1);
    // Checked again after the animations: paying the reward a second time would leave 2150 here.
    EXPECT_FLOAT_EQ(Prefs::getFloat("PlayerCoin", 2000), 2000.0f);
}

TEST_F(Results, ALevelWonWithThreeStarsWearsTheCrown) {
    SceneOverController* over = finish(GAME_MODE::CHALLENGE, TURN::PLAYER_1, 50, 9, 3);
    ASSERT_NE(over, nullptr);
    // The sequence is under way: nothing has popped yet.
    run(0.5f);
    EXPECT_FALSE(shown(over->star1Main));
    // With the 0.1 s inside finish(), this makes 3.1 s since the scene was called up.
    run(2.5f);
    EXPECT_TRUE(shown(over->star3Main));
    EXPECT_TRUE(shown(over->crownImage));
}

TEST_F(Results, AFailedLevelNamesTheLevelAndTheHomeButtonLeads) {
    // A winner of NONE in a challenge is a failed level. finish() then leaves the next level
    // alone, since player 1 did not win.
    SceneOverController* over = finish(GAME_MODE::CHALLENGE, TURN::NONE, -1, 7, 0);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->levelFailedValue->text, "Level 7");
    EXPECT_TRUE(shown(over->levelLose));
    EXPECT_TRUE(shown(over->loseBg));
    EXPECT_FALSE(shown(over->levelWin));
    // The fallback equals the starting balance, so this holds whether or not the key has been
    // written yet.
    EXPECT_FLOAT_EQ(Prefs::getFloat("PlayerCoin", 2000), 2000.0f);
    run(0.5f);
    tap("Home");
    run(0.2f);
    EXPECT_EQ(sceneName(), "Home2");
    EXPECT_EQ(hub()->screen_type, SCREEN_TYPE::HOME);
    EXPECT_TRUE(shown("MainMenu"));
    EXPECT_TRUE(hub()->global_Topbar->isHomeForm());
}

TEST_F(Results, PlayAgainStartsTheSameKindOfMatch) {
    finish(GAME_MODE::CPU, TURN::PLAYER_1);
    // finish() starts its match with startQuickMatch() whatever mode it is given, so the mode that
    // the replay should pick up is set here.
    ls().game_Mode = GAME_MODE::CPU;
    run(0.5f);
    tap("Play again");
    run(0.2f);
    EXPECT_EQ(sceneName(), "Game2");
    // One start comes from finish() and the second from the button.
    EXPECT_EQ(seen.starts, 2);
    EXPECT_EQ(seen.mode, GAME_MODE::CPU);
    EXPECT_FALSE(shown("TopBar"));
}

TEST_F(Results, TheBackKeyOnTheResultsGoesHome) {
    finish(GAME_MODE::LOCAL, TURN::PLAYER_1);
    run(0.5f);
    key("escape");
    run(0.2f);
    EXPECT_EQ(sceneName(), "Home2");
    EXPECT_FALSE(shown("ExitPopup"));
}

TEST_F(Results, ANameTypedForALocalMatchIsTheOneCheered) {
    startHome();
    // Read before any name is typed, to show at the end that the typed names served this match
    // alone and did not replace the player's own.
    const std::string own = hub()->playerData.playerName;
    tap("Local Match");
    run(1.0f);
    ui()->input_p1->setText("Ann");
    ui()->input_p2->setText("Bob");
    tap("Play");
    run(0.2f);
    // Set directly instead of through finish(), which would put Asha and Ravi over the typed
    // names.
    ls().setGameoverParams(GAME_MODE::LOCAL, TURN::PLAYER_1, 0, 0, 0, -1, -1, -1);
    UI_Manager::showGameOverScreen();
    run(0.5f);
    GameObject* g = find("SceneOverCanvas");
    ASSERT_NE(g, nullptr);
    auto* over = g->getComponent<SceneOverController>();
    EXPECT_EQ(over->wonPanelName->text, "Ann");
    EXPECT_EQ(over->lostPanelName->text, "Bob");
    EXPECT_EQ(hub()->playerData.playerName, own);
    EXPECT_EQ(hub()->global_Topbar->txt_Name->text, own);
}

TEST_F(Results, AMatchShowsWhoWonBothTalliesTheQueenFoulsShotsAndTheBalance) {
    MatchSummary m;
    m.freestyle = false;
    // By position, the first five values are blacks, whites, queen, fouls and shots, as the
    // columns read them back below.
    m.p1 = {0, 9, true, 1, 14, 1, 0, {}};  // white: nine men and the queen
    m.p2 = {6, 0, false, 3, 13, 0, 0, {}};  // black
    SceneOverController* over = finish(GAME_MODE::CPU, TURN::PLAYER_1, -1, -1, -1, m);
    ASSERT_NE(over, nullptr);
    run(2.0f);
    EXPECT_EQ(over->headline->text, "You won!");
    EXPECT_TRUE(shown(over->scoreBoard));
    // Each tally keeps its number in a child named Count that carries a Text; both are taken for
    // granted here.
    auto count = [](GameObject* tally) {
        return tally->transform()->find("Count")->gameObject()->getComponent<Text>()->text;
    };
    EXPECT_EQ(over->column1.name->text, "Asha");
    EXPECT_EQ(over->column2.name->text, "Ravi");
    // Black-and-white: each column counts its own colour only.
    EXPECT_TRUE(shown(over->column1.whites));
    EXPECT_FALSE(shown(over->column1.blacks));
    EXPECT_EQ(count(over->column1.whites), "9");
    EXPECT_TRUE(shown(over->column2.blacks));
    EXPECT_FALSE(shown(over->column2.whites));
    EXPECT_EQ(count(over->column2.blacks), "6");
    EXPECT_EQ(over->column1.queen->text, "Won");
    EXPECT_EQ(over->column2.queen->text, "-");
    EXPECT_EQ(over->column1.fouls->text, "1");
    EXPECT_EQ(over->column2.fouls->text, "3");
    EXPECT_EQ(over->column1.shots->text, "14");
    EXPECT_EQ(over->column2.shots->text, "13");
    // Nothing was paid with this result; the balance reads as the top bar writes it.
    EXPECT_TRUE(shown(over->rewardCard));
    // finish() passed a reward of -1, which must appear as nothing paid and not as a negative sum.
    EXPECT_EQ(over->rewardValue->text, "+0");
    EXPECT_EQ(over->balanceValue->text, "2,000");
    EXPECT_EQ(over->playerLevelValue->text, "1");
}

TEST_F(Results, ALevelsRewardCountsUpToTheNewBalance) {
    // The level paid 150 with its result; the balance now holds it.
    Prefs::setFloat("PlayerCoin", 2150);
    SceneOverController* over = finish(GAME_MODE::CHALLENGE, TURN::PLAYER_1, 150, 4, 2);
    ASSERT_NE(over, nullptr);
    EXPECT_FALSE(shown(over->scoreBoard));  // a level shows its own card
    run(0.1f);
    // The count runs from the balance before the reward, 2150 - 150 = 2000, up to 2150. About 0.2
    // s into the scene it must still be short of the end.
    std::string shownEarly = over->balanceValue->text;
    // The comma has to go first: std::stoi stops at it and would read "2,050" as 2.
    std::erase(shownEarly, ',');
    int early = std::stoi(shownEarly);
    EXPECT_GE(early, 2000);
    EXPECT_LT(early, 2150);
    run(2.0f);
    EXPECT_EQ(over->rewardValue->text, "+150");
    EXPECT_EQ(over->balanceValue->text, "2,150");
    EXPECT_FLOAT_EQ(Prefs::getFloat("PlayerCoin", 0), 2150.0f);  // shown, not paid again
}
