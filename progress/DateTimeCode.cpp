/*
 * Converts between clock time points, local wall-clock fields and decimal text codes. Encoding
 * fields goes through fromLocal to a time point, toBinary packs its ticks and a kind tag into 64
 * bits, and the number becomes text. Decoding runs back through parse and fromBinary, then toLocal
 * when fields are wanted. Failures travel as nullopt, except that encoding bad fields gives NONE.
 * Local conversions depend on the C library's time zone.
 */
#include "progress/DateTimeCode.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <ctime>

namespace {

using namespace std::chrono;
using Ticks = DateTimeCode::Ticks;

constexpr std::int64_t kTicksTo1970 = 621'355'968'000'000'000;  // 0001-01-01 to 1970-01-01
// The last tick of year 9999 is about 3.16e18 and the mask reaches about 4.61e18, so dates up to
// there never touch the tag bits.
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
constexpr std::uint64_t kKindLocal = 2;  // top two bits 10
constexpr std::uint64_t kKindUtc = 1;    // top two bits 01; read as well, it means the same instant
constexpr std::int64_t kTicksPerDay = 864'000'000'000;

// How far from 1970 the clock's own duration reaches, in ticks.
constexpr std::int64_t kClockReach = duration_cast<Ticks>(DateTimeCode::Clock::duration::max()).count();

std::optional<DateTimeCode::TimePoint> fromUnixTicks(std::int64_t sinceEpoch) {
    // Must come before the cast, which multiplies by 100 on a nanosecond clock and would overflow.
    // There the reach is about 9.2e16 ticks, some 292 years either side of 1970.
    if (sinceEpoch > kClockReach || sinceEpoch < -kClockReach) return std::nullopt;
    return DateTimeCode::TimePoint(duration_cast<DateTimeCode::Clock::duration>(Ticks(sinceEpoch)));
}

}  // namespace

std::int64_t DateTimeCode::toBinary(TimePoint t) {
    // Floor rounds to the earlier tick before 1970 too: 1 ns before the epoch is tick -1, where
    // truncation would give 0.
    std::int64_t ticks = floor<Ticks>(t.time_since_epoch()).count() + kTicksTo1970;
    // Tag 2 sets the sign bit, which makes the number negative: 1970-01-01 00:00 UTC becomes
    // -8602016068854775808.
    std::uint64_t bits = (static_cast<std::uint64_t>(ticks) & kTicksMask) | (kKindLocal << 62);
    return std::bit_cast<std::int64_t>(bits);
}

std::optional<DateTimeCode::TimePoint> DateTimeCode::fromBinary(std::int64_t value) {
    // Tested before the tag is read; otherwise zero would go on as an untagged midnight of
    // 0001-01-01.
    if (value == 0) return std::nullopt;
    auto bits = std::bit_cast<std::uint64_t>(value);
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    std::uint64_t kind = bits >> 62;
    if (kind == kKindLocal || kind == kKindUtc) return fromUnixTicks(ticks - kTicksTo1970);
    // Only tag 3 is refused here; tag 0 goes on below.
    if (kind != 0) return std::nullopt;
    // No kind: the ticks are a wall-clock reading of their own.
    year_month_day date{sys_days{year{1} / 1 / 1} + days{ticks / kTicksPerDay}};
    // For 13:05:09 inDay is 471'090'000'000: divided by the ticks of an hour it gives 13, 785
    // whole minutes leave 5, and 47'109 whole seconds leave 9.
    std::int64_t inDay = ticks % kTicksPerDay;
    LocalTime local;
    local.year = static_cast<int>(date.year());
    local.month = static_cast<int>(static_cast<unsigned>(date.month()));
    local.day = static_cast<int>(static_cast<unsigned>(date.day()));
    local.hour = static_cast<int>(inDay / 36'000'000'000);
    local.minute = static_cast<int>(inDay / 600'000'000 % 60);
    local.second = static_cast<int>(inDay / 10'000'000 % 60);
    local.ticks = static_cast<int>(inDay % 10'000'000);
    // Also refuses years above 9999, which 62 bits of ticks can reach.
    return fromLocal(local);
}

std::optional<std::int64_t> DateTimeCode::parse(std::string_view code) {
    std::int64_t value = 0;
    const char* end = code.data() + code.size();
    auto [ptr, ec] = std::from_chars(code.data(), end, value);
    // The number must use up the whole text: "12a" stops at the letter and fails, as do a leading
    // '+' or space and a value beyond 64 bits.
    if (code.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string DateTimeCode::encode(TimePoint t) { return std::to_string(toBinary(t)); }

std::string DateTimeCode::encodeNow() { return encode(Clock::now()); }

std::string DateTimeCode::encode(const LocalTime& local) {
    auto t = fromLocal(local);
    return t ? encode(*t) : NONE;
}

std::optional<DateTimeCode::TimePoint> DateTimeCode::decode(std::string_view code) {
    auto value = parse(code);
    return value ? fromBinary(*value) : std::nullopt;
}

std::optional<DateTimeCode::LocalTime> DateTimeCode::decodeLocal(std::string_view code) {
    auto t = decode(code);
    if (!t) return std::nullopt;
    return toLocal(*t);
}

DateTimeCode::LocalTime DateTimeCode::toLocal(TimePoint t) {
    // Floor keeps the remainder from going negative: 0.3 s before 1970 gives second -1 and
    // 7'000'000 ticks.
    auto secs = floor<seconds>(t);
    LocalTime local;
    local.ticks = static_cast<int>(floor<Ticks>(t - secs).count());
    std::time_t tt = static_cast<std::time_t>(secs.time_since_epoch().count());
    std::tm tm{};
    // If the conversion fails, the date and time stay at 0001-01-01 00:00:00 with only ticks
    // filled.
    if (localtime_r(&tt, &tm)) {
        local.year = tm.tm_year + 1900;
        local.month = tm.tm_mon + 1;
        local.day = tm.tm_mday;
        local.hour = tm.tm_hour;
        local.minute = tm.tm_min;
        local.second = tm.tm_sec;
    }
    return local;
}

std::optional<DateTimeCode::TimePoint> DateTimeCode::fromLocal(const LocalTime& local) {
    year_month_day date{year{local.year}, month{static_cast<unsigned>(local.month)},
                        day{static_cast<unsigned>(local.day)}};
    // ok() checks the day against the month's length. Without it mktime would quietly turn 29
    // February 2023 into 1 March.
    if (local.year < 1 || local.year > 9999 || local.month < 1 || local.day < 1 || !date.ok()) return std::nullopt;
    if (local.hour < 0 || local.hour > 23 || local.minute < 0 || local.minute > 59 || local.second < 0 ||
        local.second > 59 || local.ticks < 0 || local.ticks > 9'999'999)
        return std::nullopt;
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    tm.tm_isdst = -1;  // let the zone's rules for that date decide
    // mktime returns -1 both on failure and for the second before 1970 UTC; a cleared errno tells
    // the two apart.
    errno = 0;
    std::time_t tt = std::mktime(&tm);
    if (tt == static_cast<std::time_t>(-1) && errno != 0) return std::nullopt;
    std::int64_t secs = static_cast<std::int64_t>(tt);
    // Stops a second short of the reach, so that adding up to 9'999'999 ticks cannot pass it and
    // the multiplication cannot overflow.
    if (secs > kClockReach / 10'000'000 - 1 || secs < -(kClockReach / 10'000'000) + 1) return std::nullopt;
    return fromUnixTicks(secs * 10'000'000 + local.ticks);
}
