// The player's level: what a result brings, each level asking for more, stored figures mended.
#include <gtest/gtest.h>

#include <limits>

#include "platform/Preferences.h"
#include "progress/Experience.h"
#include "progress/PlayerData.h"
#include "progress/PrefKeys.h"
#include "progress/ProgressService.h"

using engine::PrefValue;
using engine::Prefs;

TEST(Experience, EachLevelAsksForMoreAndEveryTargetPassedIsALevelUp) {
    EXPECT_EQ(targetExpFor(1), 100);
    EXPECT_LT(targetExpFor(1), targetExpFor(2));
    EXPECT_LT(targetExpFor(2), targetExpFor(10));
    struct Case {
        PlayerLevel from;
        int gain;
        int level, exp;
    } cases[] = {
        {{1, 0, 0}, 10, 1, 10},        // a match played
        {{1, 95, 0}, 10, 2, 5},        // over the target: the rest counts towards the next level
        {{1, 0, 0}, 100 + 150 + 7, 3, 7},  // two levels at once
        {{1, 40, 0}, -50, 1, 40},      // nothing taken away
        {{0, -3, 0}, 0, 1, 0},         // a record from before levels grew
        {{4, 10000, 0}, 0, 4, targetExpFor(4) - 1},
    };
    for (const Case& c : cases) {
        PlayerLevel p = addExperience(c.from, c.gain);
        EXPECT_EQ(p.level, c.level) << c.from.level << "/" << c.from.exp << " + " << c.gain;
        EXPECT_EQ(p.exp, c.exp) << c.from.level << "/" << c.from.exp << " + " << c.gain;
        EXPECT_EQ(p.target, targetExpFor(p.level));
    }
    // A win brings more than a loss; a cleared level more again, and more with its stars.
    EXPECT_LT(experienceFor(false, false, 0), experienceFor(true, false, 0));
    EXPECT_LT(experienceFor(true, false, 0), experienceFor(true, true, 1));
    EXPECT_LT(experienceFor(true, true, 1), experienceFor(true, true, 3));
    EXPECT_EQ(experienceFor(true, true, 99), experienceFor(true, true, 3));
    EXPECT_EQ(addExperience({std::numeric_limits<int>::max(), 0, 0}, std::numeric_limits<int>::max()).exp,
              targetExpFor(100000) - 1);
}

namespace {
struct PlayerLevels : ::testing::Test {
    engine::MemoryPreferenceStore store;
    ProgressService& record = ProgressService::instance();
    void SetUp() override { Prefs::install(&store); }
    void TearDown() override { Prefs::install(nullptr); }
    CommitResult play(TURN winner, bool cleared = false, int stars = 0, bool left = false) {
        record.matchStarted();
        MatchResult r;
        r.winner = winner;
        r.levelCleared = cleared;
        r.stars = stars;
        r.left = left;
        return record.matchEnded(r);
    }
};
}  // namespace

TEST_F(PlayerLevels, EveryResultGrowsTheLevelInItsOneCommitAndOnlyOnce) {
    EXPECT_EQ(record.playerLevel().level, 1);
    ASSERT_TRUE(play(TURN::PLAYER_2));
    EXPECT_EQ(record.playerLevel().exp, experienceFor(false, false, 0));
    ASSERT_TRUE(play(TURN::PLAYER_1, true, 3));
    const int exp = experienceFor(false, false, 0) + experienceFor(true, true, 3);
    EXPECT_EQ(record.playerLevel().exp, exp);
    // As stored, under the record's own names.
    EXPECT_EQ(Prefs::getInt(ProgressService::KEY_PLAYER_EXP, -1), exp);
    EXPECT_EQ(Prefs::getInt(ProgressService::KEY_TARGET_EXP, -1), targetExpFor(1));
    // A second result for the same match counts nothing; a match walked out of earns nothing.
    MatchResult again;
    again.winner = TURN::PLAYER_1;
    EXPECT_FALSE(record.matchEnded(again));
    ASSERT_TRUE(play(TURN::PLAYER_2, false, 0, true));
    EXPECT_EQ(record.playerLevel().exp, exp);
    // Enough wins go past the first target.
    while (record.playerLevel().level == 1) ASSERT_TRUE(play(TURN::PLAYER_1));
    EXPECT_EQ(record.playerLevel().level, 2);
    EXPECT_EQ(Prefs::getInt(ProgressService::KEY_PLAYER_LEVEL, -1), 2);
    EXPECT_EQ(record.playerLevel().target, targetExpFor(2));
}

TEST_F(PlayerLevels, ARecordStoredBeforeLevelsGrewKeepsItsFigures) {
    PlayerData old;
    old.playerLevel = 3;
    old.playerCurrentExp = 42;
    Prefs::setString(PrefKeys::PLAYER_DATA, old.toJson());
    EXPECT_EQ(record.playerLevel().level, 3);
    EXPECT_EQ(record.playerLevel().exp, 42);
    ASSERT_TRUE(play(TURN::PLAYER_2));
    EXPECT_EQ(record.playerLevel().level, 3);
    EXPECT_EQ(record.playerLevel().exp, 42 + experienceFor(false, false, 0));
}
