// The level lists that ship: each one reads whole, holds enough levels, and every level keeps the
// rules the level tool's curation keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "../app/RunTivolan.h"
#include "app/Backends.h"
#include "levels/LevelCuration.h"
#include "levels/LevelFileLoader.h"
#include "levels/LevelSet.h"

namespace fs = std::filesystem;

namespace {

const fs::path kShippedResources = fs::path(__FILE__).parent_path() / ".." / ".." / "resources";

std::vector<LevelLayout> shipped(LEVEL_FROM family) {
    const std::string name = LevelSet::resourceName(family);
    const std::string text = testing_app::readFile(kShippedResources / (name + ".txt"));
    LevelFileResult r = LevelFileLoader::load(text, family, name);
    EXPECT_TRUE(r.ok()) << r.error;
    return r.levels;
}

}  // namespace

TEST(ShippedLevels, EveryChallengeLevelMayShip) {
    std::vector<LevelLayout> levels = shipped(LEVEL_FROM::ORIGINAL);
    ASSERT_GE(levels.size(), 301u);  // layout 0 is never played
    LevelCuration curation(app::makePhysicsWorld);
    for (size_t n = 1; n < levels.size(); ++n) {
        EXPECT_EQ(curation.check(levels[n], LEVEL_FROM::ORIGINAL), "") << "challenge level " << n;
        EXPECT_LE(LevelCuration::difficulty(levels[n - 1]), LevelCuration::difficulty(levels[n])) << "challenge level " << n;
    }
    EXPECT_LT(levels[1].men(), levels.back().men());
}

TEST(ShippedLevels, EverySkillShotMayShipAndTheObstaclesComeInAllSixKinds) {
    std::vector<LevelLayout> levels = shipped(LEVEL_FROM::SKILL_SHOT);
    ASSERT_GE(levels.size(), 121u);
    LevelCuration curation(app::makePhysicsWorld);
    std::set<int> kinds;
    for (size_t n = 1; n < levels.size(); ++n) {
        EXPECT_EQ(curation.check(levels[n], LEVEL_FROM::SKILL_SHOT), "") << "skill shot " << n;
        EXPECT_LE(LevelCuration::difficulty(levels[n - 1]), LevelCuration::difficulty(levels[n])) << "skill shot " << n;
        for (const LevelPiece& p : levels[n].pieces)
            if (LevelLayout::isObstacle(p.type)) kinds.insert(p.type);
    }
    EXPECT_EQ(kinds.size(), 6u);
    EXPECT_LT(levels[1].obstacles(), levels.back().obstacles());
}

// The checks themselves catch what they are for.
TEST(ShippedLevels, TheChecksRefuseWhatMayNotShip) {
    LevelCuration curation(app::makePhysicsWorld);
    auto layout = [](std::vector<LevelPiece> pieces) {
        LevelLayout l;
        l.pieces = std::move(pieces);
        return l;
    };
    const int B = LevelLayout::COIN_BLACK, W = LevelLayout::COIN_WHITE;
    // A man straight between the middle of the baseline and the top-right pocket.
    const LevelPiece open{B, 1.7f, 0.8f};
    ASSERT_EQ(curation.check(layout({open}), LEVEL_FROM::ORIGINAL), "");
    EXPECT_GE(curation.pocketShots(layout({open})), 1);

    struct Case {
        std::vector<LevelPiece> pieces;
        const char* fault;
    };
    const Case cases[] = {
        {{}, "no men"},
        {{open, {W, 2.9f, 0}}, "not wholly on the playing surface"},
        {{open, {W, 1.8f, 0.85f}}, "overlap"},
        {{open, {W, -2.65f, 2.65f}}, "covers pocket PT4"},
        {{open, {W, 0.5f, -2.1f}}, "under player 1's baseline"},
        {{open, {LevelLayout::TYPE_OBSTACLE_SQ3, 1.75f, 1.05f}}, "overlap"},
        // Alone and far from any straight line: no pocket shot.
        {{{B, -2.7f, -1.5f}}, "no pocket shot"},
    };
    for (const Case& c : cases) {
        std::string fault = curation.check(layout(c.pieces), LEVEL_FROM::ORIGINAL);
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.fault << ": got '" << fault << "'";
    }

    // Skill shots: an obstacle must block some line, and may not take a man's last one.
    const LevelPiece second{W, -1.7f, 0.8f};
    EXPECT_NE(curation.check(layout({open, second}), LEVEL_FROM::SKILL_SHOT).find("without obstacles"), std::string::npos);
    EXPECT_NE(curation.check(layout({open, second, {LevelLayout::TYPE_OBSTACLE_SP1, 0, -1.0f}}), LEVEL_FROM::SKILL_SHOT)
                  .find("blocks no line"),
              std::string::npos);
    // On the striker's way to the second man: he can still be cut in from further left.
    EXPECT_EQ(curation.check(layout({open, second, {LevelLayout::TYPE_OBSTACLE_SP2, -0.85f, -0.7f}}), LEVEL_FROM::SKILL_SHOT),
              "");
    // On the first man's way to his only pocket.
    EXPECT_NE(curation.check(layout({open, second, {LevelLayout::TYPE_OBSTACLE_SQ1, 2.26f, 1.81f}}), LEVEL_FROM::SKILL_SHOT)
                  .find("leave a man no pocket line"),
              std::string::npos);
}
