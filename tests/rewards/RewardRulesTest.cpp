// The rules of the reward cards as plain functions: periods, countdown texts, the cooldown, which
// cards are due and takeable, and the one change that pays a card and records it.
#include <gtest/gtest.h>

#include "platform/Preferences.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "progress/Constants.h"
#include "progress/DateTimeCode.h"
#include "progress/PrefKeys.h"
#include "progress/ProgressService.h"
#include "progress/RewardCards.h"

using namespace rewards;
using engine::Prefs;
using std::chrono::hours;
using std::chrono::seconds;

namespace {
// A Span counts seconds and keeps fractions, so h(3) is 10800 and h(23.99) is 86364.
Span h(double v) { return Span(v * 3600); }
Span s(double v) { return Span(v); }
}  // namespace

// The text is the length of the period minus the span, cut down to whole seconds: h(10) + s(61)
// leaves 24:00:00 less 10:01:01, which is 13:58:59. Past the period the sign stays on the field
// that holds the rest, as in "00:00:-05".
TEST(RewardRules, CountdownTextsCountWhatIsLeftAndAreNotClamped) {
    struct Case {
        Span span;
        TIME_TYPE type;
        const char* text;
    };
    const Case cases[] = {
        {s(1), TIME_TYPE::HOURLY, "02:59:59"},            // one second after taking the hourly card
        {s(1.5), TIME_TYPE::HOURLY, "02:59:58"},          // parts of a second count down, never up
        {h(3) - s(1), TIME_TYPE::HOURLY, "00:00:01"},
        {h(3), TIME_TYPE::HOURLY, "00:00:00"},
        {h(3) + s(5), TIME_TYPE::HOURLY, "00:00:-05"},    // past the period, before the view is set up
        {h(-1), TIME_TYPE::HOURLY, "04:00:00"},           // a clock set back
        {s(1), TIME_TYPE::DAILY, "23:59:59"},
        {s(0.0001), TIME_TYPE::DAILY, "23:59:59"},
        {h(-1), TIME_TYPE::DAILY, "01:00:00"},            // 25 hours left: the whole day is dropped
        {h(10) + s(61), TIME_TYPE::DAILY, "13:58:59"},
    };
    // EXPECT lets the later rows run after a failure, and the printed count tells which span
    // failed.
    for (const Case& c : cases) EXPECT_EQ(DisplayTime(c.span, c.type), c.text) << c.span.count();
}

TEST(RewardRules, APeriodHasPassedAtItsLengthAndOnlyForwards) {
    EXPECT_EQ(periodStatus(s(0), kHourlyPeriod), TIMESTAMP_STATUS::ZERO);
    EXPECT_EQ(periodStatus(h(3) - s(1), kHourlyPeriod), TIMESTAMP_STATUS::FALSE);
    EXPECT_EQ(periodStatus(h(3), kHourlyPeriod), TIMESTAMP_STATUS::TRUE);
    // A clock set back: the card was taken at a moment not yet reached again.
    EXPECT_EQ(periodStatus(h(-3), kHourlyPeriod), TIMESTAMP_STATUS::FALSE);
    EXPECT_EQ(periodStatus(h(-24 * 365), kDailyPeriod), TIMESTAMP_STATUS::FALSE);
    EXPECT_EQ(periodStatus(s(-1), kHourlyPeriod), TIMESTAMP_STATUS::FALSE);
    EXPECT_EQ(periodStatus(h(23.99), kDailyPeriod), TIMESTAMP_STATUS::FALSE);
    EXPECT_EQ(periodStatus(h(24), kDailyPeriod), TIMESTAMP_STATUS::TRUE);
}

TEST(RewardRules, TheCooldownCountsDownToMinusOneAndStands) {
    float t = 250;
    int frames = 0;
    while (t > -1 && frames < 100000) {
        t = coolDown(t, 1.0f / 60);
        ++frames;
    }
    EXPECT_NEAR(frames, 251 * 60, 2);
    EXPECT_EQ(t, -1.0f);  // never below the stored value's floor
    const float stopped = t;
    EXPECT_EQ(coolDown(stopped, 5), stopped);
    EXPECT_EQ(coolDown(-7, 1), -7);
}

// Index 0 is the hourly card and 1 to 4 are the daily ones. At most one daily card is open at a
// time.
TEST(RewardRules, DueCardsReArmAndTheDailyCardsOpenInOrder) {
    Flags none{};
    CardsView fresh = setupCards(none, TIMESTAMP_STATUS::ZERO, TIMESTAMP_STATUS::ZERO);
    EXPECT_EQ(fresh.pressable, (std::array<bool, 5>{true, true, false, false, false}));
    EXPECT_EQ(fresh.nextDaily, 1);

    // nextDaily is the first daily card not yet taken, here 3. Entry 0 of pressable is true
    // although the hourly card is taken and its period still runs, so that entry has to be read
    // together with taken.
    Flags some{true, true, true, false, false};
    CardsView running = setupCards(some, TIMESTAMP_STATUS::FALSE, TIMESTAMP_STATUS::FALSE);
    EXPECT_EQ(running.taken, some);
    EXPECT_EQ(running.nextDaily, 3);
    EXPECT_EQ(running.pressable, (std::array<bool, 5>{true, false, false, true, false}));

    // Only the period that passed re-arms its cards.
    CardsView hourlyDue = setupCards(some, TIMESTAMP_STATUS::TRUE, TIMESTAMP_STATUS::FALSE);
    EXPECT_EQ(hourlyDue.taken, (Flags{false, true, true, false, false}));
    Flags all{true, true, true, true, true};
    CardsView dailyDue = setupCards(all, TIMESTAMP_STATUS::FALSE, TIMESTAMP_STATUS::TRUE);
    EXPECT_EQ(dailyDue.taken, (Flags{true, false, false, false, false}));
    EXPECT_EQ(dailyDue.nextDaily, 1);
    // With the four daily cards taken there is no next one, which -1 stands for. pressable[0] is
    // left out below because it does not follow the daily cards.
    CardsView allTaken = setupCards(all, TIMESTAMP_STATUS::FALSE, TIMESTAMP_STATUS::FALSE);
    EXPECT_EQ(allTaken.nextDaily, -1);
    EXPECT_FALSE(allTaken.pressable[1] || allTaken.pressable[2] || allTaken.pressable[3] || allTaken.pressable[4]);
}

TEST(RewardRules, ACardsPaymentAndItsStateAreOneCommit) {
    engine::MemoryPreferenceStore store;
    // The store is a local of this test, so it has to be uninstalled before the function ends or
    // Prefs would keep a dangling pointer.
    Prefs::install(&store);
    const auto at = *DateTimeCode::fromLocal({2026, 3, 1, 10, 0, 0, 0});
    ASSERT_TRUE(ProgressService::instance().commit(hourlyClaim(at)));
    EXPECT_EQ(ProgressService::instance().coins(), 2500.0f);
    EXPECT_EQ(Prefs::getString(Constants::REWARD_ITEM1_CLAIMED, "0"), "1");
    EXPECT_EQ(DateTimeCode::decode(Prefs::getString(PrefKeys::HOURLY_BONUS_TIME, "0")), at);
    // The hourly claim also stores the cooldown, at the 250 from which the cooldown test counts
    // down.
    EXPECT_EQ(Prefs::getFloat(Constants::IN_APP_TIMER_KEY, 0), 250.0f);

    // The last argument says whether this claim starts the daily period: card 1 passes true and
    // card 2 false. The two add 3000 to the 2500 of the hourly card.
    ASSERT_TRUE(ProgressService::instance().commit(dailyClaim(1, at + hours(1), true)));
    ASSERT_TRUE(ProgressService::instance().commit(dailyClaim(2, at + hours(2), false)));
    EXPECT_EQ(ProgressService::instance().coins(), 5500.0f);
    EXPECT_EQ(readFlags(), (Flags{true, true, true, false, false}));
    // The second daily card leaves the period where the first one started it.
    EXPECT_EQ(DateTimeCode::decode(Prefs::getString(PrefKeys::DAILY_BONUS_TIME, "0")), at + hours(1));
    // The first three cards make up 5500 of this sum, so the last two pay 13000. An index past the
    // last card pays 0.
    EXPECT_EQ(amountOf(0) + amountOf(1) + amountOf(2) + amountOf(3) + amountOf(4), 18500);
    EXPECT_EQ(amountOf(5), 0);
    Prefs::install(nullptr);
}

TEST(RewardRules, AStoredMomentThatIsNoTimeReadsAsNever) {
    engine::MemoryPreferenceStore store;
    Prefs::install(&store);
    const auto at = *DateTimeCode::fromLocal({2026, 3, 1, 10, 0, 0, 0});
    const std::pair<std::string, bool> cases[] = {
        {"0", false}, {"", false}, {"yesterday", false}, {"12abc", false},
        {"-1", false},  // both kind bits set: no kind of time
        {DateTimeCode::encode(at), true},
        // Moments no clock of the game ever showed: before 1970, and the first of year 1.
        {DateTimeCode::encode(*DateTimeCode::fromLocal({1900, 1, 1, 0, 0, 0, 0})), false},
        {DateTimeCode::encode(*DateTimeCode::fromLocal({1700, 6, 1, 0, 0, 0, 0})), false},
    };
    for (const auto& [text, isTime] : cases) {
        Prefs::setString(PrefKeys::HOURLY_BONUS_TIME, text);
        std::int64_t v = storedMoment(PrefKeys::HOURLY_BONUS_TIME);
        if (isTime) {
            EXPECT_EQ(DateTimeCode::fromBinary(v), at) << text;
        } else {
            EXPECT_EQ(v, 0) << text;
        }
    }
    Prefs::install(nullptr);
}

// A clock started near the end of what the system clock can hold stops there instead of wrapping
// to the past, so no stored moment jumps centuries back.
TEST(RewardRules, AClockStartedNearItsEndStopsThere) {
    engine::Time::reset();
    const auto start = *DateTimeCode::fromLocal({2262, 4, 11, 0, 0, 0, 0});
    engine::GameTimeWallClock clock(start);
    engine::Time::unscaledTime = 40;
    EXPECT_EQ(clock.now(), start + std::chrono::seconds(40));
    engine::Time::unscaledTime = 1e9;
    const auto late = clock.now();
    EXPECT_EQ(late, engine::WallClock::TimePoint::max());
    EXPECT_GT(DateTimeCode::toBinary(late) & ((std::int64_t{1} << 62) - 1),
              DateTimeCode::toBinary(start) & ((std::int64_t{1} << 62) - 1));
    engine::Time::reset();
}
