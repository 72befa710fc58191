#pragma once
// Date-time codes: a local clock time stored as the decimal text of a signed 64-bit number.
// The low 62 bits are the universal time in ticks of 100 ns since 0001-01-01 00:00; the top bit marks
// the value as local time, so a code normally starts with '-'. "0" stands for "no time".
#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

class DateTimeCode {
public:
    using Clock = std::chrono::system_clock;
    using TimePoint = Clock::time_point;
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    // A reading of the local wall clock.
    struct LocalTime {
        int year = 1, month = 1, day = 1;
        int hour = 0, minute = 0, second = 0;
        int ticks = 0;  // 100 ns steps within the second, 0 to 9'999'999
        bool operator==(const LocalTime&) const = default;
    };

    static inline const std::string NONE = "0";

    static std::string encodeNow();
    static std::string encode(TimePoint t);
    static std::string encode(const LocalTime& local);  // NONE if the fields are not a date and time
    // nullopt for "0", for text that is not a code, and for a time the clock cannot hold.
    static std::optional<TimePoint> decode(std::string_view code);
    static std::optional<LocalTime> decodeLocal(std::string_view code);

    // The same on the 64-bit value, for callers that keep the number.
    static std::int64_t toBinary(TimePoint t);
    static std::optional<TimePoint> fromBinary(std::int64_t value);
    static std::optional<std::int64_t> parse(std::string_view code);

    // Local clock conversions, following the time zone's rules for that date (not today's offset).
    // A clock time skipped by a daylight-saving change is moved as the C library's mktime moves it.
    static LocalTime toLocal(TimePoint t);
    static std::optional<TimePoint> fromLocal(const LocalTime& local);
};
