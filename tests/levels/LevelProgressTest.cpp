// The stored progress of the level families, written through the progress service.
#include <gtest/gtest.h>

#include "levels/LevelManager.h"
#include "levels/LevelProgress.h"
#include "levels/SkillShotManager.h"
#include "platform/Preferences.h"
#include "progress/ProgressService.h"

using engine::Prefs;

namespace {

// Checks how level progress is kept for the challenge levels and the skill shots, using a
// preference store in memory that is new for each test. One test compares the list of writes that
// a clear produces, the other calls the managers' class-wide setters and reads the keys back.
// SetUp has to install the store before the first Prefs call.
class LevelProgressTest : public ::testing::Test {
protected:
    void SetUp() override { Prefs::install(&store); }
    // Prefs holds a pointer to the member store, so it must let go before the fixture is
    // destroyed.
    void TearDown() override { Prefs::install(nullptr); }
    // -100 tells a missing key from a stored 0.
    int stored(const std::string& key) { return Prefs::getInt(key, -100); }
    engine::MemoryPreferenceStore store;
};

// The keys a list of writes sets, with their values.
std::map<std::string, int> asMap(const LevelProgress::Writes& w) {
    // The map drops the order of the writes, so the tests fix only keys and integer values.
    std::map<std::string, int> m;
    for (const auto& [k, v] : w) m[k] = v.i;
    return m;
}

}  // namespace

TEST_F(LevelProgressTest, AFirstClearMovesTheProgressOnAndAReplayOnlyRaisesTheStars) {
    Prefs::setInt("levelOn", 4);
    // Levels count from 1 and keys from 0: level 5 writes stars_4, and levelOn goes from 4 to 5.
    EXPECT_EQ(asMap(LevelProgress::clearWrites(LEVEL_FROM::ORIGINAL, 5, 3)),
              (std::map<std::string, int>{{"stars_4", 3}, {"levelOn", 5}}));
    Prefs::setInt("stars_1", 2);
    // Level 2 has index 1, below levelOn 4, so only its stars rise.
    EXPECT_EQ(asMap(LevelProgress::clearWrites(LEVEL_FROM::ORIGINAL, 2, 3)), (std::map<std::string, int>{{"stars_1", 3}}));
    EXPECT_TRUE(LevelProgress::clearWrites(LEVEL_FROM::ORIGINAL, 2, 1).empty());
    // The skill shots keep their own keys.
    Prefs::setInt("SklevelOn", 0);
    EXPECT_EQ(asMap(LevelProgress::clearWrites(LEVEL_FROM::SKILL_SHOT, 1, 2)),
              (std::map<std::string, int>{{"skstars_0", 2}, {"SklevelOn", 1}}));
}

TEST_F(LevelProgressTest, TheClassWideOperationsReadAndWriteTheirFamilysKeys) {
    LevelManager::setCurrentLevelOn(7);
    LevelManager::incrementCurrentLevelOn();
    SkillShotManager::setCurrentLevelOn(2);
    EXPECT_EQ(stored("levelOn"), 8);
    EXPECT_EQ(stored("SklevelOn"), 2);
    // The shown number is one above the stored one: 7 is raised to 8 and shown as 9.
    EXPECT_EQ(LevelManager::getCurrentLevelOnUI(), 9);
    EXPECT_EQ(SkillShotManager::getCurrentLevelOnUI(), 3);

    // The number goes into the key unchanged here: 3 means stars_3, not stars_2.
    LevelManager::setStarsForLeve(3, 2);
    LevelManager::setStarsForLeve(3, 1);  // lower: kept as it was
    SkillShotManager::setStarsForLeve(3, 1);
    EXPECT_EQ(LevelManager::getStarsForLevel(3), 2);
    EXPECT_EQ(SkillShotManager::getStarsForLevel(3), 1);
    EXPECT_EQ(stored("stars_3"), 2);
    EXPECT_EQ(stored("skstars_3"), 1);
    // Nothing of the coins or statistics moved.
    EXPECT_FLOAT_EQ(ProgressService::instance().coins(), 2000.0f);
    EXPECT_EQ(ProgressService::instance().statistics().played, 0);
}
