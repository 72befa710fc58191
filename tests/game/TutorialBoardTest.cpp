// The tutorial's practice board and its striker: the softer pull, shots that nothing hears of,
// the board putting the striker back and the men on "Reset"; and the tutorial's way to level 1.
#include "tests/game/GameFixture.h"

#include <algorithm>
#include <cmath>

#include "app/Dump.h"

#include "levels/ChallengeTopBar.h"
#include "menus/home/DataManager.h"
#include "menus/popups/TutorialManager.h"
#include "scenes/PracticeBoard.h"
#include "striker/StrikerTutorial.h"

using namespace testing_game;
using engine::GameObject;
using engine::InputEvent;
using engine::PrefValue;
using engine::Vec2;
using engine::Vec3;

namespace {

struct TutorialBoard : GameFixture {
    scenes::PracticeBoard* board = nullptr;
    StrikerTutorial* tutorialStriker = nullptr;

    // Straight onto the board, or (`fromTutorial`) from the tutorial's pages of a first start.
    void openBoard(bool fromTutorial = false) {
        MatchSetup m;
        m.scene = fromTutorial ? "Home2" : "TutorialBoard";
        startMatch(m);
        if (fromTutorial) {
            run(1.0);
            ASSERT_TRUE(LocalStorage::getInstance().isTutorialShowing);
            DataManager::instance->tutorialManager->practiceBoardAction();
            run(0.1);
            ASSERT_EQ(engine->activeScene()->name(), "TutorialBoard");
        }
        board = engine->findObject("PracticeBoard")->getComponent<scenes::PracticeBoard>();
        tutorialStriker = board->striker;
        run(1.5);  // onto the baseline
    }
    void pointer(InputEvent::Kind k, Vec3 world) {
        Vec2 p = engine->mainCamera()->worldToScreenPoint(world);
        engine->handleEvent(InputEvent::pointer(k, p.x, p.y));
    }
    // Press on the striker and pull it back by `pull` (world units) over a few frames.
    void pullBack(Vec3 pull, bool release) {
        Vec3 at = tutorialStriker->visualObject->transform()->position();
        pointer(InputEvent::Kind::PointerDown, at);
        frames(1);
        for (int i = 1; i <= 4; ++i) {
            pointer(InputEvent::Kind::PointerMove, at + pull * (float(i) / 4.0f));
            frames(1);
        }
        if (release) {
            pointer(InputEvent::Kind::PointerUp, at + pull);
            frames(1);
        }
    }
    bool allStill() {
        for (CoinController* c : board->men)
            if (auto* rb = c->body(); rb && rb->velocity().sqrMagnitude() > 0.0001f) return false;
        return tutorialStriker->body()->velocity().sqrMagnitude() <= 0.0001f;
    }
};

}  // namespace

TEST_F(TutorialBoard, AFullPullIsTheSofterThrustAndTheShotLeaves) {
    openBoard();
    ASSERT_TRUE(tutorialStriker->isStrikerRested);
    pullBack({0, 0, -1.4f}, false);
    EXPECT_NEAR(tutorialStriker->thrust, 1.4f * 4 * 2400, 1.0f);
    EXPECT_LE(tutorialStriker->thrust, StrikerTutorial::MAX_THRUST);
    pointer(InputEvent::Kind::PointerUp, tutorialStriker->visualObject->transform()->position() + Vec3{0, 0, -1.4f});
    frames(2);
    EXPECT_FALSE(tutorialStriker->isStrikerRested);
    EXPECT_GT(tutorialStriker->body()->velocity().z, 0.5f);  // straight up the board
}

TEST_F(TutorialBoard, NothingHearsOfTheShotAndTheBoardPutsTheStrikerBack) {
    openBoard(true);
    EXPECT_FALSE(LocalStorage::getInstance().isTutorialShowing);  // no tips on the practice board
    // Even while the tutorial's pages show, its shots are not the tutorial's.
    LocalStorage::getInstance().isTutorialShowing = true;
    const Vec3 base = tutorialStriker->visualObject->transform()->position();
    pullBack({0.2f, 0, -0.6f}, true);  // a soft shot, off to the left
    ASSERT_FALSE(tutorialStriker->isStrikerRested);
    // It runs and stops somewhere on the board; the tutorial is not told, and no turn ends. Once
    // everything rests, the board brings it back.
    Vec3 stoppedAt = base;
    for (int f = 0; f < 900 && board->strikesPlayed == 0; ++f) {
        stoppedAt = tutorialStriker->visualObject->transform()->position();
        frames(1);
    }
    ASSERT_EQ(board->strikesPlayed, 1);
    EXPECT_GT((stoppedAt - base).magnitude(), 0.5f);
    EXPECT_TRUE(allStill());
    EXPECT_EQ(engine::Prefs::getString("tutorialShown", "0"), "0");
    run(1.5);
    EXPECT_TRUE(tutorialStriker->isStrikerRested);
    EXPECT_LT((tutorialStriker->visualObject->transform()->position() - base).magnitude(), 1e-3);

    // Reset: the men glide back, the striker waits two seconds.
    CoinController* moved = nullptr;
    for (CoinController* c : board->men)
        if ((c->transform()->position() - c->coinPos).magnitude() > 0.01f) moved = c;
    ASSERT_NE(moved, nullptr) << "the shot should have broken the rosette";
    board->resetCoins();
    EXPECT_TRUE(tutorialStriker->isStrikerBlocked);
    run(2.1);
    EXPECT_FALSE(tutorialStriker->isStrikerBlocked);
    run(2.0);
    EXPECT_LT((moved->transform()->position() - moved->coinPos).magnitude(), 1e-3);
    EXPECT_EQ(engine->activeScene()->name(), "TutorialBoard");  // reset without reloading
}

TEST_F(TutorialBoard, TheTutorialStartsLevelOneFromItsPageOrFromTheBoard) {
    useLevels("0.0:3.6:0.0:1\n-1.2:3.6:0.4:1,1.2:3.6:0.4:1\n", "");
    MatchSetup home;
    home.scene = "Home2";
    startMatch(home);
    run(1.0);
    TutorialManager* tm = DataManager::instance->tutorialManager;
    ASSERT_TRUE(tm->launchTutorialLevel);
    tm->showHowToPlay();
    tm->page2ButtonAction();
    run(1.5);
    ASSERT_EQ(engine->activeScene()->name(), "Game2");
    ASSERT_NE(matchController(), nullptr);
    EXPECT_EQ(LocalStorage::getInstance().game_Mode, GAME_MODE::CHALLENGE);
    EXPECT_EQ(gm->match().level.number, 1);
    EXPECT_TRUE(tm->tutorialPage3->activeSelf());  // the tips over the first turn

    // The same level by way of the practice board.
    tm->showHowToPlay();
    tm->practiceBoardAction();
    run(1.0);
    ASSERT_EQ(engine->activeScene()->name(), "TutorialBoard");
    engine->findObject("PracticeBoard")->getComponent<scenes::PracticeBoard>()->playLevel();
    run(1.5);
    ASSERT_EQ(engine->activeScene()->name(), "Game2");
    ASSERT_NE(matchController(), nullptr);
    EXPECT_EQ(gm->match().level.number, 1);
    EXPECT_TRUE(LocalStorage::getInstance().isTutorialShowing);
    EXPECT_TRUE(tm->tutorialPage3->activeSelf());
}

// The first turn's tip stands clear of the board (and so of the men it asks for) at every screen
// shape, and its pointer runs from the card to the striker.
TEST_F(TutorialBoard, TheFirstTurnsTipStandsClearOfTheBoardAndPointsAtTheStriker) {
    useLevels("0.0:3.6:0.0:1\n-1.2:3.6:0.4:1,1.2:3.6:0.4:1\n", "");
    struct Size {
        int w, h;
    } sizes[] = {{540, 960}, {1080, 2340}, {1536, 2048}, {1280, 720}};
    for (const Size& size : sizes) {
        MatchSetup home;
        home.scene = "Home2";
        home.width = size.w;
        home.height = size.h;
        startMatch(home);
        run(1.0);
        TutorialManager* tm = DataManager::instance->tutorialManager;
        tm->showHowToPlay();
        tm->page2ButtonAction();
        run(1.5);
        ASSERT_TRUE(tm->tutorialPage3->activeSelf()) << size.w << "x" << size.h;
        ASSERT_NE(matchController(), nullptr);
        const nlohmann::ordered_json frame = app::dumpScene(*engine);
        auto rectOf = [&](const std::string& path) {
            for (const auto& o : frame["objects"])
                if (o["path"] == path)
                    return engine::ScreenRect{o["rect"][0].get<float>(), o["rect"][1].get<float>(), o["rect"][2].get<float>(),
                                              o["rect"][3].get<float>()};
            ADD_FAILURE() << "no " << path;
            return engine::ScreenRect{};
        };
        std::string root;
        for (const auto& o : frame["objects"]) {
            const std::string p = o["path"];
            if (p.size() > 9 && p.compare(p.size() - 9, 9, "/Page3/Bg") == 0 && o["active"].get<bool>()) root = p.substr(0, p.size() - 3);
        }
        ASSERT_FALSE(root.empty());
        const engine::ScreenRect card = rectOf(root + "/Bg"), pointer = rectOf(root + "/Pointer");
        engine::Camera* cam = engine->mainCamera();
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (float x : {-3.6f, 3.6f})
            for (float z : {-3.6f, 3.6f}) {
                engine::Vec2 p = cam->worldToScreenPoint({x, 0, z});
                left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, p.y), bottom = std::max(bottom, p.y);
            }
        const bool clear = card.x >= right || card.x + card.w <= left || card.y >= bottom || card.y + card.h <= top;
        EXPECT_TRUE(clear) << size.w << "x" << size.h << ": the tip card lies over the board";
        EXPECT_GE(card.x, -1.0f);
        EXPECT_LE(card.x + card.w, float(size.w) + 1);
        EXPECT_LE(card.y + card.h, float(size.h) + 1);
        // The pointer leaves the card toward the striker on its baseline.
        const engine::Vec2 striker = cam->worldToScreenPoint(gm->striker(1)->visualObject->transform()->position());
        const engine::Vec2 mid = pointer.center(), c = card.center();
        const float toStriker = std::hypot(striker.x - mid.x, striker.y - mid.y), cardToStriker = std::hypot(striker.x - c.x, striker.y - c.y);
        EXPECT_LT(toStriker, cardToStriker) << size.w << "x" << size.h;
        engine.reset();
    }
}
