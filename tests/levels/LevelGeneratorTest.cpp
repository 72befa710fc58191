// The level tool: mirrors, the line it writes, its schedules and its output file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "../app/RunTivolan.h"
#include "levels/LevelFileLoader.h"
#include "levels/LevelGenerator.h"

namespace fs = std::filesystem;

namespace {

// Takes the number after the last colon of each comma-separated entry, so "1:3.6:1:1,2:3.6:2:0"
// gives {1, 0}. A comma at the end of the line adds no entry, and an empty line gives an empty
// list. An entry with no number there makes std::stoi throw, which fails the test.
std::vector<int> typesOf(const std::string& line) {
    std::vector<int> out;
    std::stringstream ss(line);
    std::string e;
    while (std::getline(ss, e, ',')) out.push_back(std::stoi(e.substr(e.rfind(':') + 1)));
    return out;
}

}  // namespace

TEST(LevelGenerator, AllMirrorsOfTwoMenGiveEightEntriesAlternatingFromOne) {
    LevelGenerator g;
    g.seed(3);
    g.Quad_ToDraw = 1;
    g.Coin_Count = 2;
    g.Quad_ReflectAll = true;
    g.generatePositions();
    g.saveToMainList();
    ASSERT_EQ(g.challengeRowData.size(), 1u);
    // Two men in each of four quarters make eight entries. The types run 1, 0 within each quarter,
    // so every mirrored man keeps the type of the man he copies.
    EXPECT_EQ(typesOf(g.challengeRowData[0]), (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0}));
    // Every copy is the drawn man turned over one axis or both.
    for (size_t i = 0; i < g.mainQuadList.size(); ++i) {
        const LevelPoint p = g.mainQuadList[i];
        EXPECT_FLOAT_EQ(g.reflective_2_QuadList[i].x, -p.x);
        EXPECT_FLOAT_EQ(g.reflective_2_QuadList[i].z, p.z);
        EXPECT_FLOAT_EQ(g.reflective_3_QuadList[i].x, -p.x);
        EXPECT_FLOAT_EQ(g.reflective_3_QuadList[i].z, -p.z);
        EXPECT_FLOAT_EQ(g.reflective_4_QuadList[i].x, p.x);
        EXPECT_FLOAT_EQ(g.reflective_4_QuadList[i].z, -p.z);
    }
    // The drawn men stay in mainQuadList. List 1 stands for the quarter they were drawn in, so no
    // mirror may fill it, or those men would be written twice.
    EXPECT_TRUE(g.reflective_1_QuadList.empty());
}

TEST(LevelGenerator, MirrorsCopyIntoTheRightQuarter) {
    struct Case {
        int from;
        // A pointer to the mirror method lets one loop run all three mirrors from the table.
        void (LevelGenerator::*mirror)();
        int to;
        float x, z;  // of the copy of (-1.5, 1.0)
    };
    // The same point is used whichever quarter is named as drawn, because the mirror alone decides
    // the signs: diagonal turns both, vertical turns z and horizontal turns x. The quarter in
    // Quad_ToDraw only decides which list receives the copy.
    const Case cases[] = {
        {1, &LevelGenerator::copyReflectDiagnol, 3, 1.5f, -1.0f},  {2, &LevelGenerator::copyReflectDiagnol, 4, 1.5f, -1.0f},
        {1, &LevelGenerator::copyReflectVertical, 4, -1.5f, -1.0f}, {3, &LevelGenerator::copyReflectVertical, 2, -1.5f, -1.0f},
        {1, &LevelGenerator::copyReflectHorizontal, 2, 1.5f, 1.0f}, {4, &LevelGenerator::copyReflectHorizontal, 3, 1.5f, 1.0f},
    };
    for (const Case& c : cases) {
        // Each case has its own generator, since a copy left in a list by an earlier case would
        // break the check that the other lists are empty.
        LevelGenerator g;
        g.Quad_ToDraw = c.from;
        g.mainQuadList = {{-1.5f, 1.0f}};
        (g.*c.mirror)();
        // The null in front lets the quarter numbers 1 to 4 index the array directly; the loop
        // below starts at 1 and so never follows it.
        const std::vector<LevelPoint>* lists[5] = {nullptr, &g.reflective_1_QuadList, &g.reflective_2_QuadList,
                                                   &g.reflective_3_QuadList, &g.reflective_4_QuadList};
        for (int q = 1; q <= 4; ++q) {
            SCOPED_TRACE("from " + std::to_string(c.from) + " into " + std::to_string(q));
            // The drawn quarter's own list is among those that must stay empty, as its man is held
            // in mainQuadList.
            if (q != c.to) {
                EXPECT_TRUE(lists[q]->empty());
                continue;
            }
            ASSERT_EQ(lists[q]->size(), 1u);
            EXPECT_FLOAT_EQ((*lists[q])[0].x, c.x);
            EXPECT_FLOAT_EQ((*lists[q])[0].z, c.z);
        }
    }
}

TEST(LevelGenerator, LinesReadBackToTheSameNumbers) {
    LevelGenerator g;
    g.seed(8);
    ASSERT_TRUE(g.runSchedule("generate300LevelsAuto"));
    ASSERT_EQ(g.challengeRowData.size(), 300u);
    std::string text;
    for (const std::string& l : g.challengeRowData) text += l + "\n";
    LevelFileResult r = LevelFileLoader::load(text, LEVEL_FROM::ORIGINAL, "QuorilLevelsV2.txt");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.levels.size(), 300u);
    // Each line holds what its lists held, numbers exact.
    g.clearLayout();
    // Quarter 2 mirrored diagonally lands in quarter 4, which is why the copies are looked for in
    // reflective_4_QuadList below.
    g.Quad_ToDraw = 2;
    g.Coin_Count = 3;
    g.Quad_ReflectAll = false;
    g.Quad_ReflectDiagnal = true;
    g.generatePositions();
    const LevelLayout l = g.currentLayout();
    // Three drawn men and their three copies. The drawn ones come first, so pieces 0 to 2 are from
    // mainQuadList and piece 3 is the first copy.
    ASSERT_EQ(l.pieces.size(), 6u);
    // EXPECT_EQ rather than EXPECT_FLOAT_EQ: the layout must carry the very same float, without
    // even a rounding step between.
    EXPECT_EQ(l.pieces[0].x, g.mainQuadList[0].x);
    EXPECT_EQ(l.pieces[0].z, g.mainQuadList[0].z);
    EXPECT_EQ(l.pieces[3].x, g.reflective_4_QuadList[0].x);
}

TEST(LevelGenerator, SchedulesMakeTheirNumberOfLevelsFromTheirSeed) {
    // The count can't be read from the name: generate1000LevelsAuto makes 60 levels and its _v2
    // makes 200. These numbers are what the schedules must keep giving.
    const std::pair<const char*, size_t> schedules[] = {{"generateQuorilLevels", 1003},
                                                         {"generate1000LevelsAuto", 60},
                                                         {"generate1000LevelsAuto_v2", 200},
                                                         {"generate300LevelsAuto", 300}};
    for (const auto& [name, count] : schedules) {
        LevelGenerator a, b;
        a.seed(21);
        b.seed(21);
        ASSERT_TRUE(a.runSchedule(name));
        ASSERT_TRUE(b.runSchedule(name));
        EXPECT_EQ(a.challengeRowData.size(), count) << name;
        // Two generators with the same seed must agree on every line. A draw from any source other
        // than the seeded one would show up here.
        EXPECT_EQ(a.challengeRowData, b.challengeRowData) << name;
    }
    LevelGenerator g;
    // An unknown name is refused with false and must leave no half-made lines behind for a later
    // Save.
    EXPECT_FALSE(g.runSchedule("generateEverything"));
    EXPECT_TRUE(g.challengeRowData.empty());
}

TEST(LevelGenerator, TheFirstLevelsOfTheBigScheduleAreOneManMirroredSideways) {
    LevelGenerator g;
    g.seed(4);
    ASSERT_TRUE(g.runSchedule("generateQuorilLevels"));
    for (int i = 0; i < 2; ++i) {
        // Each line is loaded by itself as a file of one level, so its layout is always levels[0].
        LevelFileResult r = LevelFileLoader::load(g.challengeRowData[size_t(i)], LEVEL_FROM::ORIGINAL, "t");
        ASSERT_EQ(r.levels[0].pieces.size(), 2u);
        const LevelPiece& a = r.levels[0].pieces[0];
        const LevelPiece& b = r.levels[0].pieces[1];
        EXPECT_FLOAT_EQ(b.x, -a.x);
        EXPECT_FLOAT_EQ(b.z, a.z);
        // The drawn man, piece 0, lies on the left at or beyond NOT_CENTER_POINT and not below the
        // middle line; his copy, piece 1, is the same man with x turned over.
        EXPECT_LE(a.x, LevelGenerator::NOT_CENTER_POINT);
        EXPECT_GE(a.z, 0.0f);
    }
}

TEST(LevelGenerator, SaveAppendsEveryLineBesideTheDataFolderNotNextToIt) {
    const fs::path dir = testing_app::scratchDir("levelsave");
    LevelGenerator g;
    // The folder is given without a separator at its end, so getPath has to put one in. Plain
    // joining of the two strings would give "dataQuorilLevelsV2.txt" in the parent folder, the
    // name checked for below.
    g.persistentDataPath = (dir / "data").string();
    fs::create_directories(g.persistentDataPath);
    EXPECT_EQ(fs::path(g.getPath()), dir / "data" / "QuorilLevelsV2.txt");
    g.challengeRowData = {"1:3.6:1:1", "2:3.6:2:0"};
    ASSERT_TRUE(g.Save());
    // Save neither empties challengeRowData nor replaces the file, so two calls leave the two
    // lines twice.
    ASSERT_TRUE(g.Save());
    EXPECT_EQ(testing_app::readFile(g.getPath()), "1:3.6:1:1\n2:3.6:2:0\n1:3.6:1:1\n2:3.6:2:0\n");
    EXPECT_FALSE(fs::exists(dir / "dataQuorilLevelsV2.txt"));

    // A last line someone left without its newline keeps its own line.
    testing_app::writeFile(g.getPath(), "3:3.6:3:1");
    ASSERT_TRUE(g.Save());
    EXPECT_EQ(testing_app::readFile(g.getPath()), "3:3.6:3:1\n1:3.6:1:1\n2:3.6:2:0\n");

    // A folder it cannot write into is reported, not passed over.
    g.persistentDataPath = (dir / "missing" / "deeper").string();
    EXPECT_FALSE(g.Save());
    // The message has to name the file, so that whoever runs the tool can tell what could not be
    // written.
    EXPECT_NE(g.lastError().find("QuorilLevelsV2.txt"), std::string::npos);
    fs::remove_all(dir);
}

// The tool as a player or a designer runs it.
TEST(LevelTool, GeneratesTheBigScheduleIntoTheDataFolderAndTheLoaderReadsItBack) {
    const fs::path dir = testing_app::scratchDir("leveltool");
    auto r = testing_app::runTivolan({"--level-tool", "generateQuorilLevels", "--data-dir", dir.string(), "--seed", "5"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("wrote 1003 levels"), std::string::npos) << r.out;
    const std::string text = testing_app::readFile(dir / "QuorilLevelsV2.txt");
    EXPECT_EQ(testing_app::lineCount(text), 1003);
    LevelFileResult levels = LevelFileLoader::load(text, LEVEL_FROM::ORIGINAL, "QuorilLevelsV2.txt");
    ASSERT_TRUE(levels.ok()) << levels.error;
    EXPECT_EQ(levels.levels.size(), 1003u);
    for (const LevelLayout& l : levels.levels) EXPECT_GE(l.men(), 2);

    // A second run appends; the same seed makes the same levels.
    r = testing_app::runTivolan({"--level-tool", "generateQuorilLevels", "--data-dir", dir.string(), "--seed", "5"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string twice = testing_app::readFile(dir / "QuorilLevelsV2.txt");
    // Appending and a repeatable seed are checked at once: the file must be exactly its first
    // contents twice over.
    EXPECT_EQ(twice, text + text);

    // No seed is given here, so only the number of lines can be checked: 2 x 1003 from the runs
    // before and 60 from this schedule.
    r = testing_app::runTivolan({"--level-tool", "generate1000LevelsAuto", "--data-dir", dir.string()}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(testing_app::lineCount(testing_app::readFile(dir / "QuorilLevelsV2.txt")), 2006 + 60);
    fs::remove_all(dir);
}

TEST(LevelTool, RefusesWhatItCannotDo) {
    const fs::path dir = testing_app::scratchDir("leveltoolbad");
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--level-tool", "generateAll"}, "--level-tool needs generateQuorilLevels"},
        {{"--level-tool"}, "--level-tool needs"},
        {{"--preview"}, "--preview needs --level-tool"},
        {{"--level-tool", "generate300LevelsAuto", "--preview", "--headless"}, "leave out --headless"},
    };
    for (const Case& c : cases) {
        auto args = c.args;
        // The folder is added to every case so that a refused run has somewhere it could wrongly
        // write; "d" must not exist afterwards. It also means that the bare --level-tool is
        // followed by another option, which must not be taken for a schedule name.
        args.insert(args.end(), {"--data-dir", (dir / "d").string()});
        auto r = testing_app::runTivolan(args, dir);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // A refusal is one line on the error stream with exit status 2, not a page of usage text.
        EXPECT_EQ(testing_app::lineCount(r.err), 1);
    }
    EXPECT_FALSE(fs::exists(dir / "d"));
    // The output file is made in a folder the data folder names, never beside it.
    auto r = testing_app::runTivolan({"--level-tool", "generate1000LevelsAuto", "--data-dir", (dir / "out").string()}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "out" / "QuorilLevelsV2.txt"));
    fs::remove_all(dir);
}
