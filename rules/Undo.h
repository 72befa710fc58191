#pragma once
// Snapshots of the board taken when a turn is handed out, and undoing back to the last one.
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
    std::vector<int> sendHome;    // a queen that was waiting goes back to its own spot
};

Snapshot takeSnapshot(const MatchState& s, int moveIndex, const std::array<Spot, kMen>& pos);
// The board as it was when the snapshot was taken: tallies, the queen and every man in play then.
// Men credited then stay credited; a queen that was waiting for its cover goes back on the board.
// The running shot is void; the turn is the snapshot's and starts again.
UndoOutcome undoTo(const MatchState& now, const Snapshot& snap);

}  // namespace rules
