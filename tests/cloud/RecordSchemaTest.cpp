// What the record takes: the game's own keys and nothing else, whole numbers of 32 bits, and
// account texts that a log or a database can hold safely.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/record/RecordSchema.h"
#include "progress/PlayerRating.h"
#include "progress/PlayerStats.h"

namespace record_schema_test {

using namespace record;

// Holds the record's checks to fixed tables of accepted and refused input: which group and key
// pairs exist, which values each may take, how numbers are read from text, and which account texts
// pass. The tests share no state and can run in any order. Most tables pair an accepted value with
// a neighbour just past the limit, so a bound that moves by one shows up. Adding a statistic to
// the record means adding it to the list here as well.
TEST(RecordSchema, HoldsExactlyTheStatisticsTheGameWritesToTheCloud) {
    // The keys the statistics and the coin balance write, in the groups they write them to.
    const std::set<std::pair<std::string, std::string>> written = {
        {"b", PlayerStats::KEY_COINS},  {"b", PlayerStats::KEY_WINNINGS},      {"b", PlayerStats::KEY_LOSSES},
        {"b", PlayerStats::KEY_REWARD_COLLECTED}, {"g", PlayerStats::KEY_PLAYED}, {"g", PlayerStats::KEY_WON},
        {"g", PlayerStats::KEY_LOST},   {"g", PlayerStats::KEY_STREAKS},       {"g", PlayerStats::KEY_BEASTSTREAK},
        {"g", PlayerStats::KEY_LEVELPROGRESS}, {"g", PlayerStats::KEY_LEVELON}, {"g", PlayerStats::KEY_LEVELON2},
        {"g", PlayerRating::RECORD_KEY},
    };
    // Collected into a set so that the order of recordKeys does not matter. The comparison fails
    // both for a key the game writes but the record lacks and for one the record holds but this
    // list does not.
    std::set<std::pair<std::string, std::string>> places;
    for (const RecordKey& k : recordKeys()) places.insert({std::string(k.group), std::string(k.key)});
    EXPECT_EQ(places, written);
    for (const auto& [g, k] : written) EXPECT_TRUE(isRecordKey(g, k)) << g << "/" << k;

    // The statistics that stay on the device, a key in the other group, and what is not a key.
    for (const auto& [g, k] : std::set<std::pair<std::string, std::string>>{
             {"g", PlayerStats::KEY_FOULS}, {"g", PlayerStats::KEY_ACCURACY}, {"g", PlayerStats::KEY_TIMEPLAYED},
             {"b", "P"}, {"g", "C"}, {"X", "C"}, {"", "C"}, {"b", ""}, {"b", "c"}, {"b ", "C"}, {"g", "lo3"},
             {"b", "C\n"}, {"g/b", "C"}}) {
        // Some of these keys contain a line break, so they are printed through excerpt to keep a
        // failure message readable.
        EXPECT_FALSE(isRecordKey(g, k)) << excerpt(g) << "/" << excerpt(k);
    }
    EXPECT_TRUE(isRecordGroup("b"));
    EXPECT_TRUE(isRecordGroup("g"));
    EXPECT_FALSE(isRecordGroup("X"));
}

TEST(RecordSchema, TheRatingStaysWithinTheGamesBoundsAndEveryOtherPlaceTakesAny32BitNumber) {
    struct Case {
        const char* group;
        const char* key;
        std::int32_t value;
        bool taken;
    };
    // Both rating bounds are inclusive, and 0 is refused, so it cannot stand for having no rating.
    // A value is taken only where its key exists: rt under b and an unknown key under g are
    // refused whatever the number.
    const Case cases[] = {
        {"g", "rt", PlayerRating::MIN, true},     {"g", "rt", PlayerRating::MAX, true},
        {"g", "rt", PlayerRating::MIN - 1, false}, {"g", "rt", PlayerRating::MAX + 1, false},
        {"g", "rt", 0, false},                    {"g", "rt", INT32_MIN, false},
        {"b", "rt", 1500, false},                 {"g", "W", INT32_MIN, true},
        {"b", "C", INT32_MAX, true},              {"g", "nope", 1500, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isRecordValue(c.group, c.key, c.value), c.taken) << c.group << "/" << c.key << " = " << c.value;
}

TEST(RecordSchema, WholeNumbersAreDecimalAndWithin32Bits) {
    struct Case {
        const char* text;
        // An empty optional marks refused text, which keeps it apart from a valid 0.
        std::optional<std::int32_t> value;
    };
    // 007 is read as 7, so leading zeros do not mean octal. 2147483648 is one past the largest
    // value and must be refused, not wrapped round to a negative number. A minus sign may only
    // come first, and a plus sign or a space at either end is refused.
    const Case cases[] = {
        {"0", 0},           {"12", 12},          {"-12", -12},         {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", INT32_MIN}, {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt}, {"99999999999", std::nullopt}, {"", std::nullopt}, {"-", std::nullopt},
        {"+5", std::nullopt}, {"1.5", std::nullopt}, {"1e3", std::nullopt}, {" 1", std::nullopt},
        {"1 ", std::nullopt}, {"0x10", std::nullopt}, {"--1", std::nullopt}, {"1-", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parseWholeNumber(c.text), c.value) << c.text;
}

TEST(RecordSchema, AccountTextsAreBoundedAndPrintable) {
    EXPECT_TRUE(isAccountId("0123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(isAccountId(""));
    EXPECT_FALSE(isAccountId(std::string(65, 'a')));
    // Each of these has a character with a meaning in paths or URLs, or one outside ASCII.
    for (const char* bad : {"../x", "a b", "a/b", "a%2f", "é"}) EXPECT_FALSE(isAccountId(bad)) << bad;

    EXPECT_TRUE(isDisplayName(""));
    EXPECT_TRUE(isDisplayName("Zoë Ørsted 名前"));
    // The limit is 100. Both strings are plain ASCII, so this pair does not tell whether bytes or
    // characters are counted.
    EXPECT_TRUE(isDisplayName(std::string(100, 'a')));
    EXPECT_FALSE(isDisplayName(std::string(101, 'a')));
    EXPECT_FALSE(isDisplayName("line\nbreak"));
    EXPECT_FALSE(isDisplayName("tab\tname"));
    EXPECT_FALSE(isDisplayName("\xff\xfe"));          // not UTF-8
    // Decoded loosely, these two bytes give 0x2f, the slash, which UTF-8 allows only as a single
    // byte.
    EXPECT_FALSE(isDisplayName("\xc0\xaf"));          // an overlong "/"
    // These three bytes would decode to U+D800, which is reserved for UTF-16 pairs and is not a
    // character.
    EXPECT_FALSE(isDisplayName("\xed\xa0\x80"));      // a surrogate
    // The byte e5 announces three bytes, but only one more follows.
    EXPECT_FALSE(isDisplayName("cut \xe5\x90"));      // a character cut short

    EXPECT_TRUE(isEmail("ann@example.com"));
    EXPECT_TRUE(isEmail("a.b+c@mail.example.org"));
    for (const char* bad : {"", "ann", "@example.com", "ann@", "ann@example", "ann@@example.com", "a@b@c.com",
                            "ann @example.com", "ann@example.com\n", "ann@.com", "ann@example."})
        EXPECT_FALSE(isEmail(bad)) << excerpt(bad);
    // The form is right but the length is 250 + 6 = 256 characters, so only the length limit can
    // refuse it.
    EXPECT_FALSE(isEmail(std::string(250, 'a') + "@x.com"));

    EXPECT_TRUE(isPhotoUrl(""));
    EXPECT_TRUE(isPhotoUrl("https://example.com/p.png"));
    // The scheme is compared without regard to case.
    EXPECT_TRUE(isPhotoUrl("HTTP://example.com/p.png"));
    // Only http and https pass, and the scheme must be present. Spaces and line breaks are refused
    // even after a good scheme, since a line break could start a new header where the URL is sent
    // in one.
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "https://a b", "https://x\r\nSet-Cookie: y",
                            "ftp://x", "//x"})
        EXPECT_FALSE(isPhotoUrl(bad)) << excerpt(bad);
    EXPECT_FALSE(isPhotoUrl("https://x/" + std::string(2048, 'a')));
}

TEST(RecordSchema, RefusalsQuoteLittleAndOnlyPrintableBytes) {
    EXPECT_EQ(excerpt("zz"), "\"zz\"");
    // The quote and the backslash are printable but are escaped too, as \x22 and \x5c, so that the
    // closing quote and the escapes cannot be misread.
    EXPECT_EQ(excerpt("a\nb\"\\\x01\xff"), "\"a\\x0ab\\x22\\x5c\\x01\\xff\"");
    // The second argument limits how much of the text is shown: 4 of the 50 letters, then dots
    // inside the quotes to mark the cut.
    EXPECT_EQ(excerpt(std::string(50, 'q'), 4), "\"qqqq...\"");
}

}  // namespace record_schema_test
