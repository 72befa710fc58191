// What a person sees while pulling the striker back: the power ring over the whole pull, and the
// aim guide where the match offers it and the switch allows it.
#include "tests/game/GameFixture.h"

#include "striker/AimGuide.h"
#include "striker/PowerGauge.h"

using namespace testing_game;
using engine::InputEvent;
using engine::Vec2;
using engine::Vec3;

namespace {

struct Aiming : GameFixture {
    void begin(GAME_MODE mode) {
        MatchSetup m = MatchSetup::of(mode);
        m.layout = layoutOf({{0.0f, 1.0f, CoinController::COIN_WHITE}, {1.5f, 1.8f, CoinController::COIN_BLACK}});
        startMatch(m);
        if (mode == GAME_MODE::LOCAL) gm->setOppositeNoRotation();
        run(3.0);
    }
    void pointer(InputEvent::Kind k, Vec3 world) {
        Vec2 p = engine->mainCamera()->worldToScreenPoint(world);
        engine->handleEvent(InputEvent::pointer(k, p.x, p.y));
    }
    Vec3 at() { return striker(1)->visualObject->transform()->position(); }
    // Presses on the striker and pulls straight back by `d`, holding on.
    void pullBack(float d) {
        pointer(InputEvent::Kind::PointerDown, at());
        frames(1);
        pointer(InputEvent::Kind::PointerMove, at() + Vec3{0, 0, -d});
        frames(2);
    }
    AimGuide* guide() { return engine->findObject("AimGuide")->getComponent<AimGuide>(); }
    PowerGauge* gauge() { return engine->findObject("PowerGauge")->getComponent<PowerGauge>(); }
};

}  // namespace

TEST_F(Aiming, ThePowerRingGrowsOverTheWholePullFromCalmToHot) {
    begin(GAME_MODE::PRACTICE);
    pullBack(0.32f);
    ASSERT_TRUE(gauge()->isShowing());
    int soft = gauge()->litTicks();
    float softFraction = PowerGauge::pullFraction(*striker(1));
    // Past the point where the striker's power circle stops growing (0.4 units), the ring still grows.
    pointer(InputEvent::Kind::PointerMove, at() + Vec3{0, 0, -0.8f});
    frames(2);
    int middle = gauge()->litTicks();
    pointer(InputEvent::Kind::PointerMove, at() + Vec3{0, 0, -1.45f});
    frames(2);
    int hard = gauge()->litTicks();
    EXPECT_LT(soft, middle);
    EXPECT_LT(middle, hard);
    EXPECT_EQ(hard, int(gauge()->ticks.size()) - 1);
    EXPECT_LT(softFraction, 0.05f);
    EXPECT_GT(PowerGauge::pullFraction(*striker(1)), 0.95f);
    // Calm blue-green at the softest pull, hot red at the hardest.
    engine::Color calm = PowerGauge::heat(0), hot = PowerGauge::heat(1);
    EXPECT_GT(calm.b, calm.r);
    EXPECT_GT(hot.r, 0.8f);
    EXPECT_LT(hot.b, 0.3f);
    // Let go: the ring goes with the shot.
    pointer(InputEvent::Kind::PointerUp, at() + Vec3{0, 0, -1.45f});
    frames(2);
    EXPECT_FALSE(gauge()->isShowing());
}

TEST_F(Aiming, TheGuideShowsWhatTheShotMeetsFirstInPracticeAndAgainstTheComputer) {
    struct Case {
        GAME_MODE mode;
        const char* flag;  // the stored switch, or none
        bool shown;
    } cases[] = {
        {GAME_MODE::PRACTICE, nullptr, true},  // on by default
        {GAME_MODE::CPU, "1", true},
        {GAME_MODE::PRACTICE, "0", false},
        {GAME_MODE::CPU, "0", false},
        {GAME_MODE::LOCAL, "1", false},  // two people at one device play without it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode == GAME_MODE::CPU ? "computer" : c.mode == GAME_MODE::LOCAL ? "local" : "practice") +
                     " switch " + (c.flag ? c.flag : "unset"));
        if (c.flag) prefs.set("settings_aimguide", engine::PrefValue::ofString(c.flag));
        begin(c.mode);
        pullBack(0.9f);
        EXPECT_EQ(guide()->isShowing(), c.shown);
        EXPECT_TRUE(gauge()->isShowing());  // the power shows whatever the switch
        if (c.shown) {
            // The line runs straight up to the white man in front; the ghost touches it.
            const ShotPreview& p = guide()->preview();
            EXPECT_EQ(p.meets, ShotPreview::Meets::Man);
            EXPECT_NEAR(p.ghost.x, 0.0f, 1e-3f);
            EXPECT_NEAR(p.ghost.z, 1.0f - (0.13f + 0.17f), 1e-3f);
            EXPECT_TRUE(guide()->ghost->activeSelf());
            EXPECT_TRUE(guide()->arrow->activeSelf());
            int dots = 0;
            for (engine::GameObject* d : guide()->dots) dots += d->activeSelf();
            EXPECT_GT(dots, 10);
            for (engine::GameObject* d : guide()->dots)
                if (d->activeSelf()) {
                    EXPECT_NEAR(d->transform()->position().x, 0.0f, 1e-3f);
                }
        }
        pointer(InputEvent::Kind::PointerUp, at() + Vec3{0, 0, -0.9f});
        frames(2);
        EXPECT_FALSE(guide()->isShowing());
        TearDown();
        prefs = engine::MemoryPreferenceStore();
    }
}
