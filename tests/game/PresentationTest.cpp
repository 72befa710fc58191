// What the game screen tells the players, the music, and the end of a match, on a real scene.
#include "tests/game/GameFixture.h"

#include "platform/MusicPlayer.h"
#include "platform/Resources.h"
#include "progress/ProgressService.h"

#include "menus/home/SceneOverController.h"
#include "menus/home/DataManager.h"
#include "menus/widgets/TextFit.h"

using namespace testing_game;

namespace {
// Calls the banners, toasts, pockets and scoring directly, steps time with run() and frames(),
// then reads back the widgets' texts, the music's levels, the active scene and the stored record.
// Where a result must be scored, the order is pocket(), a short run, then endShot(). practice()
// gives a quiet match to the tests that need no special board; the music and won-match tests lay
// out their own men. The last test needs no scene, just a preference store of its own.
struct Presentation : GameFixture {
    void practice() {
        startMatch(MatchSetup::of(GAME_MODE::PRACTICE));
        run(4.0);  // the opening toast and banners are gone
    }
};
}  // namespace

TEST_F(Presentation, ABannerAloneHidesAtItsTime) {
    practice();
    GameInfoBanner* b = banner("GameInfoBanner");
    // The time asked is not the time kept: a banner alone hides one second early but stands for at
    // least two, so 5 gives 4, 3 gives 2, and 1 gives 2 and not 0.
    struct Case {
        float asked;
        float hidesAfter;
    } cases[] = {{3.0f, 2.0f}, {5.0f, 4.0f}, {1.0f, 2.0f}};
    for (const Case& c : cases) {
        b->showInfoBannerWithText("first", c.asked);
        b->showInfoBannerWithText("first");  // the same text again is not shown twice
        EXPECT_EQ(b->msgText->text, "first");
        // Looking 0.1 s before and 0.1 s after the expected end pins the time, and shows that the
        // repeated call, made without a time, did not change it.
        run(c.hidesAfter - 0.1);
        EXPECT_TRUE(b->isBannerShown) << c.asked;
        run(0.2);
        EXPECT_FALSE(b->isBannerShown) << c.asked;
    }
}

// Whatever order they are asked in within one shot, one banner stands at a time, the most urgent
// first, and each of them is read in the end.
TEST_F(Presentation, BannersTakeTurnsMostUrgentFirstAndNoneIsLost) {
    practice();
    struct Case {
        std::vector<std::pair<std::string, std::string>> asked;  // banner, text, in the order asked
        std::vector<std::string> read;                           // what the screen shows, in turn
    } cases[] = {
        {{{"GameInfoBanner", "turn"}, {"ErrorInfoBanner", "foul"}}, {"foul", "turn"}},
        {{{"ErrorInfoBanner", "foul"}, {"GameInfoBanner", "turn"}}, {"foul", "turn"}},
        {{{"TipInfoBanner", "tip"}, {"GameInfoBanner", "one"}, {"GameInfoBanner", "two"}}, {"one", "two", "tip"}},
    };
    for (const Case& c : cases) {
        // The requests go out before a frame runs, so urgency decides between banners; within one
        // banner the order asked is kept, "one" before "two".
        for (const auto& [name, text] : c.asked) banner(name)->showInfoBannerWithText(text);
        std::vector<std::string> read;
        // Ten seconds must see the whole queue out, or leftovers would show up in the next case,
        // which runs in the same match.
        for (int f = 0; f < 60 * 10; ++f) {
            std::vector<std::string> up;
            for (const char* name : {"GameInfoBanner", "ErrorInfoBanner", "TipInfoBanner"})
                if (banner(name)->gameObject()->activeSelf()) up.push_back(banner(name)->msgText->text);
            // up[1] is read only when the check fails, and then there are at least two entries.
            ASSERT_LE(up.size(), 1u) << "two banners at once: " << up[0] << ", " << up[1];
            if (!up.empty() && (read.empty() || read.back() != up[0])) read.push_back(up[0]);
            frames(1);
        }
        EXPECT_EQ(read, c.read);
    }
}

TEST_F(Presentation, ANewerToastGetsItsFullTwoSeconds) {
    practice();
    ToastController* t = toaster();
    t->showToastWithText("one", TOAST_TYPE::AWESOME);
    run(1.5);
    t->showToastWithText("two", TOAST_TYPE::FOUL);
    run(1.8);
    // This is 3.3 s after "one" and 1.8 s after "two": the first toast's end at 2.0 s must not
    // take the second away. The next 0.3 s passes the second's own end at 3.5 s.
    EXPECT_EQ(toast(), "two");
    EXPECT_EQ(t->textValue->color, t->color_red);
    run(0.3);
    EXPECT_EQ(toast(), "");
}

TEST_F(Presentation, ComboCheersFromTheSecondManInARow) {
    practice();
    CheersManager* c = cheers();
    pocket(firstOfType(CoinController::COIN_BLACK));
    EXPECT_FALSE(c->combo->activeSelf());
    pocket(firstOfType(CoinController::COIN_BLACK));
    EXPECT_EQ(c->comboText->text, "2");
    // A white man after two black ones still raises the count to 3, so the combo does not depend
    // on colour.
    pocket(firstOfType(CoinController::COIN_WHITE));
    EXPECT_EQ(c->comboText->text, "3");
    EXPECT_TRUE(c->combo->activeSelf());
    run(3.0);
    EXPECT_FALSE(c->combo->activeSelf());
}

TEST_F(Presentation, TheMatchsLoopGivesWayToATenseOneNearTheEndAndTheResultsHaveTheirOwn) {
    constexpr int W = CoinController::COIN_WHITE, B = CoinController::COIN_BLACK;
    MatchSetup m = MatchSetup::of(GAME_MODE::LOCAL);
    m.layout = layoutOf({{-1.5f, 0.5f, W}, {-0.8f, 0.5f, B}, {0.0f, 0.5f, W}, {0.8f, 0.5f, B}, {1.5f, 0.5f, W}, {0.0f, 1.4f, B}});
    startMatch(m);
    openLocalMatch();
    auto* music = object("Music")->getComponent<engine::MusicPlayer>();
    auto heard = [&] { engine::ClipPtr c = music->playing(); return c ? c->name : std::string("<quiet>"); };
    const engine::ClipPtr matchLoop = engine::Resources::instance().loadClip("Sounds/music_drum");
    EXPECT_EQ(heard(), "Sounds/music_drum");

    // Six men, then five: the tense loop fades in over the match's.
    pocket(firstOfType(W));
    run(0.6);
    endShot();
    frames(2);
    // playing() already names the new loop while the old one still sounds, so only levelOf() can
    // tell that the fade is under way.
    EXPECT_EQ(heard(), "Sounds/music_endgame");
    EXPECT_GT(music->levelOf(matchLoop), 0.0f);
    run(3.0);
    EXPECT_EQ(music->levelOf(matchLoop), 0.0f);

    // The switch is heard: off fades the music out, on brings the same loop back.
    engine::Prefs::setString("settings_music", "0");
    gm->playGameMusic();
    run(0.5);
    EXPECT_EQ(heard(), "<quiet>");
    engine::Prefs::setString("settings_music", "1");
    gm->playGameMusic();
    EXPECT_EQ(heard(), "Sounds/music_endgame");

    // The rest in one shot: the match is over and the results play their own loop.
    for (int i = 0; i < 5; ++i) {
        // Three black and two white men are left: once no black one is found, the null falls
        // through to a white one.
        CoinController* c = firstOfType(B);
        pocket(c ? c : firstOfType(W));
    }
    run(0.6);
    endShot();
    // The wait ends as soon as the scene changes, or after 600 frames. The music pointer taken in
    // Game2 is used again below, so its object must outlive that change.
    for (int i = 0; i < 600 && engine->activeScene()->name() == "Game2"; ++i) frames(1);
    ASSERT_EQ(engine->activeScene()->name(), "SceneOver");
    EXPECT_EQ(heard(), "Sounds/music_results");
}

TEST_F(Presentation, AWonComputerMatchCountsOnceAndShowsTheWonPanel) {
    MatchSetup m = MatchSetup::of(GAME_MODE::CPU);
    m.layout = layoutOf({{0.5f, 0.5f, CoinController::COIN_WHITE}});
    startMatch(m);
    run(3.0);
    auto record = [] { return ProgressService::instance().statistics(); };
    int won = record().won, lost = record().lost;
    // The match counts as played from its start, before any man is pocketed; the win is added once
    // the shot is scored.
    EXPECT_EQ(record().played, 1);
    pocket(firstOfType(CoinController::COIN_WHITE));
    run(0.6);
    endShot();
    EXPECT_EQ(record().won, won + 1);
    EXPECT_EQ(record().lost, lost);
    run(2.2);
    ASSERT_EQ(engine->activeScene()->name(), "SceneOver");
    SceneOverController* so = nullptr;
    for (engine::GameObject* g : engine->allObjects())
        if (auto* c = g->getComponent<SceneOverController>()) so = c;
    ASSERT_NE(so, nullptr);
    EXPECT_TRUE(so->playerWonPanel->activeSelf());
    EXPECT_FALSE(so->playerLostPanel->activeSelf());
    EXPECT_EQ(so->lostPanelName->text, "CPU");
    bool winMusic = false;
    for (auto& rec : engine->soundLog()) winMusic = winMusic || rec.clip == "Sounds/sfx_WinMusic";
    EXPECT_TRUE(winMusic);
    EXPECT_EQ(record().won, won + 1);  // the results scene counts nothing more
}

TEST_F(Presentation, LeavingAMatchCountsOneLoss) {
    practice();
    int lost = ProgressService::instance().statistics().lost;
    // Going home with the match still open makes it a loss, even in practice, and ends the streak.
    gm->showHomeScene();
    frames(2);
    EXPECT_EQ(ProgressService::instance().statistics().lost, lost + 1);
    EXPECT_EQ(ProgressService::instance().statistics().streaks, 0);
}

TEST_F(Presentation, TheWalletNeverGoesBelowZeroAndStaysInStepWithTheStore) {
    practice();
    DataManager::PlayerData& p = DataManager::instance->playerData;
    p.GetUserCoin();
    // The sums below start from 2000, so another balance stops the test here. Taking 2001 is
    // refused whole, while taking 0 or exactly 2000 succeeds.
    ASSERT_EQ(p.playerCoin, 2000);
    EXPECT_FALSE(p.LoseCash(2001));
    EXPECT_EQ(p.playerCoin, 2000);
    EXPECT_TRUE(p.LoseCash(0));
    EXPECT_TRUE(p.LoseCash(2000));
    EXPECT_EQ(p.playerCoin, 0);
    // The fallback of -1 keeps a missing key from passing for a stored zero.
    EXPECT_EQ(engine::Prefs::getInt64("PlayerCoin", -1), 0);
    p.GainCoin(1500);
    EXPECT_EQ(engine::Prefs::getInt64("PlayerCoin", -1), p.playerCoin);
    EXPECT_EQ(coinText(p.playerCoin), "1,500");
}

TEST(PlayerStatsRecord, StreaksAndTheBestStreak) {
    engine::MemoryPreferenceStore store;
    engine::Prefs::install(&store);
    engine::Prefs::setInt("b", 1);
    PlayerStats s;
    for (int i = 0; i < 3; ++i) s.addGamesWon();
    EXPECT_EQ(s.streaks, 3);
    EXPECT_EQ(s.bestStreak, 3);
    s.addGamesLost();
    EXPECT_EQ(s.streaks, 0);
    EXPECT_EQ(s.bestStreak, 3);
    // A second record, given no games of its own, finds the numbers in the store.
    PlayerStats reread;
    EXPECT_EQ(reread.won, 3);
    EXPECT_EQ(reread.lost, 1);
    EXPECT_EQ(reread.bestStreak, 3);
    // The store is a local, so Prefs must let go of it before the function returns; a failed
    // EXPECT does not skip this line.
    engine::Prefs::install(nullptr);
}
