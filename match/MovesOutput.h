#pragma once
#include <array>

#include "platform/Math.h"
#include "rules/GameTypes.h"

// One snapshot of the board, taken when a turn is handed out. Besides the positions it keeps
// which men were in play and the tallies, so that an undo never credits a man twice.
struct MovesOutput {
    int moveIndex = 0;
    TURN playerTurn = TURN::PLAYER_1;
    std::array<engine::Vec3, 19> pos{};
    std::array<bool, 19> inPlay{};
    int p1_blacks = 0, p1_white = 0, p2_blacks = 0, p2_white = 0;
    bool p1_hasQueen = false, p2_hasQueen = false;
};
