#include "progress/RewardCards.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Debug.h"
#include "platform/Preferences.h"
#include "progress/Constants.h"
#include "progress/DateTimeCode.h"
#include "progress/LocalStorage.h"
#include "progress/PrefKeys.h"

using engine::PrefValue;

namespace rewards {

namespace {
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;
constexpr std::int64_t kTicksPerHour = 60 * kTicksPerMinute;

std::int64_t ticksOf(Span s) {
    double t = s.count() * double(kTicksPerSecond);
    // Spans beyond a few thousand years are not a clock reading; they stay at the edge.
    constexpr double kEdge = 9.0e18;
    // The test is negated so that NaN lands on the edge as well. 9.0e18 lies below the int64 limit
    // of about 9.22e18, which leaves DisplayTime room to subtract a negative span without
    // overflow.
    if (!(t < kEdge)) return std::int64_t(kEdge);
    if (!(t > -kEdge)) return -std::int64_t(kEdge);
    return std::int64_t(t);  // truncation towards zero, as a span of whole ticks
}

// At least two digits, the sign in front: "05", "-05", "123".
std::string twoDigits(std::int64_t v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%02lld", v < 0 ? "-" : "", static_cast<long long>(v < 0 ? -v : v));
    return buf;
}
}  // namespace

Span periodOf(TIME_TYPE type) { return type == TIME_TYPE::HOURLY ? kHourlyPeriod : kDailyPeriod; }

int amountOf(int card) { return card >= 0 && card < kCards ? kAmounts[size_t(card)] : 0; }

TIMESTAMP_STATUS periodStatus(Span span, Span period) {
    if (span.count() == 0) return TIMESTAMP_STATUS::ZERO;
    // A moment after now (the clock was set back) is the last claim all the same: the period
    // runs from it, so a clock set back never pays a card again.
    return span.count() >= period.count() ? TIMESTAMP_STATUS::TRUE : TIMESTAMP_STATUS::FALSE;
}

std::string DisplayTime(Span span, TIME_TYPE type) {
    // A daily span of 3661 s leaves 82739 s, shown as "22:58:59". At a daily span of 0 the full 24
    // hours reduce to 0 and the text is "00:00:00".
    const std::int64_t left = ticksOf(periodOf(type)) - ticksOf(span);
    const std::int64_t hours = (left / kTicksPerHour) % 24;  // whole days dropped
    const std::int64_t minutes = (left / kTicksPerMinute) % 60;
    const std::int64_t seconds = (left / kTicksPerSecond) % 60;
    return twoDigits(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(seconds);
}

float coolDown(float timer, float dt) {
    if (!(timer > kCooldownStopsAt)) return timer;
    // Stops at its floor, not a frame below it: the stored value must stay in its range.
    return std::max(timer - dt, kCooldownStopsAt);
}

CardsView setupCards(const Flags& taken, TIMESTAMP_STATUS hourly, TIMESTAMP_STATUS daily) {
    CardsView v;
    v.taken = taken;
    // ZERO and FALSE both keep the stored flags. With daily cards 1 and 2 taken, FALSE makes 3 the
    // next daily card, while TRUE frees all four and makes it 1.
    if (hourly == TIMESTAMP_STATUS::TRUE) v.taken[kHourlyCard] = false;
    if (daily == TIMESTAMP_STATUS::TRUE)
        for (int i = 1; i < kCards; ++i) v.taken[size_t(i)] = false;
    v.pressable[kHourlyCard] = true;
    for (int i = 1; i < kCards; ++i)
        if (!v.taken[size_t(i)]) {
            v.nextDaily = i;
            v.pressable[size_t(i)] = true;
            break;
        }
    return v;
}

const std::string& flagKey(int card) {
    static const std::string* keys[] = {&Constants::REWARD_ITEM1_CLAIMED, &Constants::REWARD_ITEM2_CLAIMED,
                                        &Constants::REWARD_ITEM3_CLAIMED, &Constants::REWARD_ITEM4_CLAIMED,
                                        &Constants::REWARD_ITEM5_CLAIMED};
    // The result is a reference, so the answer for a card out of range must be an object that
    // outlives the call.
    static const std::string none;
    return card >= 0 && card < kCards ? *keys[card] : none;
}

Flags readFlags() {
    Flags f{};
    LocalStorage& ls = LocalStorage::getInstance();
    for (int i = 0; i < kCards; ++i) f[size_t(i)] = ls.getRewardItemClaimed(i) == Constants::TRUE_INT;
    return f;
}

ProgressChange rearm(const Flags& before, const Flags& after) {
    ProgressChange c;
    c.what = "re-arming reward cards";
    // Only flags that differ are written; with equal sets the change carries no writes.
    for (int i = 0; i < kCards; ++i)
        if (before[size_t(i)] != after[size_t(i)])
            c.writes.emplace_back(flagKey(i), PrefValue::ofString(after[size_t(i)] ? Constants::TRUE_INT : Constants::FALSE_INT));
    return c;
}

ProgressChange hourlyClaim(TimePoint now) {
    ProgressChange c;
    c.what = "the hourly reward card";
    c.gain = amountOf(kHourlyCard);
    c.writes.emplace_back(Constants::IN_APP_TIMER_KEY, PrefValue::ofFloat(Constants::inAppTimerMax));
    c.writes.emplace_back(flagKey(kHourlyCard), PrefValue::ofString(Constants::TRUE_INT));
    c.writes.emplace_back(PrefKeys::HOURLY_BONUS_TIME, PrefValue::ofString(DateTimeCode::encode(now)));
    return c;
}

ProgressChange dailyClaim(int card, TimePoint now, bool startsPeriod) {
    ProgressChange c;
    c.what = "a daily reward card";
    c.gain = amountOf(card);
    c.writes.emplace_back(flagKey(card), PrefValue::ofString(Constants::TRUE_INT));
    if (startsPeriod) c.writes.emplace_back(PrefKeys::DAILY_BONUS_TIME, PrefValue::ofString(DateTimeCode::encode(now)));
    return c;
}

std::int64_t storedMoment(const std::string& key) {
    const std::string text = engine::Prefs::getString(key, DateTimeCode::NONE);
    auto value = DateTimeCode::parse(text);
    if (!value) {
        engine::Debug::log("Rewards: " + key + " holds no time; read as never");
        return 0;
    }
    // Before 1970 no clock of the game ever stood; such a moment is damage, not a claim.
    if (*value != 0) {
        auto t = DateTimeCode::fromBinary(*value);
        if (!t || *t < TimePoint{}) {
            engine::Debug::log("Rewards: " + key + " holds no time; read as never");
            return 0;
        }
    }
    return *value;
}

}  // namespace rewards
