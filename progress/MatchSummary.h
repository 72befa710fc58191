#pragma once
// What the last match came to, player by player, for the results screen: men pocketed, the
// queen, fouls and shots; of a game of boards, the points too. Written by the match when it is
// decided, next to LastGameInfo.
#include <vector>

struct PlayerSummary {
    int blacks = 0;
    int whites = 0;
    bool queen = false;
    int fouls = 0;
    int shots = 0;
    int colour = -1;  // black-and-white: the colour owned (0 black, 1 white); -1 in freestyle
    // International: the game's points, and what each board brought (0 for a board lost), in order.
    int points = 0;
    std::vector<int> boardPoints;
    int men() const { return blacks + whites; }
};

struct MatchSummary {
    bool freestyle = true;
    bool international = false;
    PlayerSummary p1, p2;
};
