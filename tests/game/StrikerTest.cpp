// The striker on a real board with real physics: placement, the blocked state, the drag and the
// shot, pocketing, and the end of the shot.
#include "tests/game/GameFixture.h"

#include "match/PocketController.h"
#include "board/BoardGeometry.h"
#include "platform/Debug.h"
#include "striker/StrikerBaseMover.h"
#include "striker/StrikerTriggerController.h"

using namespace testing_game;
using engine::InputEvent;
using engine::Vec2;
using engine::Vec3;

namespace {
// Tests here mostly act through pointer events at screen points, so the camera, the touch handling
// and the physics all take part. A few set a velocity or call shoot() directly where only the
// motion matters.
struct Striker : GameFixture {
    void practice(std::optional<std::vector<scenes::LayoutEntry>> layout = std::nullopt) {
        MatchSetup m = MatchSetup::of(GAME_MODE::PRACTICE);
        m.layout = std::move(layout);
        startMatch(m);
        run(3.0);  // the first turn is handed out and the striker has settled
    }
    Vec2 screenOf(Vec3 w) { return engine->mainCamera()->worldToScreenPoint(w); }
    // The event is only handed in here; the callers run a frame afterwards so that the game can
    // react to it.
    void pointer(InputEvent::Kind k, Vec3 world) {
        Vec2 p = screenOf(world);
        engine->handleEvent(InputEvent::pointer(k, p.x, p.y));
    }
    // Press on the striker, pull through the given offsets (world units), one frame each.
    void drag(std::initializer_list<Vec3> offsets, bool release = true) {
        // The touch point is read once, so every offset is measured from it and not from the
        // offset before.
        Vec3 at = striker(1)->visualObject->transform()->position();
        pointer(InputEvent::Kind::PointerDown, at);
        frames(1);
        for (Vec3 o : offsets) {
            pointer(InputEvent::Kind::PointerMove, at + o);
            frames(1);
        }
        // With release off the pointer stays down, and a test can read the thrust before the shot
        // leaves. With release on, the list must hold at least one offset, because the last one is
        // where the pointer goes up.
        if (release) {
            pointer(InputEvent::Kind::PointerUp, at + *(offsets.end() - 1));
            frames(1);
        }
    }
    float speedOfStriker() { return striker(1)->body()->velocity().magnitude(); }
};
}  // namespace

TEST_F(Striker, SliderMovesControllerAndBodyAlongX) {
    practice();
    StrikerController* sc = striker(1);
    Vec3 before = sc->visualObject->transform()->position();
    // The slider value is the x position in world units, so 0.35 must show up unchanged on both
    // the controller and the body.
    sc->strikerBaseMover->baseMoverSlider->setValue(0.35f);
    EXPECT_FLOAT_EQ(sc->transform()->position().x, 0.35f);
    EXPECT_FLOAT_EQ(sc->visualObject->transform()->position().x, 0.35f);
    EXPECT_FLOAT_EQ(sc->visualObject->transform()->position().z, before.z);
    EXPECT_FLOAT_EQ(sc->visualObject->transform()->position().y, before.y);
}

TEST_F(Striker, ShortPullDoesNotShoot) {
    practice();
    // Emptied first, so that the message found below can only come from this drag.
    engine::Debug::clear();
    drag({{0, 0, -0.1f}, {0, 0, -0.25f}});
    EXPECT_EQ(striker(1)->thrust, 0.0f);
    EXPECT_TRUE(striker(1)->isStrikerRested);
    EXPECT_TRUE(engine::Debug::contains("Not Enough Thrust"));
    // The slider is usable again after the refused shot, so the player can still place the
    // striker.
    EXPECT_TRUE(striker(1)->strikerBaseMover->baseMoverSlider->interactable);
    run(0.5);
    EXPECT_LT(speedOfStriker(), 1e-4f);
}

TEST_F(Striker, PullBackAndForthShootsWithTheReleasePointAlongItsDirection) {
    practice();
    // Pull to 0.8 (down and to the left), then come back to 0.5 from the touch point and let go.
    Vec3 pulled = Vec3{-0.3f, 0, -0.7416f};
    drag({pulled * 0.5f, pulled, pulled * (0.5f / 0.8f)});
    EXPECT_FALSE(striker(1)->isStrikerRested);
    Vec3 v = striker(1)->body()->velocity();
    Vec3 dir = (-pulled).normalized();
    EXPECT_NEAR(v.normalized().dot(dir), 1.0f, 1e-3);
    // A continuous force for one step: speed = thrust x step / mass (less one frame of drag).
    EXPECT_NEAR(v.magnitude(), 6000.0f * board::kPhysicsStep / board::kStrikerMass, 0.6f);
}

// What a release shoots after a pull through these readings: the release point counts, past the
// longest drag is full power, and back inside the dead zone there is no shot.
TEST_F(Striker, TheReleasePointOfAPullSetsThePower) {
    struct Case {
        const char* what;
        std::vector<float> pulls;  // distances pulled straight back, one frame each
        bool releaseWithLastMove;  // the last move and the release arrive in the same frame
        float thrust;              // 0: no shot
    };
    const Case cases[] = {
        {"past the longest drag after readings below it", {1.2f, 1.45f, 1.7f, 2.0f}, false, 18000.0f},
        {"the release in the frame of the last move", {0.4f, 1.0f}, true, 12000.0f},
        {"a single move released at once", {1.4f}, true, 16800.0f},
        {"back into the dead zone", {0.5f, 0.8f, 0.1f}, false, 0.0f},
        {"back onto the striker in the release frame", {0.5f, 0.8f, 0.0f}, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        practice();
        engine::Debug::clear();
        StrikerController* sc = striker(1);
        Vec3 at = sc->visualObject->transform()->position();
        pointer(InputEvent::Kind::PointerDown, at);
        frames(1);
        for (size_t i = 0; i < c.pulls.size(); ++i) {
            pointer(InputEvent::Kind::PointerMove, at + Vec3{0, 0, -c.pulls[i]});
            if (i + 1 < c.pulls.size() || !c.releaseWithLastMove) frames(1);
        }
        if (c.thrust == 0.0f && !c.releaseWithLastMove) {
            EXPECT_FALSE(sc->powerCircleObject->activeSelf());  // the ring went away with the pull
            EXPECT_TRUE(sc->glowCircleObject->activeSelf());
        }
        pointer(InputEvent::Kind::PointerUp, at + Vec3{0, 0, -c.pulls.back()});
        frames(2);
        if (c.thrust == 0.0f) {
            EXPECT_TRUE(sc->isStrikerRested);
            EXPECT_TRUE(engine::Debug::contains("Not Enough Thrust"));
            EXPECT_LT(speedOfStriker(), 1e-4f);
        } else {
            EXPECT_FALSE(engine::Debug::contains("Not Enough Thrust"));
            EXPECT_NEAR(speedOfStriker(), c.thrust * board::kPhysicsStep / board::kStrikerMass, 0.8f);
        }
        TearDown();
    }
}

TEST_F(Striker, ALongerPullNeverShootsWeaker) {
    float last = 0.0f;
    for (float d : {0.4f, 0.9f, 1.4f, 1.49f, 1.5f, 1.8f, 2.5f, 4.0f}) {
        practice();
        drag({{0, 0, -d / 3}, {0, 0, -d * 2 / 3}, {0, 0, -d}});  // a quick pull over three frames
        frames(1);
        float speed = speedOfStriker();
        EXPECT_GE(speed, last - 1e-3f) << "pull " << d;
        last = speed;
        TearDown();
    }
}

TEST_F(Striker, ManUnderTheRestingStrikerBlocksItUntilTheSliderMovesClear) {
    practice(layoutOf({{0.0f, -2.19f, CoinController::COIN_BLACK}, {0.0f, 1.0f, CoinController::COIN_WHITE}}));
    StrikerController* sc = striker(1);
    EXPECT_TRUE(sc->isStrikerBlocked);
    EXPECT_TRUE(sc->strikerBlockedGlowObject->activeSelf());
    EXPECT_FALSE(sc->glowCircleObject->activeSelf());
    // A pull of 0.6 would be long enough to shoot, so it is the blocked state that keeps the
    // thrust at zero.
    drag({{0, 0, -0.6f}});
    EXPECT_TRUE(sc->isStrikerRested);  // the touch was refused
    EXPECT_EQ(sc->thrust, 0.0f);
    // The block is lifted by the physics once the striker has moved off the man, hence the short
    // run before the check.
    sc->strikerBaseMover->baseMoverSlider->setValue(1.0f);
    run(0.2);
    EXPECT_FALSE(sc->isStrikerBlocked);
    EXPECT_FALSE(sc->strikerBlockedGlowObject->activeSelf());
}

TEST_F(Striker, ManDrivenIntoAPocketShrinksThereAndIsRecordedOnce) {
    practice(layoutOf({{2.2f, 2.2f, CoinController::COIN_BLACK}}));
    CoinController* c = firstOfType(CoinController::COIN_BLACK);
    c->body()->setVelocity(Vec3{1, 0, 1}.normalized() * 3.0f);
    run(1.2);
    EXPECT_FALSE(c->isCoinActive);
    Vec3 pt3 = engine->findObject("PT3")->transform()->position();
    EXPECT_LT((c->transform()->position() - pt3).magnitude(), 1e-4);
    EXPECT_NEAR(c->transform()->localScale().x, c->coinScale.x / 1.2f, 1e-4);
    EXPECT_EQ(gm->match().shot.dropped.size(), 1u);
}

TEST_F(Striker, PocketedStrikerSlidesIntoItsPocketAndTheTurnEndsHalfASecondLater) {
    practice(layoutOf({{-1.0f, 1.0f, CoinController::COIN_WHITE}}));
    StrikerController* sc = striker(1);
    // Aim at the bottom-right pocket along the baseline: face +x and shoot.
    sc->strikerBaseMover->baseMoverSlider->setValue(1.26f);
    frames(1);
    Vec3 pt2 = engine->findObject("PT2")->transform()->position();
    Vec3 from = sc->visualObject->transform()->position();
    sc->visualObject->transform()->setEulerAngles({0, engine::directionToHeading(pt2 - from), 0});
    sc->shoot(9000);
    bool seenPotted = false;
    for (int f = 0; f < 60 * 4 && !seenPotted; ++f) {
        frames(1);
        seenPotted = gm->isStrikerPotted();
    }
    ASSERT_TRUE(seenPotted);
    auto* trig = sc->visualObject->getComponent<StrikerTriggerController>();
    run(0.5 + 2 * kFrame);
    EXPECT_LT((sc->visualObject->transform()->position() - pt2).magnitude(), 1e-4);
    EXPECT_NEAR(sc->visualObject->transform()->localScale().x, trig->originalScale.x / 1.2f, 1e-4);
    // Once everything is still the turn ends, half a second later than usual.
    bool delayed = false, scored = false;
    for (int f = 0; f < 60 * 6 && !scored; ++f) {
        frames(1);
        delayed = delayed || sc->isInvoking("changePlayerTurn");
        scored = toast() == "Striker Potted";
    }
    EXPECT_TRUE(delayed);
    EXPECT_TRUE(scored);
}

TEST_F(Striker, EndOfShotWaitsUntilTheMenAreStill) {
    practice(layoutOf({{0.0f, -1.3f, CoinController::COIN_WHITE}}));
    StrikerController* sc = striker(1);
    size_t snapshots = gm->movesSaved();
    sc->shoot(18000);
    run(0.9);
    EXPECT_FALSE(sc->strikerThrusted);
    // The men still roll at the 1 s check, so the check repeats until they stop.
    CoinController* man = firstOfType(CoinController::COIN_WHITE);
    bool rollingAtFirstCheck = man->body()->velocity().sqrMagnitude() >= 0.001f;
    run(0.2);
    if (rollingAtFirstCheck) {
        EXPECT_FALSE(sc->strikerThrusted);
    }
    run(8.0);
    EXPECT_TRUE(sc->isStrikerRested);
    EXPECT_EQ(gm->movesSaved(), snapshots + 1);
    EXPECT_LT(man->body()->velocity().sqrMagnitude(), 0.0001f);
}

TEST_F(Striker, APullPastTheLongestDragInOneFrameShootsAtFullPower) {
    practice();
    engine::Debug::clear();
    // The very first reading is already past the limit, so there is no earlier one to keep. The
    // thrust becomes the full 18000 and not zero.
    drag({{0, 0, -2.5f}});
    EXPECT_FALSE(engine::Debug::contains("Not Enough Thrust"));
    EXPECT_FALSE(striker(1)->isStrikerRested);
    frames(1);
    EXPECT_NEAR(speedOfStriker(), 18000.0f * board::kPhysicsStep / board::kStrikerMass, 0.8f);
}
