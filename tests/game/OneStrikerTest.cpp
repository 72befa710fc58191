// One striker in play: during a turn only the striker of the player on turn is on the board;
// the other is hidden, without a collider, and no man ever meets it. A pocketed striker sinks
// and comes back on its baseline with a fade, never crossing the board; pocketed men fly to the
// trays over the panels.
#include "tests/game/GameFixture.h"

#include "app/Dump.h"
#include "board/BoardGeometry.h"
#include "striker/StrikerBaseMover.h"

using namespace testing_game;
using engine::InputEvent;
using engine::Vec2;
using engine::Vec3;

namespace {

struct OneStriker : GameFixture {
    Vec2 screenOf(Vec3 w) { return engine->mainCamera()->worldToScreenPoint(w); }
    void pointer(InputEvent::Kind k, Vec3 world) {
        Vec2 p = screenOf(world);
        engine->handleEvent(InputEvent::pointer(k, p.x, p.y));
    }
    // What the dump says of an object, by name.
    nlohmann::ordered_json dumped(const nlohmann::ordered_json& dump, const std::string& name) {
        for (const auto& o : dump["objects"])
            if (o["name"] == name) return o;
        return {};
    }
    bool onTurn(TURN who) {
        auto p = gm->match().phase;
        return gm->match().turn == who &&
               (p == rules::TurnPhase::HandedOut || p == rules::TurnPhase::Aiming || p == rules::TurnPhase::Shooting);
    }
};

}  // namespace

TEST_F(OneStriker, ThroughAMatchOnlyTheStrikerOnTurnIsOnTheBoard) {
    startMatch(MatchSetup::of(GAME_MODE::CPU));
    // The player pulls straight back by a random length and a random slant each turn.
    engine::Random::seed(77);
    int pull = -1;  // frame of the player's drag, -1 while none runs
    Vec3 at{}, to{};
    int computerTurnsSeen = 0, checkedByDump = 0;
    bool inComputerTurn = false;
    // Four rounds: the player's shot, then the computer's.
    for (int f = 0; f < 60 * 120 && !gm->isGameWon() && computerTurnsSeen < 5; ++f) {
        StrikerController* me = striker(1);
        if (pull < 0 && gm->match().turn == TURN::PLAYER_1 && gm->match().phase == rules::TurnPhase::Aiming) {
            at = me->visualObject->transform()->position();
            to = at + Vec3{engine::Random::range(-0.5f, 0.5f), 0, -engine::Random::range(0.5f, 1.4f)};
            pointer(InputEvent::Kind::PointerDown, at);
            pull = 0;
        } else if (pull >= 0) {
            ++pull;
            if (pull <= 6) pointer(InputEvent::Kind::PointerMove, at + (to - at) * (float(pull) / 6));
            if (pull == 8) {
                pointer(InputEvent::Kind::PointerUp, to);
                pull = -1;
            }
        }
        frames(1);
        if (engine->activeScene()->name() != "Game2") break;

        for (int p : {1, 2}) {
            StrikerController* sc = striker(p);
            TURN other = p == 1 ? TURN::PLAYER_2 : TURN::PLAYER_1;
            if (onTurn(other)) {
                EXPECT_FALSE(sc->visualObject->activeInHierarchy()) << "striker " << p << " shown in frame " << f;
            }
            if (sc->visualObject->activeInHierarchy()) continue;
            // Hidden: no man is ever where it lies.
            Vec3 hid = sc->visualObject->transform()->position();
            for (engine::GameObject* man : gm->coinList()) {
                if (!man->activeInHierarchy()) continue;
                Vec3 d = man->transform()->position() - hid;
                EXPECT_GE(std::hypot(d.x, d.z), board::kStrikerRadius + board::kManRadius)
                    << man->name() << " overlaps hidden striker " << p;
            }
        }
        bool computer = onTurn(TURN::PLAYER_2);
        if (computer && !inComputerTurn) ++computerTurnsSeen;
        inComputerTurn = computer;
        // Now and then the way a tool sees it: the dump.
        if (computer && f % 30 == 0) {
            auto dump = app::dumpScene(*engine);
            auto mine = dumped(dump, "Striker1");
            ASSERT_FALSE(mine.empty());
            EXPECT_FALSE(mine["active"].get<bool>());
            EXPECT_EQ(mine["collider"], "none");
            auto theirs = dumped(dump, "Striker2");
            EXPECT_TRUE(theirs["active"].get<bool>());
            EXPECT_NE(theirs["collider"], "none");
            ++checkedByDump;
        }
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GE(computerTurnsSeen, 4);
    EXPECT_GE(checkedByDump, 8);
}

TEST_F(OneStriker, APocketedStrikerSinksAndComesBackOnItsBaselineWithAFade) {
    MatchSetup m = MatchSetup::of(GAME_MODE::PRACTICE);
    m.layout = layoutOf({{-1.0f, 1.0f, CoinController::COIN_WHITE}});
    startMatch(m);
    run(3.0);
    StrikerController* sc = striker(1);
    auto* body = sc->visualObject->getComponent<engine::SpriteRenderer>();
    const engine::Color own = body->color;
    sc->strikerBaseMover->baseMoverSlider->setValue(1.26f);
    frames(1);
    Vec3 pt2 = engine->findObject("PT2")->transform()->position();
    Vec3 from = sc->visualObject->transform()->position();
    sc->visualObject->transform()->setEulerAngles({0, engine::directionToHeading(pt2 - from), 0});
    sc->shoot(9000);
    for (int f = 0; f < 240 && !gm->isStrikerPotted(); ++f) frames(1);
    ASSERT_TRUE(gm->isStrikerPotted());
    run(0.6);
    // Sunk: in the hole, smaller and darker.
    EXPECT_LT(body->color.r, own.r * 0.6f);
    // From here until it is ready again it is either in the pocket or on its baseline, never
    // anywhere between; on the baseline it fades in.
    bool back = false;
    float firstAlpha = -1, lastAlpha = 0;
    int fadeFrames = 0;
    for (int f = 0; f < 60 * 6 && (!back || sc->isSettling); ++f) {
        frames(1);
        Vec3 p = sc->visualObject->transform()->position();
        bool inPocket = (p - pt2).magnitude() < 0.05f;
        bool onBaseline = std::abs(p.z - board::kPlayer1BaselineZ) < 1e-4f;
        EXPECT_TRUE(inPocket || onBaseline) << "frame " << f << " at " << p.x << ", " << p.z;
        if (onBaseline) {
            back = true;
            if (firstAlpha < 0) firstAlpha = body->color.a;
            lastAlpha = body->color.a;
            if (sc->isSettling) ++fadeFrames;
        }
    }
    ASSERT_TRUE(back);
    EXPECT_LT(firstAlpha, 0.3f);
    EXPECT_FLOAT_EQ(lastAlpha, own.a);
    EXPECT_NEAR(fadeFrames, StrikerController::kReturnSeconds * 60, 2);
    EXPECT_FLOAT_EQ(body->color.r, own.r);  // its own colours again
}

TEST_F(OneStriker, APocketedManFliesToItsTrayOverThePanel) {
    MatchSetup m = MatchSetup::of(GAME_MODE::PRACTICE);
    m.layout = layoutOf({{2.2f, 2.2f, CoinController::COIN_BLACK}, {-1.0f, 1.0f, CoinController::COIN_WHITE}});
    startMatch(m);
    run(3.0);
    CoinController* man = firstOfType(CoinController::COIN_BLACK);
    auto* picture = man->getComponent<engine::SpriteRenderer>();
    pocket(man);
    run(0.6);
    endShot();  // the shot is scored: the man is credited and flies
    bool flewOver = false;
    for (int f = 0; f < 120 && man->gameObject()->activeSelf(); ++f) {
        frames(1);
        if (!man->flyingToTray) continue;
        // Its picture rides the screen's layer, over the panels; the board's copy is hidden.
        engine::GameObject* flyer = nullptr;
        for (engine::GameObject* g : engine->allObjects())
            if (g->name().rfind("Flyer", 0) == 0 && g->activeInHierarchy()) flyer = g;
        ASSERT_NE(flyer, nullptr);
        EXPECT_EQ(flyer->getComponent<engine::Image>()->sprite, picture->picture);
        EXPECT_EQ(picture->color.a, 0.0f);
        flewOver = true;
    }
    EXPECT_TRUE(flewOver);
    EXPECT_FALSE(man->gameObject()->activeSelf());
    for (engine::GameObject* g : engine->allObjects())
        if (g->name().rfind("Flyer", 0) == 0) {
            EXPECT_FALSE(g->activeInHierarchy()) << g->name();
        }
}
