// The referee on its own: what it refuses of a shot on a board laid out by hand, that a snapshot
// comes back to the bit, and that a played shot ends where the game's off-screen play ends it.
#include <gtest/gtest.h>

#include "app/Backends.h"
#include "board/BoardDescription.h"
#include "board/BoardGeometry.h"
#include "platform/live/LiveJson.h"
#include "server/LiveMatch.h"

namespace live_referee_test {

using live_server::LiveMatch;
using live_server::Referee;

// Builds a board description from the game's physics world and opens a fresh match on it, with
// player 1 to shoot, for each test. The tests then call check, play and decideTime with times of
// their own choosing, so nothing depends on the real clock. play and decideTime change the match
// they are given, which is why the order of calls within a test matters.
struct RefereeTest : ::testing::Test {
    Referee referee{board::describeBoard(app::makePhysicsWorld)};
    std::int64_t now = 1772452800000LL;
    live::Event start;
    // Members are initialised in declaration order, so referee, now and start have to stay above
    // the match that is made from them.
    LiveMatch m = referee.newMatch("0123456789abcdef0123456789abcdef", 0, live::Variant::Freestyle,
                                   {{{"a", "A", ""}, {"b", "B", ""}}}, 1, now, start);
};

TEST_F(RefereeTest, ShotsAreCheckedAgainstTheBoardTheTurnAndTheClock) {
    // A man just off player 1's baseline at x = 0.5.
    m.x[7] = 0.5f;
    // The man sits 0.05 off the line, so a shot 0.29 to the side is about 0.294 from him and one
    // 0.31 to the side about 0.314. The limit being tested lies between the two.
    m.z[7] = -board::kBaselineZ + 0.05f;
    const int turn = m.turnNumber;
    struct Case {
        const char* what;
        int player, turn;
        live::Shot shot;
        std::int64_t at;
        live::Outcome expected;
    };
    // The latency allowance is inclusive: a shot at turnEndsAt + kLatencyMs still counts, and one
    // a millisecond later does not.
    const std::int64_t inTime = now + 5000, late = m.turnEndsAt + live_server::kLatencyMs + 1;
    const Case cases[] = {
        {"a fair shot", 1, turn, {0.0f, 0.0f, 9000}, inTime, live::Outcome::Ok},
        {"on the man", 1, turn, {0.5f, 0.0f, 9000}, inTime, live::Outcome::IllegalShot},
        {"touching the man", 1, turn, {0.5f + 0.29f, 0.0f, 9000}, inTime, live::Outcome::IllegalShot},
        {"just clear of the man", 1, turn, {0.5f + 0.31f, 0.0f, 9000}, inTime, live::Outcome::Ok},
        {"the other player", 2, turn, {0.0f, 0.0f, 9000}, inTime, live::Outcome::NotYourTurn},
        {"an old turn", 1, turn - 1, {0.0f, 0.0f, 9000}, inTime, live::Outcome::NotYourTurn},
        {"the longest pull", 1, turn, {0.0f, 0.0f, board::kMaxThrust}, inTime, live::Outcome::Ok},
        {"past the longest pull", 1, turn, {0.0f, 0.0f, board::kMaxThrust + 1}, inTime, live::Outcome::IllegalShot},
        {"too weak", 1, turn, {0.0f, 0.0f, board::kMinThrust - 1}, inTime, live::Outcome::IllegalShot},
        {"the baseline's far end", 1, turn, {board::kPlayerSliderMinX, 0.0f, 9000}, inTime, live::Outcome::Ok},
        {"off the slider", 1, turn, {board::kPlayerSliderMaxX + 0.01f, 0.0f, 9000}, inTime, live::Outcome::IllegalShot},
        {"not a number", 1, turn, {0.0f, std::numeric_limits<float>::quiet_NaN(), 9000}, inTime, live::Outcome::IllegalShot},
        {"in the latency allowed", 1, turn, {0.0f, 0.0f, 9000}, late - 1, live::Outcome::Ok},
        {"after the clock ran out", 1, turn, {0.0f, 0.0f, 9000}, late, live::Outcome::ClockRanOut},
    };
    // Every row is checked against the same match, so check must leave it unchanged or a later row
    // would fail for the wrong reason.
    for (const Case& c : cases)
        EXPECT_EQ(referee.check(m, c.player, c.turn, c.shot, c.at).outcome, c.expected) << c.what;
}

TEST_F(RefereeTest, ASnapshotComesBackToTheBitAndPlaysOnTheSame) {
    auto events = referee.play(m, {0.1f, 2.0f, 16000.0f}, now + 5000);
    ASSERT_FALSE(events.empty());
    LiveMatch back;
    // The snapshot goes through text and back, so each float must be printed with enough digits to
    // be read as the same value.
    ASSERT_TRUE(live_server::fromSnapshot(nlohmann::json::parse(live::dumpJson(live_server::toSnapshot(m))), back));
    EXPECT_EQ(live_server::menOf(back), live_server::menOf(m));
    // Equal snapshots alone would not reveal a field that toSnapshot leaves out, hence the
    // separate look at the men and the further shot below.
    EXPECT_EQ(live_server::toSnapshot(back), live_server::toSnapshot(m));
    // The same next shot on the copy and on the original ends the same.
    int on = m.state.turn == TURN::PLAYER_1 ? 1 : 2;
    // The first shot may leave either player to move. Player 2 faces the other way, so the same
    // aim is 10 + 180 = 190 degrees.
    live::Shot next{-0.4f, on == 1 ? 10.0f : 190.0f, 14000.0f};
    auto a = referee.play(m, next, now + 20000);
    auto b = referee.play(back, next, now + 20000);
    EXPECT_EQ(a[0].men, b[0].men);
    EXPECT_EQ(a[0].credited, b[0].credited);
}

TEST_F(RefereeTest, TheClockSkipsATurnAndTheMinuteAwayEndsTheMatch) {
    auto nothing = referee.decideTime(m, m.turnEndsAt + live_server::kLatencyMs - 1);
    EXPECT_TRUE(nothing.empty());
    auto skip = referee.decideTime(m, m.turnEndsAt + live_server::kLatencyMs);
    ASSERT_EQ(skip.size(), 1u);
    EXPECT_EQ(skip[0].kind, live::EventKind::Skip);
    EXPECT_EQ(skip[0].turn.player, 2);
    // Player 2 was last seen at now and player 1 ten seconds later, so at now + kAwayMs only
    // player 2 has reached the limit and player 1 wins.
    m.seen = {now + 10000, now};
    auto end = referee.decideTime(m, now + live_server::kAwayMs);
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].kind, live::EventKind::End);
    EXPECT_EQ(end[0].winner, 1);
    EXPECT_EQ(end[0].reason, "inactivity");
    // A match that has ended yields no further events, however late it is asked.
    EXPECT_TRUE(referee.decideTime(m, now + 10 * live_server::kAwayMs).empty());
}

}  // namespace live_referee_test
