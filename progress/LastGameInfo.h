#pragma once
// The outcome of the last match, carried from the game scene to the results screens.
#include "rules/GameTypes.h"

struct LastGameInfo {
    GAME_MODE gameMode = GAME_MODE::PRACTICE;
    TURN wonIndex = TURN::PLAYER_1;  // NONE for a failed level
    int scoreP1 = -1;
    int scoreP2 = -1;
    int priceSpent = -1;
    int rewardGot = -1;
    int levelPlayed = -1;
    int starsEarned = -1;
    int nextLevel = -1;  // the level a clear offers next; the one played is replayed by "Play again"
    // The disk refused the result: nothing of it (the reward, the win, the progress) was kept.
    bool resultNotSaved = false;

    void resetGameInfo() { *this = LastGameInfo{}; }
};
