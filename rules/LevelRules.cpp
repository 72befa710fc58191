/*
 * Works out lives, stars and coins from the level band and small whole-number sums.
 */
#include "rules/LevelRules.h"

int LevelRules::challengeLives(int level, int men) {
    int extra = level < 3 ? 3 : level < 7 ? 2 : level <= 13 ? 1 : 0;
    return men / 2 + extra;
}

int LevelRules::skillShotLives(int level, int men) {
    // Two thirds of the men, rounded down: 10 men give 6.
    int third = int(float(men) / 1.5f);
    if (level < 3) return 4 + third;
    if (level < 7) return 3 + third;
    if (level <= 13) return 2 + third;
    return men / 2;
}

int LevelRules::starsForClear(int livesLeft, int totalLives) {
    // Half is rounded down too: of 5 lives, 3 left beat 2.
    if (livesLeft > int(float(totalLives) * 0.5f)) return 3;
    return livesLeft > 0 ? 2 : 1;
}

int LevelRules::challengeWinnings(int stars, int level) { return stars * level * 10; }

int LevelRules::skillShotReward(int level) { return level * 1000; }
