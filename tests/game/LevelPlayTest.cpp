// Challenge levels and skill shots played on the real game scene, headless: men are dropped into
// pockets as the pocket triggers report them, the striker reports the end of each strike. The
// record holds the level's result once it is decided, paid once, whatever the results screen does.
#include "tests/game/GameFixture.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>

#include "levels/ChallengeTopBar.h"
#include "levels/LevelCardBtn.h"
#include "levels/LevelCardHolder.h"
#include "levels/LevelManager.h"
#include "levels/StarbarLoader.h"
#include "match/ChallengeFlow.h"
#include "match/PocketController.h"
#include "menus/home/DataManager.h"
#include "progress/ProgressService.h"
#include "rules/BoardDimensions.h"
#include "app/Dump.h"
#include "platform/Platform.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "services/AppController.h"
#include "tests/prefs/FaultyDisk.h"

#include <filesystem>
#include <fstream>

using namespace testing_game;
using engine::GameObject;
using engine::PrefValue;
using engine::Vec3;

namespace {

// Level 1: two black men and one white (file codes 1 and 0 are crossed). Level 2: one black man.
const std::string kChallenges = "0.0:3.6:0.0:1\n-1.2:3.6:0.4:1,1.2:3.6:0.4:1,0.0:3.6:1.2:0\n0.5:3.6:0.5:1\n";
// Skill shot 1: a black and a white man, two blocks of the middle size and a small post. Skill
// shot 2: one man and a middle post.
const std::string kSkillShots = "0.0:3.6:0.0:1\n-1.0:3.6:0.6:1,1.0:3.6:0.6:0,0.0:3.6:0.6:7,1.6:3.6:1.4:7,-1.6:3.6:1.4:3\n0.5:3.6:0.5:1,0.0:3.6:1.5:4\n";

class LevelPlay : public GameFixture {
protected:
    void SetUp() override {
        useLevels(kChallenges, kSkillShots);
        prefs.set("tutorialShown", PrefValue::ofString("1"));
    }
    void startLevel(int n, LEVEL_FROM family = LEVEL_FROM::ORIGINAL) {
        engine.reset();  // a level played before this one is over: the game starts again on the same record
        startMatch(MatchSetup::ofLevel(n, family));
        run(2.0);  // the launch at 0.5 s, the striker settles
        ASSERT_EQ(gm->match().phase, rules::TurnPhase::Aiming);
    }
    ChallengeTopBar* bar() { return view<ChallengeTopBar>("ChallengeTopBar"); }
    std::string lives() { return bar()->livesText->text; }
    std::string targets() { return bar()->targetText->text; }
    std::vector<CoinController*> menOnBoard() {
        std::vector<CoinController*> out;
        for (GameObject* g : gm->coinList())
            if (auto* c = g->getComponent<CoinController>(); c && g->activeSelf() && c->isCoinActive) out.push_back(c);
        return out;
    }
    // One strike: these men drop, the striker too if asked; everything comes to rest.
    void strike(std::vector<CoinController*> men, bool strikerFalls = false) {
        for (CoinController* c : men) pocket(c);
        if (strikerFalls) gm->strikerPocketed(TURN::PLAYER_1);
        run(0.6);
        endShot();
        run(0.1);
    }
    // The shown, interactable control whose caption reads `text`, tapped as a player would.
    GameObject* control(const std::string& text) {
        for (GameObject* g : engine->allObjects()) {
            if (!g->activeInHierarchy() || !g->rect()) continue;
            auto* sel = g->getComponent<engine::Selectable>();
            if (!sel || !sel->isInteractable()) continue;
            for (engine::Transform* c : g->transform()->children())
                if (auto* t = c->gameObject()->getComponent<engine::Text>(); t && t->text == text) return g;
        }
        return nullptr;
    }
    void tap(const std::string& text) {
        GameObject* g = control(text);
        ASSERT_NE(g, nullptr) << "no control \"" << text << "\"";
        engine::Vec2 p = g->rect()->screenRect().center();
        engine->handleEvent(engine::InputEvent::pointer(engine::InputEvent::Kind::PointerDown, p.x, p.y));
        frames(1);
        engine->handleEvent(engine::InputEvent::pointer(engine::InputEvent::Kind::PointerUp, p.x, p.y));
        frames(1);
    }
    // From the home menu: a list, card 1 of it, its preview's "Play"; the level is being played.
    void playFromHome(const std::string& list) {
        MatchSetup home;
        home.scene = "Home2";
        startMatch(home);
        run(0.6);
        prefs.set("P", PrefValue::ofInt(3));  // a known player: no play-online prompt
        tap(list);
        run(0.8);
        tap("1");
        run(0.6);
        tap("Play");
        run(0.6);
        ASSERT_EQ(engine->activeScene()->name(), "Game2");
        ASSERT_NE(matchController(), nullptr);
        run(1.5);
    }
    // Back home from the results, the list opened again: its first two cards.
    std::pair<LevelCardBtn*, LevelCardBtn*> listAfterwards(const std::string& list, GameObject* view) {
        tap("Home");
        run(1.0);
        EXPECT_EQ(engine->activeScene()->name(), "Home2");
        tap(list);
        run(0.8);
        auto* lm = view->getComponent<LevelManager>();
        return {lm->levelCardHolder->levelCardsList[0], lm->levelCardHolder->levelCardsList[1]};
    }
    float coins() { return ProgressService::instance().coins(); }
    int stored(const std::string& key) { return engine::Prefs::getInt(key, 0); }
    bool played(const std::string& clip) {
        for (auto& r : engine->soundLog())
            if (r.clip == clip) return true;
        return false;
    }
};

}  // namespace

TEST_F(LevelPlay, ALevelIsPlayedWithLivesAndTargetsAndClearedForStarsPaidOnce) {
    startLevel(1);
    EXPECT_EQ(lives(), "4");  // 3 men / 2 + 3 below level 3
    EXPECT_EQ(targets(), "3");
    EXPECT_EQ(view<engine::Text>("LevelPlaying")->text, "LEVEL 1");
    EXPECT_TRUE(view<engine::Text>("LevelPlaying")->gameObject()->activeInHierarchy());
    EXPECT_FALSE(striker(2)->visualObject->activeSelf());
    // The men stand where the level puts them; the queen and the others are off.
    std::vector<CoinController*> men = menOnBoard();
    ASSERT_EQ(men.size(), 3u);
    int blacks = 0;
    for (CoinController* c : men) {
        blacks += c->coinType == CoinController::COIN_BLACK;
        Vec3 p = c->transform()->position();
        EXPECT_TRUE(std::abs(std::abs(p.x) - 1.2f) < 1e-4f || std::abs(p.x) < 1e-4f) << p.x;
        EXPECT_NEAR(p.y, 0.25f, 1e-4);
    }
    EXPECT_EQ(blacks, 2);
    EXPECT_FALSE(firstOfType(CoinController::COIN_QUEEN) && firstOfType(CoinController::COIN_QUEEN)->gameObject()->activeSelf());
    EXPECT_EQ(gm->movesSaved(), 1u);  // the launch's snapshot

    strike({});
    EXPECT_EQ(lives(), "3");
    EXPECT_EQ(targets(), "3");
    EXPECT_EQ(gm->movesSaved(), 2u);
    run(1.5);
    ASSERT_EQ(gm->match().phase, rules::TurnPhase::Aiming);  // player 1 again, at once

    strike({men[0], men[1]});
    EXPECT_EQ(lives(), "3");
    EXPECT_EQ(targets(), "1");
    run(1.5);
    StarbarLoader* stars = bar()->starbarLoader;
    EXPECT_NEAR(stars->starbarValueBar->fillAmount, 2.0f / 3.0f * 0.4f, 1e-4);
    EXPECT_EQ(stars->starsShown(), 0);

    const float before = coins();
    strike({men[2]});
    // Decided: the record holds the whole result at once, before any results screen.
    EXPECT_EQ(toast(), "Level Completed...");
    EXPECT_TRUE(gm->isGameWon());
    EXPECT_FLOAT_EQ(coins(), before + 30);  // 3 stars x level 1 x 10
    EXPECT_EQ(stored("levelOn"), 1);
    EXPECT_EQ(stored("stars_0"), 3);
    Statistics st = ProgressService::instance().statistics();
    EXPECT_EQ(st.won, 1);
    EXPECT_EQ(st.winnings, 30);
    EXPECT_FALSE(ProgressService::instance().isMatchOpen());
    EXPECT_EQ(LocalStorage::getInstance().selectedLevel, 1);  // "Play again" replays it
    const LastGameInfo& info = *LocalStorage::getInstance().lastGameInfo;
    EXPECT_EQ(info.nextLevel, 2);
    EXPECT_EQ(info.rewardGot, 30);
    EXPECT_EQ(info.levelPlayed, 1);
    EXPECT_EQ(info.starsEarned, 3);
    // The bar rises at once toward the third star; the results follow within half a second.
    run(0.15);
    EXPECT_GT(stars->starbarValueBar->fillAmount, 0.6f);
    EXPECT_GE(stars->starsShown(), 2);

    // The player's very first match: online play is offered; "Later" goes to the results.
    run(1.2);
    ASSERT_EQ(engine->activeScene()->name(), "Game2");
    tap("Later");
    run(0.5);
    ASSERT_EQ(engine->activeScene()->name(), "SceneOver");
    run(2.0);
    EXPECT_FLOAT_EQ(coins(), before + 30);  // shown there, never paid again
    EXPECT_EQ(ProgressService::instance().statistics().won, 1);
}

TEST_F(LevelPlay, APocketedStrikerReturnsItsMenAndCostsTwoLives) {
    startLevel(1);
    CoinController* man = menOnBoard()[1];
    const Vec3 spot = man->transform()->position();
    strike({man}, true);
    EXPECT_EQ(lives(), "2");
    EXPECT_EQ(targets(), "3");
    EXPECT_TRUE(cheers()->foul->activeSelf());
    EXPECT_EQ(cheers()->foulText->text, "Striker Potted");
    EXPECT_EQ(errorBanner(), "");  // one foul message at a time: the lives lost come next
    run(1.3);
    EXPECT_FALSE(cheers()->foul->activeSelf());
    EXPECT_EQ(errorBanner(), "2 Strikes Lost");
    run(1.7);
    EXPECT_TRUE(man->gameObject()->activeSelf());
    EXPECT_TRUE(man->isCoinActive);
    EXPECT_LT((man->transform()->position() - spot).magnitude(), 1e-3);
    EXPECT_EQ(gm->match().men[size_t(indexOf(man))].place, rules::Place::OnBoard);
    // The queen never comes back in a level.
    EXPECT_FALSE(firstOfType(CoinController::COIN_QUEEN) && firstOfType(CoinController::COIN_QUEEN)->gameObject()->activeSelf());
}

TEST_F(LevelPlay, AClearingStrikeInWhichTheStrikerFallsStillClears) {
    startLevel(1);
    strike({});  // 3 lives shown
    run(1.5);
    strike(menOnBoard(), true);
    EXPECT_TRUE(gm->isGameWon());
    EXPECT_EQ(lives(), "1");                // the strike still costs its two lives ...
    EXPECT_EQ(stored("stars_0"), 3);        // ... but the stars go by the 3 shown before it
    EXPECT_EQ(stored("levelOn"), 1);
    EXPECT_EQ(toast(), "Level Completed...");
    prefs.set("P", PrefValue::ofInt(5));  // not the first match: no play-online prompt
    run(2.1);
    EXPECT_EQ(engine->activeScene()->name(), "SceneOver");
}

TEST_F(LevelPlay, AWonLevelIsLoggedOnPhonesOnly) {
    const std::filesystem::path log =
        std::filesystem::temp_directory_path() / ("tivolan-level-log-" + std::to_string(::getpid()) + ".log");
    for (engine::RuntimePlatform p : {engine::RuntimePlatform::Android, engine::RuntimePlatform::Desktop}) {
        std::filesystem::remove(log);
        engine::Platform::set(p);
        startLevel(1);
        ASSERT_NE(AppController::Instance, nullptr);
        AppController::Instance->analytics.open(log.string(), AnalyticsLog::Consent::Granted);
        strike(menOnBoard());
        ASSERT_TRUE(gm->isGameWon());
        std::ifstream in(log);
        std::string line;
        std::getline(in, line);
        if (p == engine::RuntimePlatform::Android)
            EXPECT_NE(line.find(R"("event":"level_end","params":{"level":"1"})"), std::string::npos) << line;
        else
            EXPECT_EQ(line, "");
    }
    engine::Platform::set(engine::RuntimePlatform::Desktop);
    std::filesystem::remove(log);
}

TEST_F(LevelPlay, RunningOutOfLivesFailsTheLevelAndOffersTheRevive) {
    startLevel(2);  // one man: 0 + 3 lives
    ASSERT_EQ(lives(), "3");
    for (int i = 0; i < 3; ++i) {
        strike({});
        run(1.5);
    }
    EXPECT_EQ(lives(), "0");
    EXPECT_EQ(toast(), "Level Failed...");
    EXPECT_FALSE(gm->isGameWon());
    EXPECT_EQ(LocalStorage::getInstance().lastGameInfo->wonIndex, TURN::NONE);
    EXPECT_EQ(stored("levelOn"), 0);
    run(0.6);
    ASSERT_TRUE(object("LoseReviveBg")->activeSelf());
    gm->clickedRevive();
    EXPECT_EQ(lives(), "2");
    run(1.5);
    ASSERT_EQ(gm->match().phase, rules::TurnPhase::Aiming);
    // The level goes on; a level beyond the progress pays nothing when cleared.
    strike(menOnBoard());
    EXPECT_EQ(toast(), "KUDOS! Won Again...");
    EXPECT_EQ(stored("levelOn"), 0);
    EXPECT_EQ(stored("stars_1"), 3);
    EXPECT_FLOAT_EQ(coins(), 2000);
}

TEST_F(LevelPlay, AReplayStoresOnlyHigherStarsAndPaysNothing) {
    prefs.set("levelOn", PrefValue::ofInt(5));
    prefs.set("stars_1", PrefValue::ofInt(2));
    startLevel(2);
    strike(menOnBoard());  // 3 of 3 lives shown
    EXPECT_EQ(toast(), "KUDOS! Won Again...");
    EXPECT_EQ(stored("stars_1"), 3);
    EXPECT_EQ(stored("levelOn"), 5);
    EXPECT_FLOAT_EQ(coins(), 2000);
    EXPECT_EQ(LocalStorage::getInstance().lastGameInfo->rewardGot, 0);

    // Cleared again with fewer stars: the best stays.
    startLevel(2);
    for (int i = 0; i < 2; ++i) {
        strike({});
        run(1.5);
    }
    strike(menOnBoard());  // 1 of 3 lives: 2 stars
    EXPECT_EQ(LocalStorage::getInstance().lastGameInfo->starsEarned, 2);
    EXPECT_EQ(stored("stars_1"), 3);
}

TEST_F(LevelPlay, ASkillShotStandsItsObstaclesOnTheBoardAndPaysItsRewardOnce) {
    startLevel(1, LEVEL_FROM::SKILL_SHOT);
    EXPECT_EQ(lives(), "5");  // 4 + (int)(2 / 1.5)
    EXPECT_EQ(targets(), "2");
    ASSERT_TRUE(object("RewardPile")->activeInHierarchy());
    EXPECT_EQ(object("RewardPile")->transform()->find("Value")->gameObject()->getComponent<engine::Text>()->text, "1,000");

    // Kind by kind: the post first, then the two blocks, each its own shape and look.
    const std::vector<GameObject*>& obs = gm->challenge().obstacles;
    ASSERT_EQ(obs.size(), 3u);
    struct Want {
        float x, z;
        bool square;
        float size;
    };
    const Want want[3] = {{-1.6f, 1.4f, false, 0.10f}, {0.0f, 0.6f, true, 0.15f}, {1.6f, 1.4f, true, 0.15f}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("obstacle " + std::to_string(i));
        GameObject* o = obs[i];
        EXPECT_EQ(o->tag(), "Obstacle");
        EXPECT_TRUE(o->activeInHierarchy());
        EXPECT_NEAR(o->transform()->position().x, want[i].x, 1e-4);
        EXPECT_NEAR(o->transform()->position().z, want[i].z, 1e-4);
        auto* col = o->getComponent<engine::Collider>();
        ASSERT_NE(col, nullptr);
        EXPECT_FALSE(col->isTrigger());
        EXPECT_EQ(col->shape().kind, want[i].square ? engine::ShapeKind::Box : engine::ShapeKind::Capsule);
        if (want[i].square)
            EXPECT_NEAR(col->shape().halfExtents.x, want[i].size, 1e-5);
        else
            EXPECT_NEAR(col->shape().radius, want[i].size, 1e-5);
        EXPECT_EQ(o->getComponent<engine::SpriteRenderer>()->picture,
                  want[i].square ? "board/obstacle_square" : "board/obstacle_round");
        EXPECT_EQ(o->getComponent<engine::Rigidbody>(), nullptr);  // fixed, like a cushion
    }

    // Solid: a man sent at the middle block bounces off it and the block stays put.
    CoinController* man = menOnBoard()[0];
    man->transform()->setPosition({-0.6f, 0.25f, 0.6f});
    man->body()->setVelocity({3.0f, 0, 0});
    float nearest = 1e9f, slowest = 1e9f;
    for (int f = 0; f < 40; ++f) {
        frames(1);
        nearest = std::min(nearest, 0.0f - man->transform()->position().x);
        slowest = std::min(slowest, man->body()->velocity().x);
    }
    EXPECT_GT(nearest, 0.15f + board::kManRadius - 0.02f);  // never inside the block
    EXPECT_LT(slowest, -1.0f);                                // it came back
    EXPECT_NEAR(obs[1]->transform()->position().x, 0.0f, 1e-6);
    EXPECT_TRUE(played("Sounds/obstacle"));
    run(3.0);

    const float before = coins();
    strike(menOnBoard());
    EXPECT_EQ(toast(), "Level Completed...");
    EXPECT_FLOAT_EQ(coins(), before + 1000);
    EXPECT_EQ(stored("SklevelOn"), 1);
    EXPECT_EQ(stored("skstars_0"), 3);
    EXPECT_EQ(stored("levelOn"), 0);  // the challenge progress is another one
    EXPECT_EQ(ProgressService::instance().statistics().winnings, 1000);

    // Played again: the pile says it was claimed, and the clear pays nothing.
    startLevel(1, LEVEL_FROM::SKILL_SHOT);
    EXPECT_EQ(object("RewardPile")->transform()->find("Value")->gameObject()->getComponent<engine::Text>()->text, "CLAIMED!");
    strike(menOnBoard());
    EXPECT_EQ(toast(), "KUDOS! Won Again...");
    EXPECT_FLOAT_EQ(coins(), before + 1000);
    EXPECT_EQ(stored("SklevelOn"), 1);
}

TEST_F(LevelPlay, TheExtraStrikePocketAddsALifeWhenAManDropsThere) {
    startLevel(1);
    auto* pocket4 = engine->findObject("PT4")->getComponent<PocketController>();
    pocket4->showExtraStriker();
    strike({menOnBoard()[0]});
    // Dropped into another pocket (PT3): no life; the strike's end takes the icon away.
    EXPECT_EQ(lives(), "4");
    pocket4->showExtraStriker();
    pocket(menOnBoard()[0], "PT4");
    run(0.6);
    endShot();
    run(0.1);
    EXPECT_EQ(lives(), "5");
    EXPECT_EQ(banner("TipInfoBanner")->msgText->text, "EXTRA STRIKE");
}

// From the home menu: "Levels", card 1, its preview, play it, clear it, see level 2 open; the
// same for "New Levels", with its obstacles on the board.
TEST_F(LevelPlay, FromTheHomeMenuALevelIsPickedPlayedClearedAndTheNextOneOpens) {
    playFromHome("Levels");
    EXPECT_TRUE(bar()->gameObject()->activeInHierarchy());
    EXPECT_EQ(lives(), "4");
    EXPECT_EQ(targets(), "3");
    float before = coins();
    strike(menOnBoard());
    EXPECT_EQ(stored("levelOn"), 1);
    run(3.0);
    ASSERT_EQ(engine->activeScene()->name(), "SceneOver");
    EXPECT_FLOAT_EQ(coins(), before + 30);
    auto [one, two] = listAfterwards("Levels", DataManager::instance->challengeLevelsView);
    EXPECT_TRUE(one->star3->activeSelf());
    EXPECT_FALSE(two->lockImage->activeSelf());
    EXPECT_TRUE(two->button->interactable);
    EXPECT_FLOAT_EQ(coins(), before + 30);

    engine.reset();
    playFromHome("New Levels");
    EXPECT_EQ(gm->challenge().obstacles.size(), 3u);
    EXPECT_EQ(lives(), "5");
    EXPECT_EQ(object("RewardPile")->transform()->find("Value")->gameObject()->getComponent<engine::Text>()->text, "1,000");
    before = coins();
    strike(menOnBoard());
    EXPECT_EQ(stored("SklevelOn"), 1);
    run(3.0);
    ASSERT_EQ(engine->activeScene()->name(), "SceneOver");
    EXPECT_FLOAT_EQ(coins(), before + 1000);
    auto [first, second] = listAfterwards("New Levels", DataManager::instance->skillShotLevelsView);
    EXPECT_TRUE(first->star3->activeSelf());
    EXPECT_FALSE(second->lockImage->activeSelf());
    EXPECT_TRUE(second->button->interactable);
    EXPECT_EQ(stored("levelOn"), 1);  // each family its own progress
}

TEST_F(LevelPlay, TheTestersNextLevelMovesTheProgressOnAndStartsIt) {
    startLevel(1);
    gm->loadNextLevelTest();
    run(0.1);
    EXPECT_EQ(stored("levelOn"), 1);
    ASSERT_NE(matchController(), nullptr);
    run(2.0);
    EXPECT_EQ(gm->match().level.number, 2);
    EXPECT_EQ(targets(), "1");

    startLevel(1, LEVEL_FROM::SKILL_SHOT);
    gm->loadNextLevelTest();
    run(0.1);
    EXPECT_EQ(stored("SklevelOn"), 1);
    EXPECT_EQ(stored("levelOn"), 1);
}

namespace {
// The same levels on a real store whose disk refuses writes when the test says so.
class LevelOnAFullDisk : public LevelPlay {
protected:
    std::string dir;
    FaultyDisk disk;
    std::unique_ptr<engine::SqlitePreferenceStore> sql;
    void SetUp() override {
        LevelPlay::SetUp();
        std::string tmpl = ::testing::TempDir() + "tivolan-level-disk-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        std::string warning;
        sql = engine::SqlitePreferenceStore::open(dir + "/prefs.db", warning);
        ASSERT_TRUE(sql) << warning;
        sql->set("tutorialShown", PrefValue::ofString("1"));
        sql->set("P", PrefValue::ofInt(5));  // not the first match: no play-online prompt
    }
    void TearDown() override {
        LevelPlay::TearDown();
        sql.reset();
        std::filesystem::remove_all(dir);
    }
    engine::PreferenceStore* store() override { return sql.get(); }
    // The level's coins on the results, as the screen reads.
    std::string resultsCoins() {
        const auto frame = app::dumpScene(*engine);
        for (const auto& o : frame["objects"])
            if (o["name"] == "Coins" && o["active"].get<bool>() && o["path"].get<std::string>().find("LevelWin") != std::string::npos)
                return o["text"];
        return "<no coins shown>";
    }
};
}  // namespace

// A clear the disk refused is shown as not saved, pays nothing and opens nothing; a start the disk
// refused is counted with its result once the disk takes writes again, never dropped unsaid.
TEST_F(LevelOnAFullDisk, ALevelClearShowsWhatTheRecordGot) {
    struct Case {
        const char* what;
        bool startRefused, resultRefused;
        const char* coinsShown;
        int played, won, levelOn;
    };
    const Case cases[] = {
        {"the result refused", false, true, "Not saved", 6, 0, 0},
        {"start and result refused", true, true, "Not saved", 5, 0, 0},
        {"the start refused, the result stored", true, false, "30", 6, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The record as it was before each case.
        sql->setAll({{"PlayerCoin", PrefValue::ofInt64(2000)}, {"P", PrefValue::ofInt(5)}, {"W", PrefValue::ofInt(0)},
                     {"levelOn", PrefValue::ofInt(0)}, {"stars_0", PrefValue::ofInt(0)}, {ProgressService::KEY_MATCH_OPEN, PrefValue::ofInt(0)}});
        if (c.startRefused) disk.failAt(FaultyDisk::Op::Write, 1, SQLITE_FULL, true);
        startLevel(1);
        strike({});
        run(1.5);
        if (c.resultRefused && !c.startRefused) disk.failAt(FaultyDisk::Op::Write, 1, SQLITE_FULL, true);
        if (!c.resultRefused) disk.heal();
        strike(menOnBoard());
        run(2.1);
        ASSERT_EQ(engine->activeScene()->name(), "SceneOver");
        for (int f = 0; f < 6 * 60 && resultsCoins() == "<no coins shown>"; f += 10) frames(10);
        EXPECT_EQ(resultsCoins(), c.coinsShown);
        disk.heal();
        const Statistics st = ProgressService::instance().statistics();
        EXPECT_EQ(coins(), c.resultRefused ? 2000.0f : 2030.0f);
        EXPECT_EQ(st.played, c.played);
        EXPECT_EQ(st.won, c.won);
        EXPECT_EQ(stored("levelOn"), c.levelOn);
        EXPECT_EQ(stored("stars_0"), c.resultRefused ? 0 : 3);
    }
}
