#pragma once
// What the last match came to, player by player, for the results screen: men pocketed, the
// queen, fouls and shots. Written by the match when it is decided, next to LastGameInfo.

struct PlayerSummary {
    int blacks = 0;
    int whites = 0;
    bool queen = false;
    int fouls = 0;
    int shots = 0;
    int colour = -1;  // black-and-white: the colour owned (0 black, 1 white); -1 in freestyle
    int men() const { return blacks + whites; }
};

struct MatchSummary {
    bool freestyle = true;
    PlayerSummary p1, p2;
};
