#pragma once
// The numbers of a level: lives, stars and the coins of a first clear. Pure functions of the level
// number (1-based, as the player sees it) and its men.

struct LevelRules {
    // Lives of a challenge level with `men` men: half the men, and 3 more below level 3, 2 more
    // below level 7, 1 more up to level 13.
    static int challengeLives(int level, int men);
    // Lives of a skill-shot level: men / 1.5 and 4 more below level 3, 3 more below level 7, 2 more
    // up to level 13; from level 14 on, half the men.
    static int skillShotLives(int level, int men);
    // Stars of a clear with `livesLeft` of `totalLives` shown before the clearing strike.
    static int starsForClear(int livesLeft, int totalLives);
    // Coins of a first clear: challenge levels pay stars x level x 10, skill shots level x 1000.
    static int challengeWinnings(int stars, int level);
    static int skillShotReward(int level);
};
