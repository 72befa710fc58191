// How long the engine has nothing to do, which lets a window sleep instead of drawing the same
// frame again: what needs every frame, what only needs the next delayed call, and what needs none.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/Backends.h"
#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/UI.h"

using namespace engine;

namespace {
constexpr float kIdleFrame = 1.0f / 60.0f;

struct IdleSpinner : Component {
    void update() override { transform()->setLocalPosition(transform()->localPosition() + Vec3{0.01f, 0, 0}); }
};
// Updates, but only shows what others changed.
struct IdleFollower : Component {
    void update() override {}
    bool animates() const override { return false; }
};

// Moves, but a few frames a second show it well enough.
struct IdleSlowSpinner : IdleSpinner {
    float animationRate() const override { return 20.0f; }
};

struct Idle : ::testing::Test {
    Engine e;
    GameObject* obj = nullptr;
    void SetUp() override {
        Time::timeScale = 1.0f;
        e.setPhysicsFactory(app::physicsFactory(""));
        e.registerScene("S", [&](Scene& s) { obj = s.createObject("o"); });
        e.loadScene("S");
        e.tick(kIdleFrame);
        e.tick(kIdleFrame);
    }
    void TearDown() override { Time::timeScale = 1.0f; }
};
}  // namespace

TEST_F(Idle, NothingToDoIsForeverAndEachThingThatMovesNeedsEveryFrame) {
    EXPECT_TRUE(std::isinf(e.idleFor()));
    struct Case {
        std::string what;
        std::function<void()> start, stop;
    };
    Component* owner = obj->addComponent<IdleFollower>();
    e.tick(kIdleFrame);
    std::uint64_t task = 0;
    IdleSpinner* spinner = nullptr;
    const std::vector<Case> cases = {
        {"a task", [&] { task = owner->startTask([](float) { return true; }); }, [&] { owner->stopTask(task); }},
        {"a tween", [&] { Tweens::move(obj->transform(), {1, 0, 0}, 2.0f); }, [&] { Tweens::kill(obj); }},
        {"a component that animates", [&] { spinner = obj->addComponent<IdleSpinner>(); }, [&] { spinner->setEnabled(false); }},
    };
    for (const Case& c : cases) {
        c.start();
        e.tick(kIdleFrame);
        EXPECT_EQ(e.idleFor(), 0.0) << c.what;
        c.stop();
        e.tick(kIdleFrame);
        e.tick(kIdleFrame);
        EXPECT_TRUE(std::isinf(e.idleFor())) << c.what << " ended";
    }
}

TEST_F(Idle, ADelayedCallIsWaitedForOnTheGameClock) {
    Component* owner = obj->addComponent<IdleFollower>();
    e.tick(kIdleFrame);
    bool ran = false;
    owner->invoke("later", 2.0f, [&] { ran = true; });
    EXPECT_NEAR(e.idleFor(), 2.0, 1e-6);
    Time::timeScale = 0.5f;  // the game clock runs at half speed: twice as long on the wall clock
    EXPECT_NEAR(e.idleFor(), 4.0, 1e-6);
    Time::timeScale = 0.0f;  // paused: it never comes
    EXPECT_TRUE(std::isinf(e.idleFor()));
    Time::timeScale = 1.0f;
    // A sleeping window wakes when it is due and ticks the time it slept in one frame.
    e.tick(float(e.idleFor()));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(std::isinf(e.idleFor()));
}

TEST_F(Idle, MovingBodiesNeedFramesUntilTheBoardSettles) {
    auto* rb = obj->addComponent<Rigidbody>();
    obj->addComponent<CapsuleCollider>(0.1f, 0.2f);
    e.tick(kIdleFrame);
    rb->setVelocity({1, 0, 0});
    e.tick(kIdleFrame);
    EXPECT_EQ(e.idleFor(), 0.0);
    rb->setVelocity({});
    for (int i = 0; i < 5; ++i) e.tick(kIdleFrame);
    EXPECT_TRUE(std::isinf(e.idleFor()));
}

TEST_F(Idle, ASlowerAnimationIsWaitedForAtItsOwnRateUnlessSomethingComesSooner) {
    auto* slow = obj->addComponent<IdleSlowSpinner>();
    Component* owner = obj->addComponent<IdleFollower>();
    e.tick(kIdleFrame);
    EXPECT_NEAR(e.idleFor(), 1.0 / 20.0, 1e-9);
    owner->invoke("soon", 0.01f, [] {});
    EXPECT_NEAR(e.idleFor(), 0.01, 1e-6);
    auto* fast = obj->addComponent<IdleSpinner>();
    e.tick(kIdleFrame);
    EXPECT_EQ(e.idleFor(), 0.0);
    fast->setEnabled(false);
    slow->setEnabled(false);
    e.tick(kIdleFrame);
    EXPECT_TRUE(std::isinf(e.idleFor()));
}
