#pragma once
// International carrom on top of the match: each board is played on the colours (player 1 white,
// player 2 black), and a game of boards goes to 25 points.
//
// - A board is won by the player whose men are all pocketed once the queen is covered. The winner
//   scores 1 point for each of the loser's men left on the board, and 3 for the queen if the
//   winner covered it, while the winner has fewer than 22 points.
// - The queen may be taken only after the player's own first man (earlier on the board, or earlier
//   in the same shot); taken too soon it goes back to its spot. Covered as in the other variants.
// - Pocketing an opponent's man credits it to the opponent; with one of one's own it is no foul
//   and the turn goes on.
// - Sinking the last man of a colour (one's own or the opponent's) while the queen is still to be
//   covered loses the board: the opponent wins it and is given the queen.
// - The due: a pocketed striker sends the shot's own men back and returns one of the shooter's
//   pocketed men to the board, placed by the opponent; a player with none pays as soon as they
//   pocket one.
// - The first strike of the boards alternates between the players.
#include <utility>
#include <vector>

#include "rules/Match.h"
#include "rules/Shot.h"

namespace rules {

inline constexpr int kGamePoints = 25;
inline constexpr int kQueenPoints = 3;
inline constexpr int kQueenCountsBelow = 22;

// The shot outcome under these laws (resolveShot hands an international match here).
ShotOutcome resolveInternational(const MatchState& before, const ShotEvents& shot);

// What the winner of a board scores: the loser's men left, and the queen when it is the winner's.
int boardPoints(const MatchState& s, TURN winner, bool queenToWinner);

// The next board: every man back to its spot (gliding there), tallies and dues cleared, the other
// player to strike first. The points stay.
void nextBoard(MatchState& s);

// Where the opponent places a man that comes back on the board: the free spot nearest to the
// one asked for (the centre by default), clear of every man at `taken` (x, z) and of the holes.
std::pair<float, float> placeOnBoard(const std::vector<std::pair<float, float>>& taken, float x = 0, float z = 0);

}  // namespace rules
