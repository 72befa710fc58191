// The level files' grammar: lines, entries, the crossed-over codes, and the stop at a bad entry.
#include <gtest/gtest.h>

#include <string>

#include "levels/LevelFileLoader.h"

namespace {

// Both helpers differ only in the family, which decides the codes that are kept. The name passed
// last has no file behind it here; it turns up again in the error text.
LevelFileResult challenge(const std::string& text) { return LevelFileLoader::load(text, LEVEL_FROM::ORIGINAL, "D11AUG2019_CARROM"); }
LevelFileResult skillShots(const std::string& text) { return LevelFileLoader::load(text, LEVEL_FROM::SKILL_SHOT, "OBS_LIST"); }

void expectPoint(const LevelPoint& p, float x, float z) {
    EXPECT_FLOAT_EQ(p.x, x);
    EXPECT_FLOAT_EQ(p.z, z);
}

}  // namespace

TEST(LevelFileLoader, CodeOneIsABlackManAndCodeZeroAWhiteMan) {
    // The two men sit at mirrored x and share z, so a swap of the codes shows up as a wrong sign
    // of x.
    LevelFileResult r = challenge("0.5:3.6:-1.25:1,-0.5:3.6:-1.25:0");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.levels.size(), 1u);
    const auto black = r.levels[0].points(LevelLayout::COIN_BLACK);
    const auto white = r.levels[0].points(LevelLayout::COIN_WHITE);
    ASSERT_EQ(black.size(), 1u);
    ASSERT_EQ(white.size(), 1u);
    expectPoint(black[0], 0.5f, -1.25f);
    expectPoint(white[0], -0.5f, -1.25f);
}

TEST(LevelFileLoader, EmptyLinesAreNoLevelsAndLineEndsMayBeCrLf) {
    // The second line is blank and makes no level, so four lines give three levels and levels[1]
    // is the third line, with its two men.
    const std::string lf = "1:3.6:1:1\n\n2:3.6:2:0,3:3.6:3:1\n4:3.6:4:0\n";
    const std::string crlf = "1:3.6:1:1\r\n\r\n2:3.6:2:0,3:3.6:3:1\r\n4:3.6:4:0\r\n";
    for (const std::string& text : {lf, crlf}) {
        LevelFileResult r = challenge(text);
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_EQ(r.levels.size(), 3u);
        EXPECT_EQ(r.levels[1].men(), 2);
        expectPoint(r.levels[1].points(LevelLayout::COIN_WHITE)[0], 2, 2);
        expectPoint(r.levels[2].points(LevelLayout::COIN_WHITE)[0], 4, 4);
    }
}

TEST(LevelFileLoader, EmptyEntriesWhiteSpaceAndExtraFieldsAreAllowed) {
    LevelFileResult r = challenge("1.5:3.6:2:1,");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.levels.size(), 1u);
    ASSERT_EQ(r.levels[0].pieces.size(), 1u);
    expectPoint(r.levels[0].points(LevelLayout::COIN_BLACK)[0], 1.5f, 2);

    // Empty entries before and after the man are dropped, blanks and the tab around a field are
    // trimmed, -1e-1 reads as -0.1, +1 is accepted as code 1, and what follows the fourth field is
    // ignored.
    r = challenge(",, 0.25 : 3.6 :\t-1e-1 : +1 :extra:fields ,,");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.levels[0].pieces.size(), 1u);
    expectPoint(r.levels[0].points(LevelLayout::COIN_BLACK)[0], 0.25f, -0.1f);

    // A line of commas only is a level without men.
    r = challenge(",,\n1:3.6:1:1");
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r.levels.size(), 2u);
    EXPECT_TRUE(r.levels[0].pieces.empty());
}

TEST(LevelFileLoader, EachFamilyKeepsItsOwnCodes) {
    // Of the six entries the challenge family keeps just the one with code 1. The skill shots keep
    // three: the black man, the SP3 obstacle (code 5, the one entry at 0, 0) and one SQ3 obstacle.
    // The queen is counted in neither.
    const std::string line = "1:3.6:1:1,2:3.6:2:2,0:0:0:5,3:3.6:3:8,4:3.6:4:9,5:3.6:5:-1";
    LevelFileResult c = challenge(line);
    ASSERT_TRUE(c.ok());
    // The queen, obstacles and unknown codes are skipped by the challenge levels.
    ASSERT_EQ(c.levels[0].pieces.size(), 1u);
    EXPECT_EQ(c.levels[0].count(LevelLayout::COIN_QUEEN), 0);

    LevelFileResult s = skillShots(line);
    ASSERT_TRUE(s.ok());
    const LevelLayout& l = s.levels[0];
    EXPECT_EQ(l.pieces.size(), 3u);
    ASSERT_EQ(l.points(LevelLayout::TYPE_OBSTACLE_SP3).size(), 1u);
    expectPoint(l.points(LevelLayout::TYPE_OBSTACLE_SP3)[0], 0, 0);
    ASSERT_EQ(l.points(LevelLayout::TYPE_OBSTACLE_SQ3).size(), 1u);
    EXPECT_EQ(l.count(LevelLayout::COIN_QUEEN), 0);
}

TEST(LevelFileLoader, PiecesKeepTheirFileOrderWithinEachType) {
    // Codes 7 and 1 alternate, so each type has to be picked out of the mixed list without
    // disturbing its order: entries 1 and 3 for the obstacles, 2 and 4 for the men.
    LevelFileResult s = skillShots("1:0:1:7,2:0:2:1,3:0:3:7,4:0:4:1");
    ASSERT_TRUE(s.ok());
    const auto sq2 = s.levels[0].points(LevelLayout::TYPE_OBSTACLE_SQ2);
    const auto black = s.levels[0].points(LevelLayout::COIN_BLACK);
    ASSERT_EQ(sq2.size(), 2u);
    expectPoint(sq2[0], 1, 1);
    expectPoint(sq2[1], 3, 3);
    expectPoint(black[0], 2, 2);
    expectPoint(black[1], 4, 4);
}

// A malformed entry stops the load there, names its line and entry, and keeps the lines before it.
TEST(LevelFileLoader, AMalformedEntryStopsTheLoadAndKeepsTheLinesBeforeIt) {
    struct Case {
        const char* badEntry;
        const char* why;
    };
    // Some of these pass an ordinary number parser and still have to be refused: nan and inf are
    // not positions, 1e40 does not fit a float, and 99999999999 does not fit a 32-bit int. A type
    // written as 1.0 is refused although its value is whole.
    const Case cases[] = {
        {"1:3.6:2", "found 3 fields"},
        {"1", "found 1 field"},
        {"x:3.6:2:1", "x is not a number"},
        {"1:3.6:2..5:0", "z is not a number"},
        {"1:3.6::0", "z is not a number"},
        {"nan:3.6:2:1", "x is not a number"},
        {"1:3.6:inf:1", "z is not a number"},
        {"1:3.6:2:1.0", "the type is not a whole number"},
        {"1:3.6:2:", "the type is not a whole number"},
        {"1:3.6:2:99999999999", "the type is not a whole number"},
        {"1e40:3.6:2:1", "x is not a number"},
    };
    for (const Case& c : cases) {
        const std::string text = "1:3.6:1:1\n\n2:3.6:2:0,\n3:3.6:3:1,, " + std::string(c.badEntry) + ",4:3.6:4:1\n5:3.6:5:1\n";
        LevelFileResult r = challenge(text);
        SCOPED_TRACE(c.badEntry);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.errorLine, 4);
        EXPECT_EQ(r.errorEntry, 3);
        EXPECT_EQ(r.levels.size(), 2u);  // the bad line and everything after it is not read
        EXPECT_NE(r.error.find("D11AUG2019_CARROM line 4, entry 3"), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.why), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}

TEST(LevelFileLoader, ASkippedCodeIsNotCheckedButAKeptOneIs) {
    // The challenge levels never read an obstacle's position; the skill shots do.
    const std::string text = "1:3.6:1:1\nbad:3.6:worse:4\n";
    EXPECT_TRUE(challenge(text).ok());
    EXPECT_EQ(challenge(text).levels.size(), 2u);
    LevelFileResult s = skillShots(text);
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(s.errorLine, 2);
    EXPECT_EQ(s.levels.size(), 1u);
}

TEST(LevelFileLoader, NothingOrWhiteSpaceGivesNoLevels) {
    // Blanks alone count as an empty line, unlike a line of commas, which does make a level.
    for (const char* t : {"", "\n", "\r\n\r\n", "  \t \n"}) {
        LevelFileResult r = challenge(t);
        EXPECT_TRUE(r.ok());
        EXPECT_TRUE(r.levels.empty());
    }
}

TEST(LevelFileLoader, TheErrorLineShowsTheEntryPrintablyAndShort) {
    // Only two fields, so the load fails, and the entry holds two control characters and 200
    // letters. An error below 140 characters can only come from cutting the entry short.
    LevelFileResult r = challenge(std::string("1:2\x01\x7f") + std::string(200, 'z'));
    ASSERT_FALSE(r.ok());
    EXPECT_LT(r.error.size(), 140u);
    // Where char is signed, bytes of 0x80 and above are negative and fail the first comparison, so
    // the range check covers them too.
    for (char c : r.error) EXPECT_TRUE(c >= 0x20 && c < 0x7f) << int(c);
}
