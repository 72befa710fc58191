// The numbers of a level: lives by level and men, stars of a clear, and the coins of a first clear.
#include <gtest/gtest.h>

#include "levels/WhichTargetView.h"
#include "rules/LevelRules.h"

TEST(LevelRules, LivesOfChallengeLevelsAndSkillShots) {
    struct Case {
        int level, men, challenge, skillShot;
    };
    const Case cases[] = {
        // level 2 with 5 black and 4 white men: 4 + 3; level 10: 4 + 1; level 20: 4.
        {2, 9, 7, 4 + 6},
        {10, 9, 5, 2 + 6},
        {20, 9, 4, 4},
        // skill shots: level 1 with 4 men 4 + 2, level 10 with 6 men 2 + 4, level 14 with 6 men 3.
        {1, 4, 5, 6},
        {10, 6, 4, 6},
        {14, 6, 3, 3},
        // The edges of each band.
        {6, 2, 3, 4},
        {7, 2, 2, 3},
        {13, 3, 2, 4},
        {14, 3, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + std::to_string(c.men) + " men");
        EXPECT_EQ(LevelRules::challengeLives(c.level, c.men), c.challenge);
        EXPECT_EQ(LevelRules::skillShotLives(c.level, c.men), c.skillShot);
        // The preview shows what the level will give.
        EXPECT_EQ(WhichTargetView::livesFor(LEVEL_FROM::ORIGINAL, c.level, c.men), c.challenge);
        EXPECT_EQ(WhichTargetView::livesFor(LEVEL_FROM::SKILL_SHOT, c.level, c.men), c.skillShot);
    }
}

TEST(LevelRules, StarsAndCoinsOfAClear) {
    // Level 5 with 7 lives: 5 left is more than (int)3.5 = 3, so three stars and 150 coins.
    EXPECT_EQ(LevelRules::starsForClear(5, 7), 3);
    EXPECT_EQ(LevelRules::challengeWinnings(3, 5), 150);
    EXPECT_EQ(LevelRules::starsForClear(3, 7), 2);
    EXPECT_EQ(LevelRules::challengeWinnings(2, 5), 100);
    EXPECT_EQ(LevelRules::starsForClear(4, 7), 3);
    EXPECT_EQ(LevelRules::starsForClear(1, 7), 2);
    EXPECT_EQ(LevelRules::starsForClear(0, 7), 1);
    EXPECT_EQ(LevelRules::skillShotReward(1), 1000);
    EXPECT_EQ(LevelRules::skillShotReward(12), 12000);
}
