// Turns, the turn clock, the pause panel, undo and seating on a real game scene.
#include "tests/game/GameFixture.h"

using namespace testing_game;

namespace {
// Runs a real game scene and steps its clock by hand to check how turns, the turn clock, pausing,
// undo and seating behave. The tests start a match, end or time out a shot, then advance simulated
// time with run or frames before reading the result, because hand-overs, glides and panels finish
// only after a delay. Most shots here are ended by endShot, with men moved or pocketed directly,
// so the outcome doesn't hang on aiming. Only the drag tests send pointer events.
struct TurnFlow : GameFixture {
    // Counts exact matches of the clip name over the engine's whole sound log, so a check for zero
    // means the clip hasn't been logged up to that moment.
    int soundsNamed(const std::string& clip) {
        int n = 0;
        for (auto& r : engine->soundLog())
            if (r.clip == clip) ++n;
        return n;
    }
};
}  // namespace

TEST_F(TurnFlow, PracticeKeepsPlayerOneAndNeverRunsTheClock) {
    startMatch(MatchSetup::of(GAME_MODE::PRACTICE));
    EXPECT_EQ(toast(), gm->playerName(TURN::PLAYER_1) + " will start the game");
    run(2.0);
    for (int shot = 0; shot < 3; ++shot) {
        endShot();  // empty shots
        // The wait leaves time for a hand-over. Checked straight after endShot, the turn would
        // still be player 1's whatever the mode did.
        run(1.1);
        EXPECT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_1);
    }
    // Longer than a whole timed turn: in the clock test below a local turn has already run out by
    // 30.5 seconds.
    run(40.0);
    EXPECT_EQ(players()->timeLeft, PlayerManager::TIME_FOR_TURN);
    EXPECT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_1);
    EXPECT_EQ(turnBanner().find("wins another turn"), std::string::npos);
}

TEST_F(TurnFlow, EmptyShotPassesTheTurnSoonAfterItEnds) {
    startMatch(MatchSetup::of(GAME_MODE::LOCAL));
    openLocalMatch();
    run(3.0);  // the opening banner is gone
    endShot();
    // Brackets the delay from both sides: 0.1 s before it ends the turn must still be player 1's,
    // and 0.2 s later, 0.1 s past it, player 2's.
    run(GameManager::kWaitAfterNothing - 0.1);
    EXPECT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_1);
    run(0.2);
    EXPECT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_2);
    EXPECT_EQ(turnBanner(), gm->playerName(TURN::PLAYER_2) + " is playing now");
    EXPECT_TRUE(object("Player2Complete")->activeSelf());
    EXPECT_TRUE(object("Slider2")->activeSelf());
    run(0.5);
    EXPECT_GT(players()->profileProgress2->fillAmount, 0.9f);
    EXPECT_EQ(players()->profileProgress1->fillAmount, 0.0f);
}

TEST_F(TurnFlow, ClockWarnsUnderTenSecondsAndSkipsAtZero) {
    startMatch(MatchSetup::of(GAME_MODE::LOCAL));
    openLocalMatch();
    // The waits add up: silence at 19 s, a warning by 21 s, the time-out banner by 30.5 s and the
    // new turn by 31.6 s. The warning may sound more than once, hence at least one.
    run(19.0);
    EXPECT_EQ(soundsNamed("Sounds/sfx_TimeRunningOut"), 0);
    run(2.0);
    EXPECT_GE(soundsNamed("Sounds/sfx_TimeRunningOut"), 1);
    run(9.5);
    EXPECT_EQ(turnBanner(), "Time's up! Turn Skipped");
    run(1.1);
    EXPECT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_2);
}

TEST_F(TurnFlow, TimeOutAndShotEndInOneFrameHandOutOneTurn) {
    startMatch(MatchSetup::of(GAME_MODE::LOCAL));
    openLocalMatch();
    run(1.0);  // the striker has settled: player 1 aims
    // Each hand-out saves a snapshot, so the count shows how many turns were given. Two in a row
    // would add two and could land the turn back on player 1.
    size_t snapshots = gm->movesSaved();
    players()->timeLeft = 0.001f;
    endShot();          // the shot ends ...
    // The clock has to be running for the next frame to use up the 0.001 s that is left.
    players()->isTimerPaused = false;
    frames(1);          // ... and the clock runs out in the same frame
    run(2.0);
    EXPECT_EQ(gm->movesSaved(), snapshots + 1);
    EXPECT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_2);
}

TEST_F(TurnFlow, PausePanelStopsTimeHalfASecondAfterItOpens) {
    MatchSetup m = MatchSetup::of(GAME_MODE::LOCAL);
    m.layout = layoutOf({{-1.5f, 0.5f, CoinController::COIN_WHITE}, {1.5f, -1.0f, CoinController::COIN_BLACK}});
    startMatch(m);
    openLocalMatch();
    CoinController* rolling = firstOfType(CoinController::COIN_WHITE);
    rolling->body()->setVelocity({2.5f, 0, 0});  // a man still rolling when the panel opens
    gm->showGamePaused();
    // 0.4 s falls before the stop and the 0.6 s reached next falls after it, which pins the half
    // second.
    run(0.4);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    run(0.2);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    // Both values are taken once time has stopped, so they can be compared exactly after three
    // more seconds of frames.
    float clock = players()->timeLeft;
    engine::Vec3 at = rolling->transform()->position();
    run(3.0);
    EXPECT_EQ(players()->timeLeft, clock);
    EXPECT_EQ(rolling->transform()->position(), at);  // the board stands still
    gm->hideGamePaused();
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    run(1.0);
    EXPECT_LT(players()->timeLeft, clock);
    EXPECT_NE(rolling->transform()->position(), at);
}

TEST_F(TurnFlow, UndoGlidesTheMenBackAndTheStrikerWaitsUntilTheyAreSolid) {
    startMatch(MatchSetup::of(GAME_MODE::LOCAL));
    openLocalMatch();
    run(1.0);
    size_t snapshots = gm->movesSaved();
    CoinController* black = firstOfType(CoinController::COIN_BLACK);
    engine::Vec3 before = black->transform()->position();
    // Shifts the man by about 1.17 units, far beyond the 1e-3 tolerance used after the undo, so a
    // man left where it was can't pass.
    black->transform()->setPosition(before + engine::Vec3{1.0f, 0, 0.6f});  // player 1's shot moved it ...
    pocket(firstOfType(CoinController::COIN_WHITE));                         // ... and sank a white man
    run(0.6);
    endShot();
    run(1.5);
    // Sinking the white man keeps the turn with player 1, and that kept turn saves the second
    // snapshot which the undo then removes.
    ASSERT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_1);
    ASSERT_EQ(gm->movesSaved(), snapshots + 1);
    gm->undoLastMove();
    EXPECT_EQ(gm->movesSaved(), snapshots);
    frames(2);
    EXPECT_FALSE(gm->acceptsShotFrom(TURN::PLAYER_1));  // the men pass through the striker yet
    run(3.0);
    EXPECT_LT((black->transform()->position() - before).magnitude(), 1e-3);
    EXPECT_TRUE(black->isCoinActive);
    EXPECT_TRUE(gm->acceptsShotFrom(TURN::PLAYER_1));
    EXPECT_EQ(gm->match().p1.whites, 0);
}

TEST_F(TurnFlow, UndoBeforeAnySnapshotDoesNothing) {
    startMatch(MatchSetup::of(GAME_MODE::LOCAL));
    // No seating has been chosen and no turn opened yet, so there is nothing to restore.
    ASSERT_TRUE((gm->movesSaved() == 0));
    gm->undoLastMove();
    EXPECT_FALSE(gm->isInvoking("changePlayerTurnPhase2"));
}

TEST_F(TurnFlow, SameSideTurnsTheBoardForPlayerTwoOnly) {
    startMatch(MatchSetup::of(GAME_MODE::LOCAL));
    gm->setSameSide();
    run(2.0);
    auto camHeading = [&] { return engine->mainCamera()->heading(); };
    EXPECT_NEAR(camHeading(), 0.0f, 1e-4);
    endShot();
    run(1.1);
    ASSERT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_2);
    // Compared without its sign, since 180 and -180 degrees are the same heading.
    EXPECT_NEAR(std::abs(camHeading()), 180.0f, 1e-3);
    endShot();
    run(1.1);
    EXPECT_NEAR(camHeading(), 0.0f, 1e-4);
}

TEST_F(TurnFlow, NoRotationSeatingNeverTurnsAnything) {
    startMatch(MatchSetup::of(GAME_MODE::LOCAL));
    gm->setOppositeNoRotation();
    run(2.0);
    // Two empty shots cover both directions, to player 2 and back to player 1.
    for (int i = 0; i < 2; ++i) {
        endShot();
        run(1.1);
        EXPECT_NEAR(engine->mainCamera()->heading(), 0.0f, 1e-4);
        EXPECT_NEAR(object("MainPanel")->transform()->eulerAngles().z, 0.0f, 1e-4);
    }
}

TEST_F(TurnFlow, WholeBoardFitsWideAndTallWindows) {
    for (auto [w, h] : {std::pair{1024, 768}, std::pair{900, 2000}, std::pair{540, 960}}) {
        MatchSetup m = MatchSetup::of(GAME_MODE::PRACTICE);
        m.width = w;
        m.height = h;
        startMatch(m);
        engine::Camera* cam = engine->mainCamera();
        // The board's square projects to a convex shape, so if its four corners are in the window
        // the rest is too. Half a pixel is allowed for rounding.
        for (float x : {-3.6f, 3.6f})
            for (float z : {-3.6f, 3.6f}) {
                engine::Vec2 p = cam->worldToScreenPoint({x, 0, z});
                EXPECT_GE(p.x, -0.5f) << w << "x" << h;
                EXPECT_LE(p.x, w + 0.5f) << w << "x" << h;
                EXPECT_GE(p.y, -0.5f) << w << "x" << h;
                EXPECT_LE(p.y, h + 0.5f) << w << "x" << h;
            }
        // Ends this match before the next window size starts one. The test framework calls
        // TearDown again after the body, so it must bear a repeated call.
        TearDown();
    }
}

TEST_F(TurnFlow, UndoWhileAimingForTheCoverTakesBackTheShotThatSankTheQueen) {
    startMatch(MatchSetup::of(GAME_MODE::LOCAL));
    openLocalMatch();
    CoinController* queen = firstOfType(CoinController::COIN_QUEEN);
    pocket(queen);
    run(0.6);
    endShot();
    run(1.1);  // the cover turn is handed out
    ASSERT_TRUE(gm->isQueenHolding());
    gm->undoLastMove();
    run(3.0);
    EXPECT_FALSE(gm->isQueenHolding());
    EXPECT_TRUE(queen->gameObject()->activeSelf());
    EXPECT_TRUE(queen->isCoinActive);
    EXPECT_LT((queen->transform()->position() - queen->coinPos).magnitude(), 1e-3);
    // The rules' own record of the men must agree with the scene, or the queen would be visible
    // yet still count as pocketed.
    EXPECT_EQ(gm->match().men[size_t(indexOf(queen))].place, rules::Place::OnBoard);
}

TEST_F(TurnFlow, SameSideSeatingLeavesPlayerOnesSliderWorkingOnEveryTurn) {
    startMatch(MatchSetup::of(GAME_MODE::LOCAL));
    gm->setSameSide();
    run(2.5);
    // The second round catches a slider that works at first but stays dead after being hidden and
    // shown again.
    for (int round = 0; round < 2; ++round) {
        endShot();  // player 1 pockets nothing
        run(2.1);
        ASSERT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_2);
        EXPECT_FALSE(object("Slider1")->activeSelf());
        endShot();
        run(2.1);
        ASSERT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_1);
        EXPECT_FALSE(object("Slider2")->activeSelf());  // the idle slider never takes a touch
        // A drag on player 1's slider moves player 1's striker.
        auto* handle = object("Slider1")->getComponent<engine::Slider>()->handleRect;
        engine::Vec2 at = handle->screenRect().center();
        engine::ScreenRect track = object("Slider1")->rect()->screenRect();
        engine->handleEvent(engine::InputEvent::pointer(engine::InputEvent::Kind::PointerDown, at.x, at.y));
        frames(1);
        // Drags to nine tenths of the track: one starting at x 100 and 400 wide gives 460. Each
        // event gets its own frame, so press, move and release are handled separately.
        engine->handleEvent(engine::InputEvent::pointer(engine::InputEvent::Kind::PointerMove, track.x + track.w * 0.9f, at.y));
        frames(1);
        engine->handleEvent(engine::InputEvent::pointer(engine::InputEvent::Kind::PointerUp, track.x + track.w * 0.9f, at.y));
        frames(1);
        EXPECT_GT(striker(1)->visualObject->transform()->position().x, 0.5f) << "round " << round;
    }
}

TEST_F(TurnFlow, WhenTheClockRunsOutTheDragIsDroppedAndNoShotLeaves) {
    startMatch(MatchSetup::of(GAME_MODE::LOCAL));
    openLocalMatch();
    run(1.0);
    StrikerController* sc = striker(1);
    engine::Camera* cam = engine->mainCamera();
    engine::Vec3 at = sc->visualObject->transform()->position();
    // Takes board positions and projects them through the camera, so the drag meets the striker
    // wherever it is drawn.
    auto pointer = [&](engine::InputEvent::Kind k, engine::Vec3 w) {
        engine::Vec2 p = cam->worldToScreenPoint(w);
        engine->handleEvent(engine::InputEvent::pointer(k, p.x, p.y));
    };
    pointer(engine::InputEvent::Kind::PointerDown, at);
    frames(1);
    pointer(engine::InputEvent::Kind::PointerMove, at + engine::Vec3{0, 0, -0.8f});
    frames(1);
    // Proves the drag is live; without this the later checks for a dropped drag would pass with
    // nothing to drop.
    ASSERT_TRUE(sc->powerCircleObject->activeSelf());
    // Less than one frame's worth of time, so the clock runs out within the two frames while the
    // pointer is still down.
    players()->timeLeft = 0.01f;
    frames(2);
    EXPECT_EQ(turnBanner(), "Time's up! Turn Skipped");
    EXPECT_FALSE(touchOf(sc)->isMouseDown);
    EXPECT_FALSE(sc->powerCircleObject->activeSelf());
    // Letting go in the second after the time-out shoots nothing.
    pointer(engine::InputEvent::Kind::PointerUp, at + engine::Vec3{0, 0, -0.8f});
    frames(3);
    EXPECT_TRUE(sc->isStrikerRested);
    EXPECT_LT(sc->body()->velocity().magnitude(), 1e-4f);
    run(1.1);
    EXPECT_EQ(gm->currentPlayerTurn(), TURN::PLAYER_2);
}
