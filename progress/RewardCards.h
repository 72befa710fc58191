#pragma once
// The rules of the reward cards, as plain functions of what is stored and of the time given:
// - card 0, the hourly card: 500 coins, taken with a tap; due again 3 hours after it was taken,
//   and guarded against repeated taps by a 250-second claim cooldown;
// - cards 1 to 4, the daily cards: 1000, 2000, 5000 and 10000 coins, taken in that order, each by
//   watching a video; all four are due again 24 hours after the first of them was taken.
// A card's payment and its new state (taken, the moment, the cooldown) are one change of the
// record, so they are stored together or not at all.
#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "progress/ProgressService.h"

// How a period stands: no time measured yet, passed (the card is due again), or running.
enum class TIMESTAMP_STATUS { ZERO = 0, TRUE = 1, FALSE = 2 };
enum class TIME_TYPE { DAILY = 0, HOURLY = 1 };

namespace rewards {

using TimePoint = std::chrono::system_clock::time_point;
using Span = std::chrono::duration<double>;  // seconds

inline constexpr int kCards = 5;
inline constexpr int kHourlyCard = 0;
inline constexpr std::array<int, kCards> kAmounts{500, 1000, 2000, 5000, 10000};
inline constexpr Span kHourlyPeriod{3.0 * 60 * 60};
inline constexpr Span kDailyPeriod{24.0 * 60 * 60};
inline constexpr float kCooldownStopsAt = -1.0f;  // the cooldown counts down no further

using Flags = std::array<bool, kCards>;  // taken in the current period

Span periodOf(TIME_TYPE type);
int amountOf(int card);  // 0 outside 0..4

// ZERO for a zero span; TRUE once the span reaches the period; FALSE while it runs, and while the
// span is negative (the card was taken at a moment the clock has not reached again): the clock
// only ever moves forward for the cards.
TIMESTAMP_STATUS periodStatus(Span span, Span period);

// The time left of the period as "hh:mm:ss": the hours within the day (whole days dropped), the
// minutes and the seconds, each truncated towards zero. Past the period the components turn
// negative ("-00:00:05" reads "00:00:-05"); nothing clamps them.
std::string DisplayTime(Span span, TIME_TYPE type);

// The claim cooldown after `dt` more seconds: counts down while above -1, then stands.
float coolDown(float timer, float dt);

// What the rewards view shows: the cards whose period has passed are due again, the hourly card
// takes a tap, and so does the first daily card not yet taken.
struct CardsView {
    Flags taken{};
    std::array<bool, kCards> pressable{};
    int nextDaily = -1;  // 1..4, or -1 when all four are taken
};
CardsView setupCards(const Flags& taken, TIMESTAMP_STATUS hourly, TIMESTAMP_STATUS daily);

// The stored flag of a card: "REWARD_ITEM1_CLAIMED" for card 0 ... "REWARD_ITEM5_CLAIMED" for 4.
const std::string& flagKey(int card);
Flags readFlags();

// The change that re-arms cards due again (writes nothing but their flags).
ProgressChange rearm(const Flags& before, const Flags& after);
// The change that pays the hourly card at `now`: 500 coins, taken, its moment, the cooldown.
ProgressChange hourlyClaim(TimePoint now);
// The change that pays daily card `card` (1..4); `startsPeriod`: the 24 hours begin now.
ProgressChange dailyClaim(int card, TimePoint now, bool startsPeriod);

// A stored moment ("0" or a date-time code) as the 64-bit value; 0 for "never" and for text that
// is not a code.
std::int64_t storedMoment(const std::string& key);

}  // namespace rewards
