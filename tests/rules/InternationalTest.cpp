// International carrom on the rules alone: the shot table, the board's points, the game to 25.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "rules/International.h"
#include "rules/Turn.h"

namespace international_rules {
// Inside the namespace: the tests are compiled several files to a unit.
using namespace rules;

// Plays single shots on small hand-made boards and checks what the rules make of them. A board is
// built with some men already pocketed and left with the strike released; shoot then drops men
// into a copy of it and resolves the shot. The outcome is either flattened to one line of text for
// the table or checked field by field. Later tests carry the returned state on into another shot
// or the next board, so points and dues are followed across shots. The short names let a board
// read as a row of men.
constexpr int B = BLACK, W = WHITE, Q = QUEEN;

// An international board of these men (index = position in the list), player 1 on turn; player
// 1 owns white. `pocketedBefore` men of the list are already in their owner's tray (white to
// player 1, black and the queen to player 2).
MatchState board(std::initializer_list<int> types, std::initializer_list<int> pocketedBefore = {}) {
    // Slots beyond the list keep the setup's defaults; only listed men are marked present.
    MatchSetup setup;
    setup.freestyle = false;
    setup.international = true;
    int i = 0;
    for (int t : types) {
        setup.types[size_t(i)] = t;
        setup.present[size_t(i)] = true;
        ++i;
    }
    MatchState s = newMatch(setup);
    // Place, owner and the players' tallies are set together, since nothing here goes through the
    // drop rules. The queen sets a flag and is not counted among the blacks.
    for (int m : pocketedBefore) {
        Man& man = s.men[size_t(m)];
        man.place = Place::Credited;
        man.owner = man.type == W ? TURN::PLAYER_1 : TURN::PLAYER_2;
        if (man.type == Q)
            s.p2.hasQueen = true;  // covered by player 2
        else
            (man.type == W ? s.p1.whites : s.p2.blacks) += 1;
    }
    // Brings the match to a released strike, the point from which shoot records its drops.
    handOut(s, TURN::PLAYER_1);
    strikerReady(s);
    shotReleased(s);
    return s;
}

// The order of the drops matters: with no man pocketed before, {0, 4} covers the queen while {4,
// 0} sends it home as too soon. The striker is recorded after the men. The start is copied, so the
// caller's board stays as it was.
ShotOutcome shoot(const MatchState& start, std::initializer_list<int> dropped, bool striker = false) {
    MatchState s = start;
    for (int m : dropped) manDropped(s, m);
    if (striker) strikerDropped(s);
    shotEnded(s);
    return resolveShot(s);
}

// Gives "[0,2]" for two men and "[]" for none.
std::string list(const std::vector<int>& v) {
    std::string out;
    for (int m : v) out += (out.empty() ? "" : ",") + std::to_string(m);
    return "[" + out + "]";
}

// The foul labels are indexed by the enum's value, so their order must follow it. Flags add text
// only when set, which means an unexpected one changes the line and fails the row.
std::string describe(const ShotOutcome& o) {
    static const char* fouls[] = {"none", "striker", "wrong colour", "last man"};
    std::string d = std::string("foul ") + fouls[int(o.foul)] + (o.sameTurn ? ", same turn" : ", turn passes");
    d += ", credited " + list(o.credited) + ", home " + list(o.sentHome);
    if (!o.dues.empty()) d += ", due " + list(o.dues);
    if (o.queenPocketed) d += ", queen waits";
    if (o.queenTooSoon) d += ", queen too soon";
    if (o.queenCovered) d += ", covered";
    if (o.failedToCover) d += ", failed to cover";
    if (o.boardOver) d += ", board to " + std::to_string(int(o.boardWinner)) + " for " + std::to_string(o.boardPoints);
    if (o.matchOver) d += ", game over";
    return d;
}


TEST(InternationalRules, ShotTable) {
    struct Case {
        const char* name;
        MatchState start;
        std::initializer_list<int> dropped;
        bool striker;
        const char* expected;
    };
    // Credited men are listed by index, not by drop: {2, 0} gives [0,2]. Where a board ends, its
    // points are the loser's men still on it plus 3 for the queen: three blacks left make 6, two
    // whites make 5, and none make 3.
    const Case cases[] = {
        {"own man keeps the turn", board({W, W, B, B, Q}), {0}, false, "foul none, same turn, credited [0], home []"},
        {"the opponent's man alone is theirs, no foul", board({W, W, B, B, Q}), {2}, false,
         "foul none, turn passes, credited [2], home []"},
        {"the opponent's man with one's own counts for both", board({W, W, B, B, Q}), {2, 0}, false,
         "foul none, same turn, credited [0,2], home []"},
        {"the queen before the first own man goes back", board({W, W, B, B, Q}), {4}, false,
         "foul none, turn passes, credited [], home [4], queen too soon"},
        {"the queen after the first own man waits", board({W, W, W, B, B, Q}, {0}), {5}, false,
         "foul none, same turn, credited [], home [], queen waits"},
        {"own man, then the queen, in one shot: covered", board({W, W, B, B, Q}), {0, 4}, false,
         "foul none, same turn, credited [0], home [], queen waits, covered"},
        {"the queen, then the first own man: too soon", board({W, W, B, B, Q}), {4, 0}, false,
         "foul none, same turn, credited [0], home [4], queen too soon"},
        {"striker: the shot's own men back and one pocketed man due", board({W, W, W, B, B, Q}, {0}), {1, 3}, true,
         "foul striker, turn passes, credited [3], home [1], due [0]"},
        {"striker with none pocketed: the due waits", board({W, W, B, B, Q}), {}, true,
         "foul striker, turn passes, credited [], home []"},
        {"last own man before the queen loses the board", board({W, W, B, B, Q}, {0}), {1}, false,
         "foul last man, turn passes, credited [1], home [], board to 2 for 3"},
        {"the opponent's last man before the queen loses it too", board({W, W, W, B, B, Q}, {3}), {4}, false,
         "foul last man, turn passes, credited [4], home [], board to 2 for 6"},
        {"last own man with the queen covered wins", board({W, W, B, B, B, Q}, {0}), {5, 1}, false,
         "foul none, turn passes, credited [1], home [], queen waits, covered, board to 1 for 6"},
        {"the opponent's last man, queen covered: the board is theirs", board({W, W, B, B, Q}, {3, 4}), {2}, false,
         "foul none, turn passes, credited [2], home [], board to 2 for 5"},
    };
    for (const Case& c : cases) {
        ShotOutcome o = shoot(c.start, c.dropped, c.striker);
        EXPECT_EQ(describe(o), c.expected) << c.name;
    }
}

TEST(InternationalRules, ADueIsPaidFromTheNextManAndPlacedClearOfTheOthers) {
    // Player 1 has no man in the tray to give back, so the foul leaves one due owed.
    ShotOutcome foul = shoot(board({W, W, W, B, B, Q}), {}, true);
    EXPECT_EQ(foul.state.game.duesOwed[0], 1);
    MatchState next = foul.state;
    // Hands the turn straight back to player 1, skipping the opponent, so that the next men
    // pocketed meet the debt.
    handOut(next, TURN::PLAYER_1);
    strikerReady(next);
    shotReleased(next);
    ShotOutcome paid = shoot(next, {0, 1});
    EXPECT_EQ(paid.state.game.duesOwed[0], 0);
    // Of the two whites dropped, man 1 goes back as payment and man 0 stays counted. Paying does
    // not cost the turn.
    EXPECT_EQ(paid.dues, std::vector<int>{1});
    EXPECT_EQ(paid.state.p1.whites, 1);
    EXPECT_EQ(paid.state.men[1].place, Place::Returning);
    EXPECT_TRUE(paid.sameTurn);

    // The opponent puts it at the centre, or as near as it is free.
    EXPECT_EQ(placeOnBoard({}), std::make_pair(0.0f, 0.0f));
    // The centre is taken, so the spot found must keep 0.26 from both men yet stay within 0.4 of
    // the centre.
    auto [x, z] = placeOnBoard({{0.0f, 0.0f}, {0.3f, 0.0f}});
    EXPECT_GE(std::hypot(x, z), 0.26f);
    EXPECT_GE(std::hypot(x - 0.3f, z), 0.26f);
    EXPECT_LT(std::hypot(x, z), 0.4f);
    // Asked for this very point, the search must answer with one at least 0.31 away from it.
    auto [hx, hz] = placeOnBoard({}, 2.82f, 2.82f);  // never in a hole
    EXPECT_GE(std::hypot(hx - 2.82f, hz - 2.82f), 0.31f);
}

TEST(InternationalRules, TheQueenCountsBelowTwentyTwoAndTheGameEndsAtTwentyFive) {
    // The queen adds 3 to the three men at 0, 18 and 19 points, but nothing at 22. So 18 + 6 = 24
    // plays on, while 19 + 6 and 22 + 3 both reach 25 and end the game.
    struct Case {
        int pointsBefore;
        int expectedPoints;  // three black men left, the queen covered by the winner
        bool over;
    } cases[] = {{0, 6, false}, {18, 6, false}, {19, 6, true}, {22, 3, true}};
    for (const Case& c : cases) {
        MatchState s = board({W, W, B, B, B, B, Q}, {0, 2});  // one white and three black left besides
        // Written directly into the state, which saves playing earlier boards to reach the score.
        s.game.points[0] = c.pointsBefore;
        // The queen may fall first here because white man 0 is already pocketed; man 1 then covers
        // it and ends the board.
        ShotOutcome o = shoot(s, {6, 1});  // the queen and the last white man: covered and won
        EXPECT_TRUE(o.boardOver) << c.pointsBefore;
        EXPECT_EQ(o.boardPoints, c.expectedPoints) << c.pointsBefore;
        EXPECT_EQ(o.state.game.points[0], c.pointsBefore + c.expectedPoints);
        EXPECT_EQ(o.matchOver, c.over) << c.pointsBefore;
        EXPECT_EQ(o.state.winner, c.over ? TURN::PLAYER_1 : TURN::NONE) << c.pointsBefore;
    }
}

TEST(InternationalRules, TheNextBoardStartsAfreshWithTheOtherPlayerBreaking) {
    MatchState s = board({W, W, B, B, Q}, {0});
    // Wins the board for player 1 with two blacks left, so 5 points are carried into the next one.
    ShotOutcome o = shoot(s, {4, 1});
    ASSERT_TRUE(o.boardOver);
    MatchState n = o.state;
    nextBoard(n);
    EXPECT_EQ(n.game.board, 2);
    // Player 1 had the first board, so the break passes to player 2, who also gets the turn.
    EXPECT_EQ(n.game.breaker, TURN::PLAYER_2);
    EXPECT_EQ(n.turn, TURN::PLAYER_2);
    EXPECT_TRUE(n.sameTurn);
    EXPECT_EQ(n.game.points[0], o.boardPoints);
    EXPECT_EQ(n.p1.whites + n.p2.blacks, 0);
    EXPECT_FALSE(n.p1.hasQueen);
    // The men are only marked as on their way back, and noMenLeft must not take that for an empty
    // board.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(n.men[size_t(i)].place, Place::Returning) << i;
    EXPECT_FALSE(noMenLeft(n));
    // And the freestyle and black-and-white rules never see any of this.
    MatchState bw = board({W, W, B, B, Q});
    // With the flag off, the same drop that the table lists as no foul becomes a wrong-colour
    // foul.
    bw.international = false;
    EXPECT_EQ(shoot(bw, {2}).foul, Foul::WrongColour);
}

}  // namespace international_rules
