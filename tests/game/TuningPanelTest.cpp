// The testers' physics tuning panel: only with --tuning, never by a tap; what it applies holds for
// the rest of the run.
#include "GameFixture.h"

#include "platform/Input.h"
#include "striker/EditModeManager.h"

using namespace testing_game;
using engine::InputEvent;

namespace {

// Drives the tuning panel as a tester would, with key and pointer events fed to the engine, then
// reads the result back from the bodies and materials of the running scene. The helpers look
// through the fixture's engine and gm, so gm has to point at the current match whenever they are
// used.
class TuningPanel : public GameFixture {
protected:
    // Applied values outlive a match, so they are dropped before the base teardown; otherwise
    // masses such as 3 and 4 would leak into the next test of the same process.
    void TearDown() override {
        EditModeManager::forgetApplied();
        GameFixture::TearDown();
    }
    void startTuning() {
        MatchSetup m;
        m.tuning = true;
        startMatch(m);
        openLocalMatch();
    }
    EditModeManager* panel() {
        for (engine::GameObject* g : engine->allObjects())
            if (auto* em = g->getComponent<EditModeManager>()) return em;
        return nullptr;
    }
    // A scene without a panel counts as closed, and so does a panel whose parent is inactive.
    bool panelShown() {
        EditModeManager* em = panel();
        return em && em->editPanel && em->editPanel->activeInHierarchy();
    }
    void press(const std::string& key) {
        engine->handleEvent(InputEvent::keyDown(key));
        frames(1);
    }
    // Press and release get a frame each, so the engine sees the pointer go down before it comes
    // up.
    void tapAt(engine::Vec2 p) {
        engine->handleEvent(InputEvent::pointer(InputEvent::Kind::PointerDown, p.x, p.y));
        frames(1);
        engine->handleEvent(InputEvent::pointer(InputEvent::Kind::PointerUp, p.x, p.y));
        frames(1);
    }
    // A missing object fails the test but returns only from this helper; the calling test carries
    // on.
    void tap(const std::string& name) {
        engine::GameObject* g = engine->findObject(name);
        ASSERT_NE(g, nullptr) << name;
        tapAt(g->rect()->screenRect().center());
    }
    // Strikers are read from the visual object of both seats, men from gm's coin list.
    std::vector<float> masses(bool strikers) {
        std::vector<float> out;
        if (strikers) {
            for (engine::GameObject* s : {striker(1)->visualObject, striker(2)->visualObject}) out.push_back(s->getComponent<engine::Rigidbody>()->mass());
        } else {
            for (engine::GameObject* c : gm->coinList()) out.push_back(c->getComponent<engine::Rigidbody>()->mass());
        }
        return out;
    }
};

}  // namespace

TEST_F(TuningPanel, WithoutTheFlagNeitherF2NorATapOnACornerOpensIt) {
    startMatch(MatchSetup::of(GAME_MODE::LOCAL));
    openLocalMatch();
    press("f2");
    frames(2);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(engine->findObject("TuningCorner"), nullptr);
    const float w = float(engine->screenWidth()), h = float(engine->screenHeight());
    for (engine::Vec2 corner : {engine::Vec2{20, 20}, engine::Vec2{8, 8}, engine::Vec2{w - 20, 20}, engine::Vec2{20, h - 20},
                                engine::Vec2{w - 20, h - 20}}) {
        tapAt(corner);
        EXPECT_FALSE(panelShown()) << corner.x << "," << corner.y;
        EXPECT_EQ(engine::Time::timeScale, 1.0f);
    }
}

TEST_F(TuningPanel, WithTheFlagF2OpensAndClosesItAndNoMassGoesBelowATenth) {
    startTuning();
    EditModeManager* em = panel();
    ASSERT_NE(em, nullptr);
    press("f2");
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(engine::Time::timeScale, 0.0f);

    em->coinMassSlider->setValue(0.0f);
    em->strikerMassSlider->setValue(-3.0f);
    EXPECT_FLOAT_EQ(em->tempCoinMass, EditModeManager::kMinMass);
    EXPECT_EQ(em->coinSliderMassValue->text, "0.10");
    tap("SaveMass");
    for (float m : masses(false)) EXPECT_FLOAT_EQ(m, 0.1f);
    for (float m : masses(true)) EXPECT_FLOAT_EQ(m, 0.1f);
    // Whatever reaches the working copies, the bodies keep a mass.
    em->tempCoinMass = 0.0f;
    em->tempStrikerMass = -1.0f;
    // The fields were set past the sliders, so the floor has to hold in the save itself: 0 and -1
    // both come out as 0.1.
    em->saveMassValues();
    for (float m : masses(false)) EXPECT_FLOAT_EQ(m, 0.1f);
    for (float m : masses(true)) EXPECT_FLOAT_EQ(m, 0.1f);

    press("f2");
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(TuningPanel, AppliedValuesHoldForTheNextMatchOfTheRun) {
    startTuning();
    EditModeManager* em = panel();
    ASSERT_NE(em, nullptr);
    engine::PhysicsWorld* world = engine->activeScene()->physics();
    // A copy, not a reference, so the later comparison is still with the values from before any
    // tuning.
    const engine::PhysicsMaterial boardBefore = world->material(em->groundPhysics);
    press("f2");
    // The same sliders serve whichever piece is picked, so the pick comes before the slider and
    // the save. The masses have a slider per kind and need no pick.
    tap("PickCoin");
    em->bounceSlider->setValue(0.9f);
    tap("SaveValues");
    tap("PickStriker");
    em->staticFrictionSlider->setValue(0.25f);
    tap("SaveValues");
    em->coinMassSlider->setValue(3.0f);
    em->strikerMassSlider->setValue(4.0f);
    tap("SaveMass");
    tap("CloseEdit");
    ASSERT_FALSE(panelShown());
    EXPECT_FLOAT_EQ(world->material(em->coinPhysics).bounciness, 0.9f);

    // The second round resets a match that itself began with carried-over values.
    for (int match = 0; match < 2; ++match) {
        SCOPED_TRACE(match);
        gm->resetGame();
        frames(2);
        // The reset builds the match anew, so gm, the panel and the physics world are all looked
        // up again before anything is read.
        gm = engine->findObject("GameManager")->getComponent<GameManager>();
        em = panel();
        ASSERT_NE(em, nullptr);
        world = engine->activeScene()->physics();
        EXPECT_FLOAT_EQ(world->material(em->coinPhysics).bounciness, 0.9f);
        EXPECT_FLOAT_EQ(world->material(em->strikerPhysics).staticFriction, 0.25f);
        // The board was never picked, so its material must not have taken the coin's 0.9 or the
        // striker's 0.25.
        EXPECT_FLOAT_EQ(world->material(em->groundPhysics).bounciness, boardBefore.bounciness);
        EXPECT_FLOAT_EQ(world->material(em->groundPhysics).staticFriction, boardBefore.staticFriction);
        for (float m : masses(false)) EXPECT_FLOAT_EQ(m, 3.0f);
        for (float m : masses(true)) EXPECT_FLOAT_EQ(m, 4.0f);
        // The panel shows what is in effect.
        press("f2");
        tap("PickCoin");
        EXPECT_EQ(em->sliderBounceValue->text, "0.90");
        EXPECT_EQ(em->coinSliderMassValue->text, "3.00");
        // Closing sets time running again, so the next round does not reset from a frozen match.
        press("f2");
    }
}
