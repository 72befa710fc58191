// The computer's search and shot on the real board, with the real physics casts.
#include "tests/game/GameFixture.h"

#include "platform/Debug.h"
#include "board/BoardGeometry.h"
#include "striker/StrikerBaseMover.h"

using namespace testing_game;
using engine::Vec3;

namespace {
constexpr int B = CoinController::COIN_BLACK, W = CoinController::COIN_WHITE, Q = CoinController::COIN_QUEEN;

struct Computer : GameFixture {
    StrikerController* cpu = nullptr;
    void cpuMatch(std::vector<scenes::LayoutEntry> layout, bool freestyle = true) {
        MatchSetup m = MatchSetup::of(GAME_MODE::CPU, freestyle);
        m.layout = std::move(layout);
        prefs.set(ComputerLevel::KEY, engine::PrefValue::ofString("Classic"));  // the first computer's search
        startMatch(m);
        run(3.0);
        cpu = striker(2);
        gm->arrangeForTests().turn = TURN::PLAYER_2;
        // The computer's striker comes onto the board as its turn would bring it; the player's
        // goes off.
        striker(1)->leaveTurn();
        cpu->takeTurn(true);
        computerOf(cpu)->cancelInvoke("isAIWorkingPhase1");  // each test searches when it wants
        run(0.5);
    }
    // One whole search in one go, as the delayed call runs it.
    void search() {
        computerOf(cpu)->isAIWorking();
        computerOf(cpu)->cancelInvoke("isAIWorkingPhase1");
        computerOf(cpu)->isAIWorkingPhase1();
    }
    float slider() { return cpu->strikerBaseMover->baseMoverSlider->value(); }
};

// A man on the line from a baseline sample of the computer (at the top) through a pocket at the
// far side, `along` from the sample. Far from its pocket and near the striker, only that one
// sample lines it up.
scenes::LayoutEntry linedUp(float sampleX, float along, int type, float pocketX = -board::kPocketCentre) {
    Vec3 s{sampleX, 0, board::kPlayer2BaselineZ};
    Vec3 pocket{pocketX, 0, -board::kPocketCentre};
    Vec3 d = (pocket - s).normalized();
    Vec3 p = s + d * along;
    return {{p.x, 0.25f, p.z}, type};
}
}  // namespace

TEST_F(Computer, PicksTheFarthestPocketShot) {
    // From 0.25 a man 0.6 away is lined up with a pocket, from -0.55 one 0.9 away.
    cpuMatch({linedUp(0.25f, 0.6f, W), linedUp(-0.55f, 0.9f, B)});
    search();
    auto foundFrom = [&](float x, float d) {
        for (const AI_Shot& s : computerOf(cpu)->shots.pocketList)
            if (std::abs(s.sliderPos - x) < 1e-3 && std::abs(s.distance - d) < 0.01f) return true;
        return false;
    };
    EXPECT_TRUE(foundFrom(0.25f, 0.6f));
    EXPECT_TRUE(foundFrom(-0.55f, 0.9f));
    // The choice: the greatest distance, the earliest among equals.
    const AI_Shot* best = &computerOf(cpu)->shots.pocketList.front();
    for (const AI_Shot& s : computerOf(cpu)->shots.pocketList)
        if (s.distance > best->distance) best = &s;
    EXPECT_NEAR(slider(), best->sliderPos, 1e-4);
    EXPECT_FLOAT_EQ(computerOf(cpu)->aiDist, best->distance > 2.25f ? 1.5f : best->distance);
    EXPECT_GE(best->distance, 0.9f - 1e-3f);
}

TEST_F(Computer, EqualPocketShotsGoToTheEarlierSample) {
    cpuMatch({linedUp(-0.95f, 0.9f, W), linedUp(0.45f, 0.9f, B, board::kPocketCentre)});
    search();
    EXPECT_NEAR(slider(), -0.95f, 1e-4);
}

TEST_F(Computer, BlackAndWhiteNeverAimsAtTheOtherColourButAtTheQueen) {
    // The computer owns black; a white man stands far away, the queen near.
    cpuMatch({{{-1.5f, 0.25f, -1.0f}, W}, {{0.4f, 0.25f, 0.6f}, Q}, {{2.4f, 0.25f, -2.4f}, B}}, false);
    search();
    for (const AI_Shot& s : computerOf(cpu)->shots.nonPocketList) {
        Vec3 white = firstOfType(W)->transform()->position();
        Vec3 from{s.sliderPos, board::kPieceY, board::kPlayer2BaselineZ};
        EXPECT_LT(s.direction.dot((white - from).normalized()), 0.9999f);
    }
    size_t towardQueen = 0;
    Vec3 queen = firstOfType(Q)->transform()->position();
    for (const AI_Shot& s : computerOf(cpu)->shots.nonPocketList) {
        Vec3 from{s.sliderPos, board::kPieceY, board::kPlayer2BaselineZ};
        if (s.direction.dot((queen - from).normalized()) > 0.9999f) ++towardQueen;
    }
    EXPECT_GT(towardQueen, 0u);
}

TEST_F(Computer, AManInTheWayIsAimedAtWithTheFartherMansDistance) {
    // From the sample at 0.05 the probe toward a far man meets a nearer one first, at the very
    // point that sends the nearer one into the bottom-left pocket.
    const Vec3 S{0.05f, 0, board::kPlayer2BaselineZ};
    const Vec3 P{-board::kPocketCentre, 0, -board::kPocketCentre};
    const Vec3 N{-0.3f, 0, 1.2f};
    const Vec3 u = (P - N).normalized();
    const Vec3 contact = N - u * (board::kStrikerRadius + board::kManRadius);
    const Vec3 M = S + (contact - S).normalized() * 2.0f;
    cpuMatch({{{N.x, 0.25f, N.z}, W}, {{M.x, 0.25f, M.z}, B}});
    search();
    const AI_Shot* shot = nullptr;
    for (const AI_Shot& s : computerOf(cpu)->shots.pocketList)
        if (std::abs(s.sliderPos - 0.05f) < 1e-3 && std::abs(s.distance - 2.0f) < 0.01f) shot = &s;
    ASSERT_NE(shot, nullptr);
    // Aimed at the point where the probe met the nearer man, not at the far one.
    Vec3 towardFar = (M - S).normalized();
    EXPECT_GT(shot->direction.dot(towardFar), 0.99f);
    EXPECT_LT(shot->direction.dot(towardFar), 0.99999f);
}

TEST_F(Computer, PowerFollowsTheChosenDistance) {
    cpuMatch({linedUp(-0.55f, 1.0f, W)});
    struct Case {
        float distance;
        float thrust;
    } cases[] = {{2.0f, 24000.0f}, {2.3f, 18000.0f}, {0.8f, 9600.0f}};
    for (const Case& c : cases) {
        computerOf(cpu)->shots.pocketList.clear();
        computerOf(cpu)->shots.nonPocketList.clear();
        computerOf(cpu)->addToAI_ShotList({0, 0, -1}, c.distance, 0.05f, true, false, 0, 0, 0, false);
        computerOf(cpu)->isAIWorkingPhase3();
        EXPECT_FLOAT_EQ(cpu->thrust, c.thrust) << c.distance;
        computerOf(cpu)->cancelInvoke("isAIWorkingPhase4");
    }
    // No candidate at all: half power from where it stands.
    computerOf(cpu)->shots.pocketList.clear();
    computerOf(cpu)->shots.nonPocketList.clear();
    computerOf(cpu)->isAIWorkingPhase3();
    EXPECT_FLOAT_EQ(cpu->thrust, 9000.0f);
}

TEST_F(Computer, ShootsFromTheChosenSpotAlongTheChosenLineTwoSecondsLater) {
    cpuMatch({linedUp(-0.55f, 1.0f, B)});
    // Let the turn flow hand the computer its turn.
    gm->arrangeForTests().turn = TURN::PLAYER_1;
    endShot();
    run(GameManager::kWaitAfterNothing + 0.1 + 1.0 + 0.05);  // the turn passes, the computer thinks 1 s later
    ASSERT_TRUE(computerOf(cpu)->isAiFinalPhase);
    ASSERT_FALSE(computerOf(cpu)->shots.pocketList.empty());
    AI_Shot chosen = computerOf(cpu)->shots.pocketList.front();
    run(1.5);
    EXPECT_TRUE(cpu->powerCircleObject->activeSelf());
    EXPECT_FALSE(cpu->glowCircleObject->activeSelf());
    int waited = 0;
    while (cpu->isStrikerRested && waited++ < 60) frames(1);
    ASSERT_FALSE(cpu->isStrikerRested);
    EXPECT_NEAR(slider(), chosen.sliderPos, 1e-4);
    EXPECT_NEAR(cpu->visualObject->transform()->position().x, chosen.sliderPos, 1e-4);
    frames(1);  // the force acts in the next physics step
    EXPECT_GT(cpu->body()->velocity().normalized().dot(chosen.direction), 0.999f);
    // Sunk. With the board cleared the match ends and the results scene takes over, so the
    // match's objects are only looked at while it still runs.
    auto matchRuns = [&] { return engine->activeScene()->name() == "Game2"; };
    for (int i = 0; i < 300 && matchRuns() && firstOfType(B); ++i) frames(1);
    EXPECT_TRUE(!matchRuns() || !firstOfType(B));
}

TEST_F(Computer, BlackAndWhiteLinesMeetAHoleAsWideAsItIs) {
    // The computer owns black. From the sample at 0.05 a line through a black man runs past the
    // bottom-left hole's centre at `miss`: the man drops while its centre passes over the hole
    // (within the hole's radius, 0.18), so that is a pocket shot; beyond it, none.
    const Vec3 S{0.05f, 0, board::kPlayer2BaselineZ};
    const Vec3 hole{-board::kPocketCentre, 0, -board::kPocketCentre};
    struct Case {
        float miss;
        bool pocket;
    } cases[] = {{0.0f, true}, {0.08f, true}, {-0.06f, true}, {0.15f, true}, {0.25f, false}};
    for (const Case& c : cases) {
        Vec3 d = (hole - S).normalized();
        Vec3 side{-d.z, 0, d.x};
        Vec3 past = hole + side * c.miss;
        Vec3 man = S + (past - S).normalized() * 1.4f;
        cpuMatch({{{man.x, 0.25f, man.z}, B}, {{1.8f, 0.25f, -1.9f}, W}}, false);
        search();
        bool found = false;
        for (const AI_Shot& s : computerOf(cpu)->shots.pocketList)
            if (std::abs(s.sliderPos - 0.05f) < 1e-3f) found = true;
        EXPECT_EQ(found, c.pocket) << "passing " << c.miss << " from the centre";
        TearDown();
    }
}

TEST_F(Computer, NothingToPlayStillEndsInAShot) {
    cpuMatch({{{2.6f, 0.25f, 2.6f}, Q}}, false);  // no black man for the computer; the queen is behind it
    gm->arrangeForTests().turn = TURN::PLAYER_2;
    search();
    EXPECT_TRUE(computerOf(cpu)->isAiFinalPhase);
    run(2.1);
    EXPECT_FALSE(cpu->isStrikerRested);
}

TEST_F(Computer, WithOneManAndTheQueenLeftOnlyTheQueenIsPlayed) {
    cpuMatch({linedUp(-0.55f, 0.9f, W), {{1.0f, 0.25f, 0.2f}, Q}});
    search();
    ASSERT_EQ(computerOf(cpu)->validP2List.size(), 1u);
    EXPECT_EQ(gm->match().men[size_t(computerOf(cpu)->validP2List.front())].type, Q);
    Vec3 queen = firstOfType(Q)->transform()->position();
    for (const AI_Shot& s : computerOf(cpu)->shots.nonPocketList) {
        Vec3 from{s.sliderPos, board::kPieceY, board::kPlayer2BaselineZ};
        EXPECT_GT(s.direction.dot((queen - from).normalized()), 0.9999f);
    }
}
