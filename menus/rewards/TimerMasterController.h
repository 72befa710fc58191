#pragma once
// The two clocks of the reward cards: the time since the hourly card was taken and since the daily
// period began, measured every frame from the two moments kept in the store, and the claim
// cooldown counting down. They run only while the scene says the time can be trusted.
#include <cstdint>

#include "platform/Object.h"
#include "platform/WallClock.h"
#include "progress/RewardCards.h"

class TimerMasterController : public engine::Component {
public:
    using DateTime = engine::WallClock::TimePoint;

    bool isTimeValid = false;  // set by the scene
    std::int64_t hourlyBonusClaimedTime = 0;  // date-time codes as stored; 0: never
    std::int64_t dailyBonusClaimedTime = 0;
    DateTime currentDate{};
    DateTime hourlyBonusDate{};
    DateTime dailyBonusDate{};

    // Counts down by the time that passed, however long between frames; what shows it animates.
    void update() override;
    bool animates() const override { return false; }

    // Reads both moments from the store.
    void getBonusClaimedTimes();
    TIMESTAMP_STATUS checkHourlyBonusAvailable() const;
    TIMESTAMP_STATUS checkDailyBonusAvailable() const;
    // After the moment of a taken card was committed with its payment: its span starts again
    // from zero and the moments are read back.
    void saveHourlyClaimedTime();
    void saveDailyClaimedTime();
    // The time left of a period as "hh:mm:ss".
    static std::string DisplayTime(rewards::Span span, TIME_TYPE type) { return rewards::DisplayTime(span, type); }

private:
    float lastStoredCooldown_ = 0;
};
