#pragma once
// The outcome of a finished shot: who strikes next, fouls, which men are credited to whom and
// which go back to their spots, the queen and its cover, and whether the match is over.
#include <vector>

#include "rules/Match.h"

namespace rules {

enum class Foul { None, Striker, WrongColour, LastMan };

struct ShotOutcome {
    MatchState state;  // the match after the shot
    bool sameTurn = false;
    Foul foul = Foul::None;
    std::vector<int> credited;         // men flown to a tray, with the player each went to
    std::vector<TURN> creditedTo;
    std::vector<int> sentHome;         // men gliding back to their spots (the queen among them)
    bool queenPocketed = false;        // "Queen Potted, Needs Cover"
    bool queenCovered = false;         // the cover stands: the queen is owned
    bool failedToCover = false;        // the waiting queen goes home as the turn passes
    bool praise = false;               // two or more men in one good shot
    bool matchOver = false;
    // International carrom (rules/International.h).
    std::vector<int> dues;             // credited men back on the board, to be placed by the opponent
    bool queenTooSoon = false;         // taken before the shooter's first man: back to its spot
    bool boardOver = false;            // the board is decided; the game may go on
    TURN boardWinner = TURN::NONE;
    int boardPoints = 0;
};

// Scores the shot that has just ended (the events recorded in `s.shot`, or `shot` if given).
ShotOutcome resolveShot(const MatchState& s, const ShotEvents& shot);
inline ShotOutcome resolveShot(const MatchState& s) { return resolveShot(s, s.shot); }

}  // namespace rules
