/*
 * An engine is stepped by hand in ticks of a sixtieth of a second, and the tests check what
 * timers, tasks, tweens, lookups, the camera and the canvas have done after a known amount of game
 * time. Most scheduling tests share a fixture whose scene holds one object with one component;
 * both pointers are filled in by the scene builder and so are valid only once the scene is loaded.
 * The time scale and the single Hub instance are static and outlive an engine, so a test that
 * changes them has to put them back or reset them first.
 */
#include <gtest/gtest.h>

#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/UI.h"

using namespace engine;

namespace {
constexpr float kTick = 1.0f / 60.0f;

struct Probe : Component {
    // Null unless a test sets it, and then nothing is logged. The fixture uses the component only
    // as something to hang calls and tasks on.
    std::vector<std::string>* log = nullptr;
    std::string tagName;
    void awake() override { if (log) log->push_back(tagName + ":awake"); }
    void start() override { if (log) log->push_back(tagName + ":start"); }
    void onDestroy() override { if (log) log->push_back(tagName + ":destroy"); }
};

void run(Engine& e, float seconds) {
    // Rounded to the nearest frame, since the division may land just below a whole number and a
    // plain cast would lose a frame. A quarter of a second gives 15 frames.
    int frames = int(std::lround(seconds / kTick));
    for (int i = 0; i < frames; ++i) e.tick(kTick);
}

struct EngineFixture : ::testing::Test {
    Engine engine;
    GameObject* obj = nullptr;
    Probe* probe = nullptr;
    void SetUp() override {
        engine.registerScene("S", [this](Scene& s) {
            obj = s.createObject("obj");
            probe = obj->addComponent<Probe>();
        });
        engine.loadScene("S");
    }
};
}  // namespace

TEST_F(EngineFixture, NamedCallScheduledAgainRunsOnceAtTheLaterTime) {
    std::vector<double> ran;
    probe->invoke("next", 0.5f, [&] { ran.push_back(Time::time); });
    run(engine, 0.25f);
    // The same name replaces the waiting call, and the delay counts from now: 0.25 + 1.0 = 1.25.
    // Running on to 2.25 would also reveal the first call if it were still pending at 0.5.
    probe->invoke("next", 1.0f, [&] { ran.push_back(Time::time); });
    run(engine, 2.0f);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_NEAR(ran[0], 1.25, kTick);
}

TEST_F(EngineFixture, CancelAndRepeatingCalls) {
    int a = 0, b = 0;
    probe->invoke("a", 0.1f, [&] { ++a; });
    probe->invokeRepeating("b", 0.0f, 0.5f, [&] { ++b; });
    EXPECT_TRUE(probe->isInvoking("a"));
    probe->cancelInvoke("a");
    EXPECT_FALSE(probe->isInvoking("a"));
    // Stops well between the fourth call at 1.5 and a fifth at 2.0, so rounding to frames cannot
    // change the count.
    run(engine, 1.6f);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 4);  // 0, 0.5, 1.0, 1.5
    GameObject::destroy(obj);
    // The calls of a destroyed object are gone after the next tick; the repeating one would
    // otherwise stay for ever.
    engine.tick(kTick);
    EXPECT_EQ(engine.pendingInvokes(), 0u);
}

TEST_F(EngineFixture, TimeScaleZeroFreezesCallsTasksAndTweensUntilResumed) {
    int calls = 0;
    float taskTime = 0;
    probe->invoke("c", 1.0f, [&] { ++calls; });
    // Returning true keeps the task alive for the next frame.
    probe->startTask([&](float dt) { taskTime += dt; return true; });
    auto tw = Tweens::moveX(obj->transform(), 10.0f, 2.0f);
    tw->setEase(Ease::Linear);
    run(engine, 0.5f);
    float xAtPause = obj->transform()->position().x;
    float taskAtPause = taskTime;
    Time::timeScale = 0;
    // Longer than the call, due in half a second, and the tween, with 1.5 seconds left, would
    // need. Either would finish here if it ignored the time scale.
    run(engine, 5.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(obj->transform()->position().x, xAtPause);
    EXPECT_FLOAT_EQ(taskTime, taskAtPause);
    // The scale is static, so leaving it at zero would freeze the tests that run after this one.
    Time::timeScale = 1;
    run(engine, 0.5f);
    EXPECT_EQ(calls, 1);
    // Half a second before the pause and half after make one second of game time: half of the
    // two-second move to 10, hence 5.
    EXPECT_NEAR(obj->transform()->position().x, 5.0f, 0.1f);
    EXPECT_NEAR(taskTime, 1.0f, 2 * kTick);
}

TEST(Engine, ObjectsByTagKeepCreationOrderAndInactiveOnesAreSkipped) {
    Engine e;
    std::vector<GameObject*> made;
    e.registerScene("S", [&](Scene& s) {
        for (int i = 0; i < 6; ++i) {
            GameObject* g = s.createObject("c" + std::to_string(i));
            // Odd numbers are coins: c1, c3 and c5.
            g->setTag(i % 2 ? "Coin" : "Other");
            made.push_back(g);
        }
    });
    e.loadScene("S");
    auto first = GameObject::findGameObjectsWithTag("Coin");
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0]->name(), "c1");
    EXPECT_EQ(first[2]->name(), "c5");
    made[3]->setActive(false);
    // Moving c1 must not change its place in the result, which follows creation and not position.
    made[1]->transform()->setPosition({3, 0, 3});
    run(e, 0.1f);
    auto again = GameObject::findGameObjectsWithTag("Coin");
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0]->name(), "c1");
    EXPECT_EQ(again[1]->name(), "c5");
    EXPECT_EQ(GameObject::find("c3"), nullptr);  // inactive objects are not found by name
    EXPECT_EQ(GameObject::find("c4"), made[4]);
}

namespace {
struct Hub : Component {
    static inline Hub* instance = nullptr;
    static inline int removed = 0;
    void awake() override {
        if (instance && instance != this) {
            ++removed;
            GameObject::destroy(gameObject());
            // Leaves before the instance is overwritten, so the first object stays in charge and
            // the newcomer is the one that goes.
            return;
        }
        instance = this;
        GameObject::dontDestroyOnLoad(gameObject());
    }
    void onDestroy() override {
        // The duplicate runs this too when it is destroyed. Without the comparison it would clear
        // the pointer to the object that is still alive.
        if (instance == this) instance = nullptr;
    }
};
}  // namespace

TEST(Engine, SecondSingletonFromALaterSceneRemovesItself) {
    // Static values survive from one test to the next, so both are set before any scene is built.
    Hub::instance = nullptr;
    Hub::removed = 0;
    // Declared before the engine and so destroyed after it. The second "homeOnly" is still alive
    // at the end, and its onDestroy writes here while the engine is taken down.
    std::vector<std::string> log;
    Engine e;
    e.registerScene("Home", [&](Scene& s) {
        s.createObject("DataManager")->addComponent<Hub>();
        auto* p = s.createObject("homeOnly")->addComponent<Probe>();
        p->log = &log;
        p->tagName = "home";
    });
    e.registerScene("Game", [&](Scene& s) { s.createObject("gameOnly"); });
    e.loadScene("Home");
    Hub* first = Hub::instance;
    ASSERT_NE(first, nullptr);
    e.loadScene("Game");
    e.tick(kTick);
    EXPECT_EQ(GameObject::find("homeOnly"), nullptr);
    EXPECT_NE(GameObject::find("gameOnly"), nullptr);
    EXPECT_EQ(Hub::instance, first);
    // Builds a second Hub while the first is still alive, having been carried over from the first
    // visit.
    e.loadScene("Home");
    e.tick(kTick);
    e.tick(kTick);
    EXPECT_EQ(Hub::instance, first);
    EXPECT_EQ(Hub::removed, 1);
    int hubs = 0;
    for (GameObject* g : e.allObjects())
        if (g->name() == "DataManager") ++hubs;
    EXPECT_EQ(hubs, 1);
    // Only the object from the first visit has been destroyed so far; the one from the second is
    // still in the scene.
    EXPECT_EQ(std::count(log.begin(), log.end(), "home:destroy"), 1);
}

TEST(Engine, ScreenPointsConvertThroughTheOrthographicCamera) {
    Engine e({540, 960});
    Camera* cam = nullptr;
    e.registerScene("S", [&](Scene& s) {
        GameObject* g = s.createObject("Main Camera");
        g->setTag("MainCamera");
        g->transform()->setPosition({1, 10, 2});
        cam = g->addComponent<Camera>();
        // The size is half the visible height: 960 pixels over 8 units gives 120 per unit. A point
        // 120 pixels right of the centre, x = 390, is therefore one unit from the camera, at world
        // x 1 + 1 = 2.
        cam->orthographicSize = 4.0f;  // 120 px per unit
    });
    e.loadScene("S");
    ASSERT_EQ(e.mainCamera(), cam);
    struct Case {
        float heading;
        Vec2 screen;
        Vec3 world;
    } cases[] = {
        {0, {270, 480}, {1, 0, 2}},
        {0, {390, 480}, {2, 0, 2}},      // right is +x
        {0, {270, 360}, {1, 0, 3}},      // up is +z
        {180, {390, 480}, {0, 0, 2}},    // turned round: right is -x
        {180, {270, 360}, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        // A pitch of 90 degrees looks straight down. From a height of 10, a depth of 10 lands on
        // the ground at y = 0.
        cam->transform()->setEulerAngles({90, c.heading, 0});
        Vec3 w = cam->screenToWorldPoint(c.screen, 10.0f);
        EXPECT_NEAR(w.x, c.world.x, 1e-4) << c.heading;
        EXPECT_NEAR(w.z, c.world.z, 1e-4) << c.heading;
        EXPECT_NEAR(w.y, 0.0f, 1e-4);
        Vec2 back = cam->worldToScreenPoint(w);
        EXPECT_NEAR(back.x, c.screen.x, 1e-3);
        EXPECT_NEAR(back.y, c.screen.y, 1e-3);
    }
}

TEST(Tweens, EveryEaseMeetsItsEndPoints) {
    // Walks the enum by number and takes InOutFlash as the last value; an ease added after it
    // needs a new bound here.
    for (int i = 0; i <= int(Ease::InOutFlash); ++i) {
        Ease e = Ease(i);
        EXPECT_NEAR(evaluateEase(e, 0.0f), 0.0f, 1e-5) << i;
        EXPECT_NEAR(evaluateEase(e, 1.0f), 1.0f, 1e-5) << i;
    }
    EXPECT_GT(evaluateEase(Ease::OutBack, 0.7f), 1.0f);  // overshoots before settling
    EXPECT_LT(evaluateEase(Ease::InBack, 0.2f), 0.0f);
}

TEST_F(EngineFixture, SequenceRunsStepsInOrderAndKillByTargetStopsIt) {
    std::vector<std::string> steps;
    auto seq = Tweens::sequence();
    seq->append(Tweens::scale(obj->transform(), {2, 2, 2}, 0.5f));
    seq->appendCallback([&] { steps.push_back("grown"); });
    seq->appendInterval(0.5f);
    seq->append(Tweens::scale(obj->transform(), {0, 0, 0}, 0.5f));
    seq->appendCallback([&] { steps.push_back("gone"); });
    // The steps take 0.5 to grow, 0.5 to wait and 0.5 to shrink. At 0.6 the sequence is in the
    // wait, with the scale held at 2; at 1.6 all of it is over.
    run(engine, 0.6f);
    EXPECT_EQ(steps, std::vector<std::string>{"grown"});
    EXPECT_FLOAT_EQ(obj->transform()->localScale().x, 2.0f);
    run(engine, 1.0f);
    EXPECT_EQ(steps, (std::vector<std::string>{"grown", "gone"}));
    EXPECT_NEAR(obj->transform()->localScale().x, 0.0f, 1e-5);

    auto tw = Tweens::moveX(obj->transform(), 5.0f, 1.0f);
    run(engine, 0.2f);
    // The tween was made from the transform, yet naming its object is enough to stop it. It stays
    // where it was and does not jump to its end.
    Tweens::kill(obj);
    float x = obj->transform()->position().x;
    run(engine, 1.0f);
    EXPECT_FLOAT_EQ(obj->transform()->position().x, x);
    EXPECT_FALSE(tw->isActive());
}

TEST(UI, CanvasLayoutTapsAndSliders) {
    Engine e({540, 960});
    Button* button = nullptr;
    Slider* slider = nullptr;
    int clicks = 0;
    std::vector<float> values;
    e.registerScene("S", [&](Scene& s) {
        GameObject* root = s.createObject("Canvas");
        root->addComponent<RectTransform>();
        root->addComponent<Canvas>();
        GameObject* b = s.createObject("Button", root->transform());
        b->addComponent<RectTransform>()->place({0.5f, 1.0f}, {0, -200}, {400, 200});
        b->addComponent<Image>();
        button = b->addComponent<Button>();
        button->addListener([&] { ++clicks; });
        GameObject* sl = s.createObject("Slider", root->transform());
        sl->addComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {1000, 100});
        slider = sl->addComponent<Slider>();
        slider->minValue = -1;
        slider->maxValue = 1;
        slider->onValueChanged.push_back([&](float v) { values.push_back(v); });
    });
    e.loadScene("S");
    // Reference 1080x1920 at half size: the button's centre is 100 px above the bottom.
    ScreenRect r = button->gameObject()->rect()->screenRect();
    // The 400 by 200 button becomes 200 by 100 pixels, centred at 270, 860. Its left edge is 270 -
    // 100 = 170 and its top edge 860 - 50 = 810, with y counted downwards.
    EXPECT_NEAR(r.x, 170, 0.01);
    EXPECT_NEAR(r.y, 810, 0.01);
    EXPECT_NEAR(r.w, 200, 0.01);
    auto tap = [&](float x, float y) {
        e.handleEvent(InputEvent::pointer(InputEvent::Kind::PointerDown, x, y));
        e.handleEvent(InputEvent::pointer(InputEvent::Kind::PointerUp, x, y));
        e.tick(kTick);
    };
    tap(270, 860);
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    tap(270, 860);
    EXPECT_EQ(clicks, 1);
    tap(270, 100);  // nothing there
    EXPECT_EQ(clicks, 1);

    // At half size the slider is 500 pixels wide, from 20 to 520. The tap is 450 along, or 0.9,
    // and -1 + 0.9 * 2 = 0.8.
    tap(470, 480);  // nine tenths along the slider
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], 0.8f, 1e-4);
    slider->setValue(0.25f);  // code changes are heard too
    slider->setValue(0.25f);  // no change, no call
    slider->setValue(5.0f);   // clamped
    // One value from the tap, one from 0.25 and one from the clamped 5; the repeated 0.25 adds
    // none.
    EXPECT_EQ(values.size(), 3u);
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
}

TEST_F(EngineFixture, TaskKeepsItsOwnStateFromFrameToFrame) {
    std::vector<int> seen;
    int count = 0;
    engine.tick(kTick);
    // count is captured by value and the lambda is mutable, so the task counts in its own copy. If
    // the engine copied the task afresh each frame, the count would start again and the task would
    // not end.
    probe->startTask([&seen, count](float) mutable {
        seen.push_back(++count);
        return count < 3;
    });
    EXPECT_EQ(seen.size(), 0u);  // outside a frame it waits for the next one
    // Two ticks more than the task needs, to show that returning false at 3 really ends it.
    for (int i = 0; i < 5; ++i) engine.tick(kTick);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(EngineFixture, SequenceStopsWhenWhatItMovesIsDestroyed) {
    int calls = 0;
    auto seq = Tweens::sequence();
    seq->append(Tweens::moveX(obj->transform(), 3.0f, 0.5f));
    seq->appendCallback([&] { ++calls; });
    engine.tick(kTick);
    // Destroyed one frame into a move of half a second, so the callback behind it is still waiting
    // and must be dropped with the rest.
    GameObject::destroy(obj);
    run(engine, 1.0f);  // under the sanitizers a step into the destroyed object would be caught
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(seq->isActive());
}
