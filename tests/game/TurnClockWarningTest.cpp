// The turn clock's last ten seconds are seen, not only heard: the ring round the avatar of the
// player on turn turns red and beats, read from the frame's dump; the other ring stays as it was.
#include "tests/game/GameFixture.h"

#include "app/Dump.h"

using namespace testing_game;

namespace {

struct Ring {
    float r = 0, g = 0, b = 0, width = 0;
};

class TurnClockWarning : public GameFixture {
protected:
    Ring ring(const std::string& name) {
        const nlohmann::ordered_json dump = app::dumpScene(*engine);
        for (const auto& o : dump["objects"])
            if (o["name"] == name && o["active"].get<bool>() && o.contains("color"))
                return {o["color"][0].get<float>(), o["color"][1].get<float>(), o["color"][2].get<float>(),
                        o["rect"][2].get<float>()};
        ADD_FAILURE() << name << " is not shown";
        return {};
    }
    PlayerManager* clock() { return engine->findObject("PlayerManager")->getComponent<PlayerManager>(); }
};

}  // namespace

TEST_F(TurnClockWarning, TheRingOfThePlayerOnTurnTurnsRedAndBeatsInTheLastTenSeconds) {
    MatchSetup m = MatchSetup::of(GAME_MODE::LOCAL);
    startMatch(m);
    gm->setOppositeNoRotation();
    run(2.5);
    ASSERT_EQ(gm->match().turn, TURN::PLAYER_1);
    const Ring calm = ring("Player1Clock"), other = ring("Player2Clock");

    // With 12 s left the clock looks as it did at the start of the turn.
    run(clock()->timeLeft - 12.0f);
    Ring at12 = ring("Player1Clock");
    EXPECT_FLOAT_EQ(at12.r, calm.r);
    EXPECT_FLOAT_EQ(at12.g, calm.g);
    EXPECT_NEAR(at12.width, calm.width, 0.5f);

    // Past 10 s: red, and over one beat its size swells and comes back.
    run(2.3);
    float smallest = 1e9f, largest = 0;
    for (int i = 0; i < 30; ++i) {
        Ring now = ring("Player1Clock");
        EXPECT_GT(now.r, 0.85f);
        EXPECT_LT(now.b, 0.4f);
        smallest = std::min(smallest, now.width);
        largest = std::max(largest, now.width);
        frames(1);
    }
    EXPECT_GT(largest, 1.06f * smallest) << "the ring does not beat";
    Ring idle = ring("Player2Clock");
    EXPECT_FLOAT_EQ(idle.r, other.r);
    EXPECT_NEAR(idle.width, other.width, 0.5f);

    // Time runs out: the clock stops for the turn's hand-over and player 1's ring is calm again.
    run(9.5);
    ASSERT_TRUE(clock()->isTimerPaused) << clock()->timeLeft << " turn " << int(gm->match().turn);
    Ring after = ring("Player1Clock");
    EXPECT_FLOAT_EQ(after.r, calm.r);
    EXPECT_NEAR(after.width, calm.width, 0.5f);
}
