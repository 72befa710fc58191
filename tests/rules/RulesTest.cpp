// The rules of a match on their own: plain data in, plain data out, no scene.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "rules/Match.h"
#include "rules/Shot.h"
#include "rules/Turn.h"
#include "rules/Undo.h"

using namespace rules;

namespace {

// Short names keep the men of a table row on one line.
constexpr int B = BLACK, W = WHITE, Q = QUEEN;

// A board holding the given men (index = position in the list); the rest are absent.
MatchState board(bool freestyle, std::initializer_list<int> types, TURN turn = TURN::PLAYER_1) {
    // Men get their index from the list, so in {B, W, Q} the queen is man 2; the tests name men by
    // these numbers. The list must not be longer than the arrays of the setup, as nothing here
    // checks it.
    MatchSetup setup;
    setup.freestyle = freestyle;
    int i = 0;
    for (int t : types) {
        setup.types[size_t(i)] = t;
        setup.present[size_t(i)] = true;
        ++i;
    }
    MatchState s = newMatch(setup);
    // The turn has to go through these steps in order: the striker settles after handOut,
    // strikerReady lets the player aim, and shotReleased starts the shot and counts it. Each board
    // therefore comes with one shot already counted for the player on turn.
    handOut(s, turn);
    strikerReady(s);
    shotReleased(s);
    return s;
}

// Works on a copy, so one state can serve for several different shots. The men are reported in the
// order given and the striker after them; the shot is judged once it has ended, with everything
// that fell in it known.
ShotOutcome shoot(const MatchState& start, std::initializer_list<int> dropped, bool striker = false) {
    MatchState s = start;
    for (int m : dropped) manDropped(s, m);
    if (striker) strikerDropped(s);
    shotEnded(s);
    return resolveShot(s);
}

// For checks where the place in the list does not matter.
bool contains(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Puts an outcome into one line so that a table row can compare it whole. The words are picked by
// the number of the foul, so their order has to follow the values of the enum. The last three
// parts appear just when their flag is set.
std::string describe(const ShotOutcome& o) {
    static const char* fouls[] = {"none", "striker", "wrong colour", "last man"};
    std::string d = std::string("foul ") + fouls[int(o.foul)] + (o.sameTurn ? ", same turn" : ", turn passes");
    d += ", credited " + std::to_string(o.credited.size()) + ", home " + std::to_string(o.sentHome.size());
    if (o.queenCovered) d += ", covered";
    if (o.failedToCover) d += ", failed to cover";
    if (o.matchOver) d += ", over";
    return d;
}

}  // namespace

// The shot outcome table: one row a case, with the whole outcome spelled out.
TEST(ShotRules, OutcomeTable) {
    // An initializer_list does not own its elements. The braces written directly in the array
    // below keep them alive as long as cases; lists copied in from a temporary would dangle.
    struct Case {
        const char* name;
        bool freestyle;
        std::initializer_list<int> men;
        std::initializer_list<int> dropped;
        bool striker;
        const char* expected;
    };
    // Dropped holds indices into men. In "bw wrong and own" player 1 owns white and pockets man 2,
    // a black one, and man 0, a white one: the black man is credited to player 2, the white one
    // goes home for the foul, hence credited 1 and home 1. Pocketing the opponent's last man is
    // also a foul, but it ends the match because that man is not sent back.
    const Case cases[] = {
        {"nothing pocketed", true, {B, W, Q}, {}, false, "foul none, turn passes, credited 0, home 0"},
        {"one man keeps the turn", true, {B, W, Q}, {0}, false, "foul none, same turn, credited 1, home 0"},
        {"two men", true, {W, W, B, Q}, {0, 1}, false, "foul none, same turn, credited 2, home 0"},
        {"queen alone waits", true, {B, W, Q}, {2}, false, "foul none, same turn, credited 0, home 0"},
        {"queen and man cover at once", true, {B, W, Q}, {2, 1}, false, "foul none, same turn, credited 1, home 0, covered"},
        {"last man before the queen", true, {B, Q}, {0}, false, "foul last man, turn passes, credited 0, home 1"},
        {"last two men before the queen", true, {B, W, Q}, {0, 1}, false, "foul last man, turn passes, credited 0, home 2"},
        {"last man with the queen ends it", true, {B, Q}, {1, 0}, false, "foul none, same turn, credited 1, home 0, covered, over"},
        {"last man, no queen, ends it", true, {B}, {0}, false, "foul none, same turn, credited 1, home 0, over"},
        {"striker and two men", true, {B, W, Q}, {0, 1}, true, "foul striker, turn passes, credited 0, home 2"},
        {"striker and the last man", true, {B}, {0}, true, "foul striker, turn passes, credited 0, home 1"},
        {"bw own man", false, {W, W, B, Q}, {0}, false, "foul none, same turn, credited 1, home 0"},
        {"bw wrong and own", false, {W, W, B, B, Q}, {2, 0}, false, "foul wrong colour, turn passes, credited 1, home 1"},
        {"bw one of two own men", false, {W, W, B, Q}, {1}, false, "foul none, same turn, credited 1, home 0"},
        {"bw last own man before the queen", false, {W, B, B, Q}, {0}, false, "foul last man, turn passes, credited 0, home 1"},
        {"bw last own man with the queen", false, {W, B, B, Q}, {3, 0}, false, "foul none, same turn, credited 1, home 0, covered, over"},
        {"bw queen with the wrong colour", false, {W, W, B, B, Q}, {4, 2}, false, "foul wrong colour, turn passes, credited 1, home 1"},
        {"bw last opponent man ends it", false, {W, W, B, Q}, {2}, false, "foul wrong colour, turn passes, credited 1, home 0, over"},
        {"bw last own man, no queen", false, {W, B, B}, {0}, false, "foul none, same turn, credited 1, home 0, over"},
    };
    for (const Case& c : cases) {
        ShotOutcome o = shoot(board(c.freestyle, c.men), c.dropped, c.striker);
        EXPECT_EQ(describe(o), c.expected) << c.name;
    }
}

TEST(ShotRules, CreditsGoToTheRightPlayerAndColour) {
    // Player 1 owns white: a black man pocketed with a white one goes to player 2.
    ShotOutcome o = shoot(board(false, {W, W, B, B, Q}), {2, 0});
    // A wrong colour is not lost to the player who owns it, even though the shot was a foul. The
    // shooter's own man from the same shot earns nothing and goes back.
    EXPECT_EQ(o.state.p2.blacks, 1);
    EXPECT_EQ(o.state.p1.whites, 0);
    EXPECT_EQ(o.state.men[2].place, Place::Credited);
    EXPECT_EQ(o.state.men[0].place, Place::Returning);
    // Player 2 on turn in freestyle keeps what they pocket.
    ShotOutcome p2 = shoot(board(true, {B, W, Q}, TURN::PLAYER_2), {1});
    EXPECT_EQ(p2.state.p2.whites, 1);
    // The list holds the receiving player for the one credited man.
    EXPECT_EQ(p2.creditedTo, std::vector<TURN>{TURN::PLAYER_2});
}

TEST(ShotRules, AFoulOnTheLastManNeverEndsTheMatch) {
    // The man is on its way home: still in play, so the match goes on.
    for (bool freestyle : {true, false}) {
        // In freestyle the man is the last one of either colour; in black-and-white he is the last
        // of player 1's colour, while a black man still stands.
        ShotOutcome o = freestyle ? shoot(board(true, {B, Q}), {0}) : shoot(board(false, {W, B, Q}), {0});
        EXPECT_FALSE(o.matchOver) << freestyle;
        EXPECT_TRUE(contains(o.sentHome, 0));
        // A man in Returning still counts as left, which keeps the match open until manArrived
        // puts him on the board.
        EXPECT_FALSE(noMenLeft(o.state));
        manArrived(o.state, 0);
        EXPECT_EQ(o.state.men[0].place, Place::OnBoard);
        EXPECT_FALSE(noMenLeft(o.state));
    }
    // With no queen on the board the same man would have won the match; the striker's fall sends
    // him home instead.
    ShotOutcome striker = shoot(board(true, {B}), {0}, true);
    EXPECT_FALSE(striker.matchOver);
}

TEST(ShotRules, TheQueenWaitsOneShotForItsCover) {
    ShotOutcome first = shoot(board(true, {B, W, Q}), {2});
    EXPECT_TRUE(first.queenPocketed);
    // waitingQueen gives the queen's index, here 2, and -1 when none waits. The queen is neither
    // credited nor sent home at this point.
    EXPECT_EQ(waitingQueen(first.state), 2);
    EXPECT_FALSE(noMenLeft(first.state));

    // The same player shoots again. The state is prepared once and then tried with a cover, a miss
    // and a foul, none of which changes it.
    MatchState next = first.state;
    handOut(next, TURN::PLAYER_1);
    strikerReady(next);
    shotReleased(next);
    // Any man pocketed cleanly in this shot is enough in freestyle, and the queen is then credited
    // to the shooter.
    ShotOutcome covered = shoot(next, {0});
    EXPECT_TRUE(covered.queenCovered);
    EXPECT_TRUE(covered.state.p1.hasQueen);
    EXPECT_FALSE(covered.state.p2.hasQueen);
    EXPECT_EQ(covered.state.men[2].place, Place::Credited);

    // An empty shot uses up the one chance, so the queen leaves the waiting state and goes home.
    ShotOutcome missed = shoot(next, {});
    EXPECT_TRUE(missed.failedToCover);
    EXPECT_TRUE(contains(missed.sentHome, 2));
    EXPECT_EQ(missed.state.men[2].place, Place::Returning);

    ShotOutcome fouled = shoot(next, {0}, true);
    EXPECT_FALSE(fouled.queenCovered);
    EXPECT_FALSE(fouled.failedToCover);  // the foul already sent it home
    EXPECT_TRUE(contains(fouled.sentHome, 2));
}

// manDropped returns the number to cheer, or 0 for no cheer, while the state keeps the running
// count. A 0 therefore does not mean that the combo is broken: after the repeated report it is
// still 2.
TEST(ShotRules, TheComboCountsMenInARowAndResetsWhenTheTurnPasses) {
    MatchState s = board(true, {B, W, W, Q});
    EXPECT_EQ(manDropped(s, 0), 0);  // the first man shows no cheer
    EXPECT_EQ(manDropped(s, 1), 2);
    EXPECT_EQ(manDropped(s, 1), 0);  // a man reported twice counts once
    EXPECT_EQ(s.combo, 2);
    // The shot is ended by hand here because the return values of manDropped were needed, which
    // shoot drops.
    shotEnded(s);
    ShotOutcome kept = resolveShot(s);
    EXPECT_EQ(kept.state.combo, 2);
    // The count of 2 goes into the next shot of the same player, so the first man to fall there
    // already makes 3.
    MatchState next = kept.state;
    handOut(next, TURN::PLAYER_1);
    strikerReady(next);
    shotReleased(next);
    EXPECT_EQ(manDropped(next, 2), 3);
    // Starts from the same kept state, with the count at 2, and shows that a shot without a man
    // clears it.
    ShotOutcome empty = shoot(kept.state, {});
    EXPECT_EQ(empty.state.combo, 0);
}

// The question is whether pocketing this one man would be a foul. Man 0 of {B, Q} is the last
// before the queen, so yes; with a second man left, or with no queen on the board, the same man is
// allowed. The queen herself is no certain foul.
TEST(ShotRules, CertainFoulsAreKnownBeforeTheShot) {
    EXPECT_TRUE(certainFoul(board(true, {B, Q}), 0));
    EXPECT_FALSE(certainFoul(board(true, {B, Q}), 1));
    EXPECT_FALSE(certainFoul(board(true, {B, W, Q}), 0));
    EXPECT_FALSE(certainFoul(board(true, {B}), 0));
    EXPECT_TRUE(certainFoul(board(false, {W, B, Q}), 0));   // own last man before the queen
    EXPECT_TRUE(certainFoul(board(false, {W, W, B, Q}), 2));  // the other colour
    EXPECT_FALSE(certainFoul(board(false, {W, W, B, Q}), 0));
}

TEST(ShotRules, WinnerByTalliesWithTiesToPlayerTwo) {
    // An empty board leaves the tallies as the one thing that can decide.
    MatchState s = board(true, {});
    s.p1.blacks = 9;
    s.p2.whites = 9;
    EXPECT_EQ(winnerOf(s), TURN::PLAYER_2);
    // Freestyle adds both colours, so this makes it 10 to 9.
    s.p1.whites = 1;
    EXPECT_EQ(winnerOf(s), TURN::PLAYER_1);
    MatchState bw = board(false, {});
    bw.p1.whites = 3;  // own colour counts
    bw.p1.blacks = 5;  // men of the other colour do not
    // Own colours stand at 3 to 3, a tie that goes to player 2. Had the five black men counted,
    // player 1 would have won by 8 to 3.
    bw.p2.blacks = 3;
    EXPECT_EQ(winnerOf(bw), TURN::PLAYER_2);
}

// Each event returns whether it was accepted. A refused one leaves the turn as it is, so callers
// can report events in any order and act on the first that returns true.
TEST(TurnMachine, OneTurnPerShotWhateverArrivesInTheSameFrame) {
    MatchState s = board(true, {B, W});
    // The shot ends, and the clock runs out in the same frame: only the first counts.
    EXPECT_TRUE(shotEnded(s));
    EXPECT_FALSE(clockRanOut(s));
    EXPECT_FALSE(shotEnded(s));
    // The clock runs out while the player aims: no shot after that.
    handOut(s, TURN::PLAYER_2);
    EXPECT_FALSE(acceptsShot(s));  // still settling
    EXPECT_TRUE(strikerReady(s));
    EXPECT_TRUE(acceptsShot(s));
    EXPECT_TRUE(clockRanOut(s));
    EXPECT_FALSE(acceptsShot(s));
    EXPECT_FALSE(shotReleased(s));
    EXPECT_FALSE(shotEnded(s));
    // A released shot is not skipped by the clock.
    handOut(s, TURN::PLAYER_1);
    strikerReady(s);
    EXPECT_TRUE(shotReleased(s));
    EXPECT_FALSE(clockRanOut(s));
    // Shots are counted at the release: one from board and one just now. The turn lost to the
    // clock adds none.
    EXPECT_EQ(s.shots, 2);
    // Scoring with true closes the match, and handing out a turn afterwards does not open it
    // again.
    scored(s, true);
    handOut(s, TURN::PLAYER_2);
    EXPECT_EQ(s.phase, TurnPhase::Over);
}

TEST(Undo, EveryKindOfShotIsTakenBack) {
    std::array<Spot, kMen> at{};
    // Each man gets a spot of his own, so a mix-up shows: man 1 has to glide to x = 1.
    for (int i = 0; i < kMen; ++i) at[size_t(i)] = {float(i), 0.25f, -float(i)};
    struct Case {
        const char* name;
        std::initializer_list<int> dropped;
        bool striker;
    };
    const Case cases[] = {{"credited", {0, 1}, false}, {"foul", {0}, true}, {"queen pocketed", {3}, false},
                          {"nothing", {}, false}};
    for (const Case& c : cases) {
        MatchState start = board(true, {B, W, W, Q});
        // Points from before the snapshot must survive the undo, while those of the shot are taken
        // off again.
        start.p2.blacks = 2;
        // The snapshot has to be taken before the shot, as it is the source of the tallies, the
        // places and the turn that come back.
        Snapshot snap = takeSnapshot(start, 4, at);
        ShotOutcome o = shoot(start, c.dropped, c.striker);
        UndoOutcome u = undoTo(o.state, snap);
        EXPECT_EQ(u.state.p1.blacks + u.state.p1.whites, 0) << c.name;
        EXPECT_EQ(u.state.p2.blacks, 2) << c.name;
        EXPECT_EQ(u.glide.size(), 4u) << c.name;  // every man in play at the snapshot
        // glideTo runs parallel to glide: entry 1 is the target of the second man in it.
        EXPECT_EQ(u.glideTo[1].x, 1.0f) << c.name;
        EXPECT_EQ(u.state.turn, TURN::PLAYER_1) << c.name;
        // The undo does not start a turn itself. The phase is Passed, so the turn still has to be
        // handed out, and the men stay in Returning while they glide.
        EXPECT_EQ(u.state.phase, TurnPhase::Passed) << c.name;
        for (int m : u.glide) EXPECT_EQ(u.state.men[size_t(m)].place, Place::Returning) << c.name;
    }
}

TEST(Undo, AWaitingQueenWaitsForItsCoverAgainAndCreditedMenStayCredited) {
    std::array<Spot, kMen> at{};
    ShotOutcome queen = shoot(board(true, {B, W, W, Q}), {3, 0});  // covered with a black man
    MatchState cover = queen.state;
    ASSERT_TRUE(cover.p1.hasQueen);
    ShotOutcome waits = shoot(board(true, {B, W, W, Q}), {3});
    MatchState coverTurn = waits.state;
    handOut(coverTurn, TURN::PLAYER_1);
    Snapshot snap = takeSnapshot(coverTurn, 1, at);
    strikerReady(coverTurn);
    shotReleased(coverTurn);
    ShotOutcome missed = shoot(coverTurn, {});
    UndoOutcome u = undoTo(missed.state, snap);
    EXPECT_TRUE(u.sendHome.empty());
    EXPECT_EQ(u.wait, std::vector<int>{3});
    EXPECT_EQ(u.state.men[3].place, Place::QueenWaiting);
    EXPECT_EQ(waitingQueen(u.state), 3);
    EXPECT_FALSE(u.state.p1.hasQueen);

    Snapshot afterCover = takeSnapshot(cover, 2, at);
    UndoOutcome keep = undoTo(cover, afterCover);
    EXPECT_EQ(keep.state.men[0].place, Place::Credited);
    EXPECT_EQ(keep.state.men[3].place, Place::Credited);
    EXPECT_TRUE(keep.state.p1.hasQueen);
}

TEST(Undo, OnlyTheLastShotOfThePlayerOnTurnIsTakenBackOnceATurn) {
    auto list = [](std::initializer_list<TURN> turns) {
        std::vector<Snapshot> out;
        for (TURN t : turns) {
            MatchState s = board(true, {B, W});
            s.turn = t;
            out.push_back(takeSnapshot(s, int(out.size()), {}));
        }
        return out;
    };
    const TURN P1 = TURN::PLAYER_1, P2 = TURN::PLAYER_2;
    struct Case {
        const char* name;
        std::vector<Snapshot> snaps;
        TURN onTurn;
        TurnPhase phase;
        bool undone;
        int target;
    };
    const Case cases[] = {
        {"kept the turn with a pot", list({P2, P1, P1}), P1, TurnPhase::Aiming, false, 1},
        {"while the striker settles", list({P1, P1}), P1, TurnPhase::HandedOut, false, 0},
        {"the turn came from the other player", list({P1, P2}), P2, TurnPhase::Aiming, false, -1},
        {"already taken back this turn", list({P1, P1}), P1, TurnPhase::Aiming, true, -1},
        {"the first turn", list({P1}), P1, TurnPhase::Aiming, false, -1},
        {"no snapshot", list({}), P1, TurnPhase::Aiming, false, -1},
        {"a shot is running", list({P1, P1}), P1, TurnPhase::Shooting, false, -1},
        {"the shot is being scored", list({P1, P1}), P1, TurnPhase::Passed, false, -1},
        {"the match is over", list({P1, P1}), P1, TurnPhase::Over, false, -1},
    };
    for (const Case& c : cases) {
        MatchState now = board(true, {B, W});
        now.turn = c.onTurn;
        now.phase = c.phase;
        EXPECT_EQ(undoTarget(now, c.snaps, c.undone), c.target) << c.name;
    }
    // The turn goes on as it stands: the same phase, nobody handed a new turn.
    MatchState aiming = board(true, {B, W});
    Snapshot before = takeSnapshot(aiming, 0, {});
    aiming.phase = TurnPhase::Aiming;
    aiming.sameTurn = true;
    UndoOutcome u = undoTo(aiming, before);
    EXPECT_EQ(u.state.phase, TurnPhase::Aiming);
    EXPECT_FALSE(u.state.sameTurn);
}

TEST(ShotRules, EachPlayersShotsStrikerFoulsAndCleanPotsAreCounted) {
    MatchState s = board(false, {W, W, B, B, W});  // player 1 owns white
    auto play = [&](std::initializer_list<int> dropped, bool striker) {
        s = shoot(s, dropped, striker).state;
        handOut(s, s.sameTurn ? s.turn : opponentOf(s.turn));
        strikerReady(s);
        shotReleased(s);
    };
    play({0}, false);     // player 1: a clean pot, and again
    play({1}, true);      // player 1: the striker falls with its man: a striker foul; player 2
    play({2, 3}, false);  // player 2: two black men, clean, and again
    play({4}, false);     // player 2 pockets white: a foul, but neither a striker foul nor clean
    EXPECT_EQ(s.shotsBy[0], 3);  // the third is the one now released
    EXPECT_EQ(s.strikerFoulsBy[0], 1);
    EXPECT_EQ(s.cleanPotsBy[0], 1);
    EXPECT_EQ(s.shotsBy[1], 2);
    EXPECT_EQ(s.strikerFoulsBy[1], 0);
    EXPECT_EQ(s.cleanPotsBy[1], 1);
    // The turn's opening (nothing released) counts nothing.
    MatchState fresh = board(true, {B});
    ShotOutcome o = resolveShot(fresh, {});
    EXPECT_EQ(o.state.cleanPotsBy[0] + o.state.strikerFoulsBy[0], 0);
}

TEST(MatchFigures, ShotsAndFoulsAreCountedForTheirPlayerAndKeptThroughAnUndo) {
    // Black-and-white: player 1 owns white. A clean shot, then a wrong colour (a foul) by player
    // 1; then player 2 pockets the striker.
    MatchState s = board(false, {W, B, B, W});
    s = shoot(s, {0}).state;  // player 1 keeps the turn
    handOut(s, TURN::PLAYER_1);
    strikerReady(s);
    shotReleased(s);
    s = shoot(s, {1}).state;  // wrong colour
    // Taken before player 2's turn, so the undo goes back past a shot and a foul that the counts
    // still have to show.
    Snapshot before = takeSnapshot(s, 0, {});
    handOut(s, TURN::PLAYER_2);
    strikerReady(s);
    shotReleased(s);
    s = shoot(s, {}, true).state;
    // Index 0 is player 1 and index 1 is player 2. Player 1's first shot is the one released in
    // board, which brings the total to 3.
    EXPECT_EQ(s.shotsBy[0], 2);
    EXPECT_EQ(s.foulsBy[0], 1);
    EXPECT_EQ(s.shotsBy[1], 1);
    EXPECT_EQ(s.foulsBy[1], 1);
    EXPECT_EQ(s.shots, 3);
    EXPECT_EQ(s.fouls, 2);
    // Taking a turn back moves the men, not what really happened.
    MatchState undone = undoTo(s, before).state;
    // The counts are compared with those after the last shot, not with those at the snapshot,
    // where player 2 had none.
    EXPECT_EQ(undone.shotsBy, s.shotsBy);
    EXPECT_EQ(undone.foulsBy, s.foulsBy);
}
