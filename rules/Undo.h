#pragma once
// Snapshots of the board taken when a turn is handed out, and taking back a player's last shot.
#include <array>
#include <vector>

#include "rules/Match.h"

namespace rules {

struct Spot {
    float x = 0, y = 0, z = 0;
};

struct Snapshot {
    int moveIndex = 0;
    TURN playerTurn = TURN::PLAYER_1;
    MatchState state;
    std::array<Spot, kMen> pos{};
};

struct UndoOutcome {
    MatchState state;
    std::vector<int> glide;       // men gliding back to their recorded spots
    std::vector<Spot> glideTo;
    std::vector<int> wait;        // a queen back in its pocket, waiting for its cover again
    std::vector<int> sendHome;    // a man caught mid-drop goes back to its own spot
};

Snapshot takeSnapshot(const MatchState& s, int moveIndex, const std::array<Spot, kMen>& pos);

// Which snapshot an undo goes back to, or -1 for none. Only the last shot of the player on turn
// is taken back: the turn before this one must have been theirs (they kept the turn with it), so
// an undo never reaches across the other player's turn. Once a turn, and only before this turn's
// shot is released.
int undoTarget(const MatchState& now, const std::vector<Snapshot>& list, bool undoneThisTurn);

// The board as it was when the snapshot was taken: tallies, the queen (still waiting for its
// cover if it was) and every man in play then. The turn goes on: the same player, the same
// phase, the clock untouched; the figures of the match keep what really happened.
UndoOutcome undoTo(const MatchState& now, const Snapshot& snap);

}  // namespace rules
