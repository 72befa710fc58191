/*
 * Answers the rules' questions about a match from where each man stands, and records what falls
 * while a shot runs. Events come in through manDropped and strikerDropped; resolveShot later turns
 * the dropped men into credited or returning ones, and manArrived puts a returning man back in
 * play as solid. Men in play are counted afresh from their places on each call, so no separate
 * count has to be kept in step. Ask noMenLeft before winnerOf, which outside international play
 * names a player even in mid-match.
 */
#include "rules/Match.h"

#include <algorithm>
#include <cstddef>

namespace rules {

MatchState newMatch(const MatchSetup& setup) {
    MatchState s;
    s.mode = setup.mode;
    // International wins when a set-up asks for both: certainFoul tests freestyle first, so with
    // both flags on it would judge an international match by the freestyle rule.
    s.freestyle = setup.freestyle && !setup.international;
    s.international = setup.international;
    s.p1Colour = setup.p1Colour;
    s.p2Colour = setup.p2Colour;
    for (int i = 0; i < kMen; ++i) {
        s.men[std::size_t(i)].type = setup.types[std::size_t(i)];
        s.men[std::size_t(i)].place = setup.present[std::size_t(i)] ? Place::OnBoard : Place::Absent;
    }
    return s;
}

bool inPlay(Place p) { return p == Place::OnBoard || p == Place::Returning; }

// Dropped men are left out, so while a shot is being scored this gives what remains after it: 5
// whites on the board with 2 just fallen count as 3.
Counts countInPlay(const MatchState& s) {
    Counts c;
    for (const Man& m : s.men) {
        if (!inPlay(m.place)) continue;
        if (m.type == BLACK) ++c.blacks;
        else if (m.type == WHITE) ++c.whites;
        else if (m.type == QUEEN) ++c.queens;
    }
    return c;
}

Tally& tallyOf(MatchState& s, TURN player) { return player == TURN::PLAYER_2 ? s.p2 : s.p1; }
const Tally& tallyOf(const MatchState& s, TURN player) { return player == TURN::PLAYER_2 ? s.p2 : s.p1; }

int colourOf(const MatchState& s, TURN player) {
    return player == TURN::PLAYER_1 ? s.p1Colour : player == TURN::PLAYER_2 ? s.p2Colour : -1;
}

TURN opponentOf(TURN player) { return player == TURN::PLAYER_1 ? TURN::PLAYER_2 : TURN::PLAYER_1; }

int playerIndex(TURN player) { return player == TURN::PLAYER_1 ? 0 : player == TURN::PLAYER_2 ? 1 : -1; }

int waitingQueen(const MatchState& s) {
    for (int i = 0; i < kMen; ++i)
        if (s.men[std::size_t(i)].place == Place::QueenWaiting) return i;
    return -1;
}

int manDropped(MatchState& s, int man) {
    if (man < 0 || man >= kMen) return 0;
    Man& m = s.men[std::size_t(man)];
    if (m.place != Place::OnBoard) return 0;  // only a man in play can fall
    m.place = Place::Dropped;
    s.shot.dropped.push_back(man);
    // Read before the combo goes up: the first man finds 0 and gives no cheer, the second finds 1
    // and gives 2, the third gives 3. The combo outlasts the shot and is cleared when the turn
    // passes.
    int cheer = s.combo >= 1 ? s.combo + 1 : 0;
    s.combo += 1;
    return cheer;
}

void strikerDropped(MatchState& s) { s.shot.strikerPocketed = true; }

void manArrived(MatchState& s, int man) {
    if (man < 0 || man >= kMen) return;
    Man& m = s.men[std::size_t(man)];
    if (m.place == Place::Returning) m.place = Place::OnBoard;
}

bool certainFoul(const MatchState& s, int man) {
    if (man < 0 || man >= kMen) return false;
    const Man& m = s.men[std::size_t(man)];
    if (m.type == QUEEN) return false;
    Counts c = countInPlay(s);
    bool queenAround = c.queens > 0;  // a waiting queen would be covered by this very man
    // With the queen in play and one man left, pocketing him would leave her without a cover. A
    // waiting queen is not counted in play, so that same man is then no foul.
    if (s.freestyle) return queenAround && c.blacks + c.whites == 1;
    int own = colourOf(s, s.turn);
    if (own < 0) return false;
    if (m.type != own) return !s.international;  // there, the opponent's man is only theirs
    return queenAround && c.of(own) == 1;
}

bool menSettled(const MatchState& s) {
    return std::none_of(s.men.begin(), s.men.end(), [](const Man& m) { return m.place == Place::Returning; });
}

bool noMenLeft(const MatchState& s) {
    Counts c = countInPlay(s);
    bool waiting = waitingQueen(s) >= 0;
    if (s.mode == GAME_MODE::CHALLENGE) return c.blacks + c.whites == 0;
    if (s.international) return s.winner != TURN::NONE;  // the game, decided by its points
    // A waiting queen is not in the total, so she is asked for separately: the match must not end
    // before she is covered or sent back.
    if (s.freestyle) return c.total() == 0 && !waiting;
    return c.blacks == 0 || c.whites == 0;
}

TURN winnerOf(const MatchState& s) {
    if (s.international) return s.winner;
    int a, b;
    if (s.freestyle) {
        a = s.p1.blacks + s.p1.whites;
        b = s.p2.blacks + s.p2.whites;
    } else {
        a = s.p1.of(s.p1Colour);
        b = s.p2.of(s.p2Colour);
    }
    return a > b ? TURN::PLAYER_1 : TURN::PLAYER_2;
}

bool queenMustBeClaimed(const MatchState& s) {
    Counts c = countInPlay(s);
    if (c.queens == 0) return false;
    if (s.freestyle) return c.blacks + c.whites == 1;
    return c.blacks == 1 || c.whites == 1;
}

}  // namespace rules
