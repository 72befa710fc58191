/*
 * Checks the conversion between points in time, local clock fields and a signed 64-bit number
 * written as decimal text. The low 62 bits count 100-nanosecond ticks from year 1, and the top two
 * bits mark the count as local or universal. Encoding sets the local mark yet stores the universal
 * tick count, so local fields go through the time zone on the way in and again in decodeLocal.
 * Tests that expect a particular offset therefore run in a fixture that replaces TZ for the whole
 * process and puts it back.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <limits>

#include "progress/DateTimeCode.h"

using namespace std::chrono;
using LocalTime = DateTimeCode::LocalTime;

namespace {

// Central European rules written out, so the test needs no time zone database.
constexpr const char* kCentralEurope = "CET-1CEST,M3.5.0,M10.5.0/3";

// In this zone the clocks go forward on the last Sunday of March and back on the last Sunday of
// October, as the POSIX rule text says.
class DateTimeCodeInZone : public ::testing::Test {
protected:
    void SetUp() override {
        // The text is copied before setenv runs, because the pointer from getenv may not survive a
        // change to the environment.
        if (const char* tz = getenv("TZ")) saved = tz;
        hadTz = getenv("TZ") != nullptr;
        setenv("TZ", kCentralEurope, 1);
        // The C library keeps its own copy of the zone rules, so a changed TZ is applied
        // explicitly.
        tzset();
    }
    void TearDown() override {
        // An unset TZ and an empty one mean different things, so the flag decides between
        // restoring and removing the variable.
        if (hadTz)
            setenv("TZ", saved.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    std::string saved;
    bool hadTz = false;
};

DateTimeCode::TimePoint utc(year_month_day d, hours h, minutes m = minutes(0)) { return sys_days(d) + h + m; }

}  // namespace

TEST(DateTimeCode, KnownValueAndLocalMark) {
    // 2000-01-01 00:00 UTC is 630822816000000000 ticks after year 1; with the local mark set the
    // signed value is that minus 2^63.
    auto t = utc(2000y / 1 / 1, hours(0));
    // The sum is -9223372036854775808 + 630822816000000000 = -8592549220854775808, the same number
    // the text form carries.
    EXPECT_EQ(DateTimeCode::toBinary(t), std::numeric_limits<std::int64_t>::min() + 630822816000000000LL);
    EXPECT_EQ(DateTimeCode::encode(t), "-8592549220854775808");
    EXPECT_EQ(DateTimeCode::decode("-8592549220854775808"), t);
}

TEST(DateTimeCode, RoundTripKeeps100NanosecondTicks) {
    // The fraction is 1,234,567 whole ticks, so nothing is lost. Adding 99 ns stays inside the
    // same tick.
    auto t = utc(2024y / 3 / 9, hours(13), minutes(7)) + seconds(5) + nanoseconds(123'456'700);
    std::string code = DateTimeCode::encode(t);
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(code[0], '-');
    EXPECT_EQ(DateTimeCode::decode(code), t);
    // Below one tick is dropped, not rounded up.
    EXPECT_EQ(DateTimeCode::decode(DateTimeCode::encode(t + nanoseconds(99))), t);

    // The lower bound is floored to a tick because encoding drops the remainder; an unfloored
    // reading could come out later than the decoded one.
    auto before = floor<DateTimeCode::Ticks>(DateTimeCode::Clock::now());
    auto now = DateTimeCode::decode(DateTimeCode::encodeNow());
    auto after = DateTimeCode::Clock::now();
    ASSERT_TRUE(now.has_value());
    EXPECT_GE(*now, before);
    EXPECT_LE(*now, after);
}

TEST(DateTimeCode, NoneAndMalformedTextDecodeToNothing) {
    // The last entry is -2^62 - 1: local mark set, universal mark clear and the largest tick
    // count, again out of the clock's range.
    for (const char* text : {"0", "-0", "", "-", "--5", "+5", " -1", "-1 ", "12a", "abc", "0x10", "1e5", "1.5",
                             "99999999999999999999", "-9223372036854775809",
                             "-9223372036854775808",  // local mark, tick 0: year 1, beyond the clock
                             "9223372036854775807",   // universal mark, largest ticks
                             "-1",                    // both kind bits set
                             "-4611686018427387905"}) {
        EXPECT_FALSE(DateTimeCode::decode(text).has_value()) << '"' << text << '"';
        EXPECT_FALSE(DateTimeCode::decodeLocal(text).has_value()) << '"' << text << '"';
    }
    // Parsing judges the text alone, so the smallest 64-bit value is accepted here although decode
    // rejects the date it stands for.
    EXPECT_EQ(DateTimeCode::parse("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(DateTimeCode::parse("9223372036854775808").has_value());
}

TEST(DateTimeCode, UniversalMarkMeansTheSameInstant) {
    auto t = utc(2023y / 11 / 5, hours(22), minutes(30));
    // Going through unsigned keeps the bit work well defined for a negative code. The mask keeps
    // the 62 tick bits, then bit 62 replaces the local mark in bit 63.
    auto local = static_cast<std::uint64_t>(DateTimeCode::toBinary(t));
    std::uint64_t universal = (local & ((std::uint64_t{1} << 62) - 1)) | (std::uint64_t{1} << 62);
    EXPECT_EQ(DateTimeCode::decode(std::to_string(universal)), t);
}

TEST_F(DateTimeCodeInZone, EachDateUsesItsOwnDaylightSavingOffset) {
    // Winter is UTC+1, summer UTC+2, whatever the season of the day the test runs.
    struct Case {
        LocalTime local;
        DateTimeCode::TimePoint universal;
    };
    // The two March cases are one tick apart in universal time: after 01:59:59.9999999 the clock
    // reads 03:00, while universal time goes from 00:59:59.9999999 to 01:00.
    const Case cases[] = {
        {{2024, 1, 15, 12, 0, 0, 0}, utc(2024y / 1 / 15, hours(11))},
        {{2024, 7, 15, 12, 0, 0, 0}, utc(2024y / 7 / 15, hours(10))},
        {{2024, 3, 31, 1, 59, 59, 9'999'999}, utc(2024y / 3 / 31, hours(0), minutes(59)) + seconds(59) + nanoseconds(999'999'900)},
        {{2024, 3, 31, 3, 0, 0, 0}, utc(2024y / 3 / 31, hours(1))},
        {{2024, 12, 31, 23, 30, 0, 0}, utc(2024y / 12 / 31, hours(22), minutes(30))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.local.year << "-" << c.local.month << "-" << c.local.day << " "
                                        << c.local.hour << ":" << c.local.minute);
        auto t = DateTimeCode::fromLocal(c.local);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(*t, c.universal);
        std::string code = DateTimeCode::encode(c.local);
        EXPECT_EQ(code, DateTimeCode::encode(c.universal));
        auto back = DateTimeCode::decodeLocal(code);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, c.local);
    }
}

// With no mark the ticks are taken as local clock time: 12:00 in July is two hours ahead, so the
// instant is 10:00 UTC. One hour is 36,000,000,000 ticks.
TEST_F(DateTimeCodeInZone, CodeWithoutKindIsAWallClockReading) {
    // Ticks of the clock reading 2024-07-15 12:00 itself, no kind bits.
    std::int64_t ticks = duration_cast<DateTimeCode::Ticks>(sys_days(2024y / 7 / 15) - sys_days(1y / 1 / 1)).count() +
                         12LL * 36'000'000'000;
    EXPECT_EQ(DateTimeCode::decode(std::to_string(ticks)), utc(2024y / 7 / 15, hours(10)));
}

TEST(DateTimeCode, InvalidClockFieldsAreRejected) {
    // Each entry breaks one limit, such as 29 February in a common year or 10,000,000 ticks, which
    // is a full second. The last is a real date that lies before the clock's range.
    const LocalTime bad[] = {
        {2024, 13, 1, 0, 0, 0, 0}, {2024, 0, 1, 0, 0, 0, 0},   {2023, 2, 29, 0, 0, 0, 0}, {2024, 4, 31, 0, 0, 0, 0},
        {2024, 1, 1, 24, 0, 0, 0}, {2024, 1, 1, 0, 60, 0, 0},  {2024, 1, 1, 0, 0, 60, 0}, {2024, 1, 1, 0, 0, 0, 10'000'000},
        {2024, 1, 1, -1, 0, 0, 0}, {0, 1, 1, 0, 0, 0, 0},      {100000, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 0, 0},
    };
    for (const LocalTime& l : bad) {
        EXPECT_FALSE(DateTimeCode::fromLocal(l).has_value()) << l.year << "-" << l.month << "-" << l.day;
        // Rejected fields encode to the same text that decodes to no value, so a bad reading
        // cannot come back as a date.
        EXPECT_EQ(DateTimeCode::encode(l), "0");
    }
    EXPECT_TRUE(DateTimeCode::fromLocal({2024, 2, 29, 0, 0, 0, 0}).has_value());
}
