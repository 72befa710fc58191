// Small screen animations of the menus, on a bare canvas.
#include <gtest/gtest.h>

#include <cmath>

#include "menus/widgets/ButtonBase.h"
#include "menus/widgets/ButtonShaker.h"
#include "menus/rewards/CoinFlyer.h"
#include "menus/widgets/FullViewAnimator.h"
#include "menus/widgets/MarqueController.h"
#include "menus/widgets/PanelDependency.h"
#include "menus/widgets/Rotator.h"
#include "menus/widgets/blinkingText.h"
#include "menus/widgets/uiAnimator.h"
#include "menus/widgets/uiTabAnimate.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "progress/Constants.h"
#include "scenes/Scenes.h"

using namespace engine;

namespace {

// Checks the small menu animations frame by frame, away from the game's real scenes. A test that
// needs a scene stores a `build` function and then calls load(), which makes a bare canvas, lets
// `build` fill it and ticks one frame. The test then steps time with run() and reads scales,
// positions and alphas through locals that `build` has filled. Some widgets take their pace from
// shared values in Constants, so the fixture sets the frame time before a test and puts the values
// back after it.
constexpr float kFrameTime = 1.0f / 60.0f;

// The registered scene reads `build` when it loads, not when it is registered, so a test may set
// it at any point before load(). It captures the test's locals by reference, so the scene must not
// be loaded again once the test body has returned.
class Widgets : public ::testing::Test {
protected:
    // The fixed seed gives the coins the same scatter on each run. deltaTimeCustom is set by hand
    // because ticking the engine does not fill it in.
    void SetUp() override {
        Random::seed(3);
        Constants::deltaTimeCustom = kFrameTime;
        engine.registerScene("W", [this](Scene& s) {
            canvas = scenes::makeCanvas(s, "Canvas");
            build(s);
        });
    }
    // These values are static and outlive the fixture, so what one test left behind would be the
    // next one's starting point.
    void TearDown() override {
        Constants::deltaTimeCustom = 0;
        Constants::btnAnimValue = 1;
        Constants::gameNamePos = 1;
    }
    void load() {
        engine.loadScene("W");
        engine.tick(kFrameTime);
    }
    // Rounds to whole frames: 0.2 s is 12 ticks and run(kFrameTime) is exactly one. Cutting off
    // instead could lose a frame when the division lands just under a whole number.
    void run(float seconds) {
        for (int i = 0, n = int(std::lround(seconds / kFrameTime)); i < n; ++i) engine.tick(kFrameTime);
    }
    GameObject* element(Scene& s, const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
        GameObject* g = s.createObject(name, (parent ? parent : canvas)->transform());
        g->addComponent<RectTransform>()->place({0.5f, 0.5f}, pos, size);
        return g;
    }
    std::function<void(Scene&)> build = [](Scene&) {};
    Engine engine;
    GameObject* canvas = nullptr;
};

}  // namespace

TEST_F(Widgets, AButtonGivesWhilePressedAndSpringsBackWhenLetGo) {
    ButtonBase* b = nullptr;
    int clicks = 0;
    build = [&](Scene& s) {
        GameObject* g = element(s, "B", {0, 0}, {400, 200});
        g->addComponent<Image>();
        b = g->addComponent<ButtonBase>();
        b->addListener([&] { ++clicks; });
    };
    load();
    Vec2 p = b->gameObject()->rect()->screenRect().center();
    engine.handleEvent(InputEvent::pointer(InputEvent::Kind::PointerDown, p.x, p.y));
    run(0.2f);
    EXPECT_NEAR(b->transform()->localScale().x, 0.95f, 1e-4f);
    engine.handleEvent(InputEvent::pointer(InputEvent::Kind::PointerUp, p.x, p.y));
    run(0.5f);
    EXPECT_NEAR(b->transform()->localScale().x, 1.0f, 1e-4f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, APulsingButtonKeepsItsShapeAtTheDecorationsRateAndIsLeftAloneBetweenPulses) {
    ButtonShaker* shaker = nullptr;
    build = [&](Scene& s) { shaker = element(s, "B", {0, 0}, {200, 200})->addComponent<ButtonShaker>(); };
    load();
    Transform* t = shaker->transform();
    // Stepped as a sleeping window steps it, thirty frames a second, up to a moment after it
    // started (its first frame was the load's).
    double clock = kFrameTime;
    // Ticks until the clock reaches `seconds`, so the times must be asked in rising order.
    // Starting from 1/60, at(1.9) takes 57 ticks and stops at 1.9167; at(1.95) takes one more and
    // lands on 1.95, where the 1e-6 keeps rounding error from adding another.
    auto at = [&](double seconds) {
        while (clock + 1e-6 < seconds) {
            engine.tick(1.0f / 30.0f);
            clock += 1.0 / 30.0;
        }
        return t->localScale().x;
    };
    EXPECT_FLOAT_EQ(at(1.9), 1.0f);  // the first wait
    t->setLocalScale({0.95f, 0.95f, 0.95f});  // pressed meanwhile: not the shaker's to undo
    EXPECT_FLOAT_EQ(at(1.95), 0.95f);
    EXPECT_NEAR(at(2.97), 0.9f, 1e-3f);  // nearly a second into the pulse: all the way in
    const float out = at(3.3);           // on its way out
    EXPECT_GT(out, 0.95f);
    EXPECT_LT(out, 1.0f);
    EXPECT_FLOAT_EQ(at(3.7), 1.0f);  // over, and left so until the next
    EXPECT_FLOAT_EQ(at(3.95), 1.0f);
    EXPECT_NEAR(at(4.97), 0.9f, 1e-3f);  // the next, two seconds after the last
}

TEST_F(Widgets, ATabOpensBySmoothingFromNothingToFull) {
    uiTabAnimate *widen = nullptr, *fade = nullptr;
    build = [&](Scene& s) {
        // The two modes side by side: without forGroup the tab grows its scale, with it the tab
        // raises the alpha of the CanvasGroup on the same object.
        widen = element(s, "Widen", {0, 0}, {100, 100})->addComponent<uiTabAnimate>();
        GameObject* f = element(s, "Fade", {0, 0}, {100, 100});
        f->addComponent<CanvasGroup>();
        fade = f->addComponent<uiTabAnimate>();
        fade->forGroup = true;
    };
    load();
    float early = widen->transform()->localScale().x;
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 0.5f);
    run(0.1f);
    float alphaEarly = fade->getComponent<CanvasGroup>()->alpha;
    EXPECT_LT(alphaEarly, widen->transform()->localScale().x) << "a fade takes longer than a widening";
    run(1.5f);
    EXPECT_NEAR(widen->transform()->localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(fade->getComponent<CanvasGroup>()->alpha, 1.0f, 1e-3f);
    // Shown again: it opens again from nothing.
    widen->gameObject()->setActive(false);
    widen->gameObject()->setActive(true);
    // No tick lies between, so the reset to 0 comes with the activation itself and the open tab is
    // not seen for a frame first.
    EXPECT_FLOAT_EQ(widen->transform()->localScale().x, 0.0f);
    // Without a frame time the tab stands still.
    Constants::deltaTimeCustom = 0;
    // The engine still ticks with a full frame time; only the shared value is 0, and the tab steps
    // by that one.
    run(0.5f);
    EXPECT_FLOAT_EQ(widen->transform()->localScale().x, 0.0f);
}

TEST_F(Widgets, AMarqueeScrollsLeftAndWrapsAtItsWidthWithACopyBehind) {
    MarqueController* m = nullptr;
    build = [&](Scene& s) {
        GameObject* g = element(s, "Ticker", {0, 0}, {100, 60});
        g->rect()->anchorMin = g->rect()->anchorMax = {0, 0.5f};
        g->rect()->pivot = {0, 0.5f};
        Text* t = g->addComponent<Text>();
        t->text = "Pocket the queen, then cover it.";
        t->fontSize = 40;
        m = g->addComponent<MarqueController>();
    };
    load();
    const float w = m->width();
    ASSERT_GT(w, 0.0f);
    Transform* copy = m->transform()->find("Ticker copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(copy->gameObject()->rect()->anchoredPosition.x, w);
    EXPECT_EQ(copy->gameObject()->getComponent<Text>()->text, "Pocket the queen, then cover it.");
    // 200 units a second; the copy's left edge sits where the text ends.
    ScreenRect a = m->gameObject()->rect()->screenRect(), b = copy->gameObject()->rect()->screenRect();
    EXPECT_NEAR(b.x, a.x + a.w, 0.01f);
    // One and a quarter passes, so one wrap falls inside the run. For a width of 600 that is 3.75
    // s, 225 frames and 750 units, and the text then stands at -150.
    float seconds = w / 200.0f * 1.25f;
    run(seconds);
    float x = m->gameObject()->rect()->anchoredPosition.x;
    EXPECT_LE(x, 0.0f);
    EXPECT_GT(x, -w);
    const float frames = std::round(seconds / kFrameTime);  // each frame shows the scroll of the ones before
    EXPECT_NEAR(x, -std::fmod(200.0f * frames * kFrameTime, w), 0.05f);
}

TEST_F(Widgets, BlinkingSwingsBetweenHalfAndFullTwiceASecond) {
    struct Case {
        double t;
        float alpha;
    } cases[] = {{0.0, 0.5f}, {0.125, 0.75f}, {0.25, 1.0f}, {0.375, 0.75f}, {0.5, 0.5f}, {0.75, 1.0f}, {1.0, 0.5f}};
    // alphaAt is a plain function of time, so no scene is loaded. One swing takes half a second:
    // 0.125 is a quarter of it and gives 0.75, while 0.75 is one and a half swings and gives 1.
    for (const Case& c : cases) EXPECT_NEAR(blinkingText::alphaAt(c.t), c.alpha, 1e-5f) << c.t;
}

TEST_F(Widgets, RotatorFlagsAddUp) {
    Rotator *spin = nullptr, *still = nullptr;
    build = [&](Scene& s) {
        spin = element(s, "Spin", {0, 0}, {10, 10})->addComponent<Rotator>();
        spin->speed = 60;
        spin->ForwardZ = true;
        spin->ForwardX = spin->ReverseX = true;  // cancel out
        still = element(s, "Still", {0, 0}, {10, 10})->addComponent<Rotator>();
        still->ForwardY = still->ReverseY = true;
    };
    load();
    run(1.0f);
    Vec3 e = spin->transform()->localEulerAngles();
    // The load's own frame adds about one degree to the sixty of the run, which the tolerance of
    // 1.5 takes in.
    EXPECT_NEAR(e.z, 60.0f, 1.5f);
    EXPECT_NEAR(e.x, 0.0f, 1e-4f);
    EXPECT_NEAR(still->transform()->localEulerAngles().y, 0.0f, 1e-4f);
}

TEST_F(Widgets, DependentPanelsComeAndGoWithTheirPanel) {
    GameObject *panel = nullptr, *a = nullptr, *b = nullptr;
    build = [&](Scene& s) {
        panel = element(s, "Panel", {0, 0}, {10, 10});
        a = element(s, "A", {0, 0}, {10, 10});
        b = element(s, "B", {0, 0}, {10, 10});
        a->setActive(false);
        b->setActive(false);
        // The null entry must be passed over, or B behind it would not follow the panel.
        panel->addComponent<PanelDependency>()->otherPanels = {a, nullptr, b};
        panel->setActive(false);
    };
    load();
    panel->setActive(true);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_TRUE(b->activeSelf());
    panel->setActive(false);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
}

TEST_F(Widgets, AnAnimatedElementFollowsTheSharedValueIntoPlace) {
    uiAnimator* a = nullptr;
    build = [&](Scene& s) {
        GameObject* g = element(s, "Title", {0, 0}, {200, 100});
        g->rect()->anchorMin = g->rect()->anchorMax = {0.5f, 0};
        g->rect()->anchoredPosition = {0, 600};
        a = g->addComponent<uiAnimator>();
        a->animAlpha = a->animY = true;
    };
    Constants::btnAnimValue = 1;
    load();
    EXPECT_FLOAT_EQ(a->targetPosY, 600.0f);
    // With the shared value at 1 the element is shifted by 1.1 times its target, 600 - 1.1 * 600 =
    // -60; at 0 the shift is gone.
    EXPECT_NEAR(a->gameObject()->rect()->anchoredPosition.y, -60.0f, 1e-3f);  // 1.1 past its start
    EXPECT_FLOAT_EQ(a->getComponent<CanvasGroup>()->alpha, 0.0f);
    Constants::btnAnimValue = 0;
    // One frame is enough, as the element does no easing of its own: whoever changes the shared
    // value sets the pace.
    run(kFrameTime);
    EXPECT_NEAR(a->gameObject()->rect()->anchoredPosition.y, 600.0f, 1e-3f);
    EXPECT_FLOAT_EQ(a->getComponent<CanvasGroup>()->alpha, 1.0f);
}

TEST_F(Widgets, AFullViewSlidesInFromTheRightAndAwayHidingItsCanvas) {
    GameObject *viewCanvas = nullptr, *view = nullptr;
    FullViewAnimator* fva = nullptr;
    build = [&](Scene& s) {
        fva = canvas->addComponent<FullViewAnimator>();
        viewCanvas = scenes::makeCanvas(s, "ViewCanvas", 3);
        view = s.createObject("View", viewCanvas->transform());
        view->addComponent<RectTransform>()->stretch();
        view->setActive(false);
    };
    load();
    const float w = float(engine.screenWidth());
    fva->animateViewTowardsScreen(view);
    EXPECT_TRUE(view->activeSelf());
    // Put off screen at once, before a tick can show it in place. On a screen 1080 wide it starts
    // at 2160 and comes to rest at 540.
    EXPECT_FLOAT_EQ(view->transform()->position().x, 2 * w);
    run(0.55f);
    EXPECT_NEAR(view->transform()->position().x, w / 2, 0.01f);
    fva->animateViewAwayFromScreen(view, viewCanvas);
    // The canvas must stay on until the slide is over: still active after 0.3 s, off by 0.7 s.
    run(0.3f);
    EXPECT_TRUE(viewCanvas->activeSelf());
    run(0.4f);
    EXPECT_FALSE(viewCanvas->activeSelf());
    EXPECT_NEAR(view->transform()->position().x, 2 * w, 0.01f);
    EXPECT_FLOAT_EQ(view->transform()->localScale().x, 1.0f);
}

TEST_F(Widgets, FlyingCoinsReachTheirDestinationAndAreGone) {
    GameObject *from = nullptr, *to = nullptr;
    build = [&](Scene& s) {
        from = element(s, "From", {-300, 600}, {50, 50});
        to = element(s, "To", {300, -800}, {50, 50});
    };
    load();
    for (COIN_FLYER_TYPE type : {COIN_FLYER_TYPE::COLLECTING_REWARD, COIN_FLYER_TYPE::FINDING_OPPONENT}) {
        // Ids are kept beside the pointers because a coin that arrives is destroyed; from then on
        // it may be looked up by id only, not through `coins`.
        std::vector<std::uint64_t> ids;
        std::vector<CoinFlyer*> coins;
        for (int i = 0; i < 20; ++i) {
            GameObject* c = engine.activeScene()->createObject("Coin", canvas->transform());
            c->addComponent<RectTransform>()->place({0.5f, 0.5f}, {-300, 600}, {40, 40});
            auto* f = c->addComponent<CoinFlyer>();
            f->source = from;
            f->destination = to;
            f->flyerType = type;
            ids.push_back(c->id());
            coins.push_back(f);
        }
        engine.tick(kFrameTime);
        // Scattered about the start, above it.
        Vec3 start = from->transform()->position();
        // The spread is 400 canvas units to either side, and the canvas scale turns that into the
        // units of position(); the extra 1 absorbs rounding.
        float k = canvas->rect()->canvasScale();
        for (CoinFlyer* f : coins) {
            Vec3 p = f->transform()->position();
            EXPECT_LE(std::abs(p.x - start.x), 400 * k + 1);
            EXPECT_LE(p.y, start.y + 1);
        }
        // Collected rewards fly longer than the coins for a found opponent. Some of the twenty
        // must still be in flight at 1.3 s or 0.9 s, and none 0.4 s later.
        run(type == COIN_FLYER_TYPE::COLLECTING_REWARD ? 1.3f : 0.9f);
        int left = 0;
        for (auto id : ids) left += engine.objectById(id) ? 1 : 0;
        EXPECT_GT(left, 0) << "they arrive one after another";
        run(0.4f);
        for (auto id : ids) EXPECT_EQ(engine.objectById(id), nullptr);
    }
}
