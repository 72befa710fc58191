// Straight into a level from the command line, as a script plays one headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "../app/RunTivolan.h"
#include "levels/LevelFileLoader.h"

namespace fs = std::filesystem;

namespace {

// Runs the program headless through runTivolan and checks what a level number on the command line
// leads to. One test loads the shipped level files directly, asks the program for the same level,
// and compares the men in its JSON dump with the layout. The other passes bad or conflicting
// arguments and expects a refusal that leaves no data directory behind. Both work inside a scratch
// directory that they remove at the end.
const fs::path kCommandLineResources = fs::path(__FILE__).parent_path() / ".." / ".." / "resources";

// The number indexes the loaded list unshifted, so 40 here must mean the same level as 40 after
// the flag. An index past the end yields a default layout instead of an out-of-bounds read.
LevelLayout shippedLevel(LEVEL_FROM family, const std::string& name, size_t n) {
    LevelFileResult r = LevelFileLoader::load(testing_app::readFile(kCommandLineResources / (name + ".txt")), family, name);
    return n < r.levels.size() ? r.levels[n] : LevelLayout{};
}

}  // namespace

TEST(LevelCommandLine, StartsStraightIntoTheLevelWithItsMenWhereTheLevelPutsThem) {
    const fs::path dir = testing_app::scratchDir("levelcli");
    for (auto [flag, family, name] : {std::tuple{"--level", LEVEL_FROM::ORIGINAL, "D11AUG2019_CARROM"},
                                      std::tuple{"--skill-shot", LEVEL_FROM::SKILL_SHOT, "OBS_LIST"}}) {
        SCOPED_TRACE(flag);
        const LevelLayout level = shippedLevel(family, name, 40);
        ASSERT_GT(level.men(), 0);
        auto r = testing_app::runTivolan({"--headless", flag, "40", "--seconds", "1", "--dump", "-", "--data-dir",
                                          (dir / "d").string()},
                                         dir);
        // Must come before the parse, which throws if the output isn't JSON.
        ASSERT_EQ(r.status, 0) << r.err;
        auto dump = nlohmann::json::parse(r.out);
        EXPECT_EQ(dump["scene"], "Game2");
        std::vector<std::pair<float, float>> men;
        for (const auto& o : dump["objects"])
            if (o["tag"] == "Coin" && o["active"] == true) men.emplace_back(o["pos"][0].get<float>(), o["pos"][2].get<float>());
        // The loop below only looks for each expected man, so this count is what catches extra
        // ones.
        ASSERT_EQ(int(men.size()), level.men());
        for (const LevelPiece& p : level.pieces) {
            if (!LevelLayout::isMan(p.type)) continue;
            bool found = false;
            // Coordinates match within 0.001 on each axis: 1.0004 matches 1, 1.002 does not.
            for (auto [x, z] : men) found = found || (std::abs(x - p.x) < 1e-3f && std::abs(z - p.z) < 1e-3f);
            EXPECT_TRUE(found) << "no man at " << p.x << ", " << p.z;
        }
    }
    fs::remove_all(dir);
}

TEST(LevelCommandLine, RefusesALevelThatDoesNotExist) {
    const fs::path dir = testing_app::scratchDir("levelclibad");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The "from 1 to " text stops before the upper bound, so adding levels doesn't break the case.
    const Case cases[] = {
        {{"--level", "0"}, "--level needs a level number of 1 or more"},
        {{"--skill-shot", "two"}, "--skill-shot needs a level number"},
        {{"--level", "100000"}, "--level needs a level from 1 to "},
        {{"--level", "2", "--mode", "cpu"}, "cannot be combined"},
        {{"--level", "2", "--skill-shot", "2"}, "cannot be combined"},
    };
    for (const Case& c : cases) {
        auto args = c.args;
        // All cases share one data directory, so a single check after the loop covers every run.
        args.insert(args.end(), {"--headless", "--data-dir", (dir / "d").string()});
        auto r = testing_app::runTivolan(args, dir);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(testing_app::lineCount(r.err), 1) << r.err;
    }
    // Nothing was written.
    EXPECT_FALSE(fs::exists(dir / "d"));
    fs::remove_all(dir);
}
