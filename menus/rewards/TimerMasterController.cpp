/*
 * Keeps the time since each card's claim in LocalStorage, where the status checks read it.
 * getBonusClaimedTimes loads the claim moments, update subtracts them from the present, and the
 * save methods zero a span and reload the moments once a claim is committed. Until isTimeValid is
 * set, update changes neither the spans nor the cooldown.
 */
#include "menus/rewards/TimerMasterController.h"

#include <cmath>

#include "platform/Preferences.h"
#include "platform/Time.h"
#include "progress/Constants.h"
#include "progress/DateTimeCode.h"
#include "progress/LocalStorage.h"
#include "progress/PrefKeys.h"

using namespace engine;

void TimerMasterController::getBonusClaimedTimes() {
    hourlyBonusClaimedTime = rewards::storedMoment(PrefKeys::HOURLY_BONUS_TIME);
    dailyBonusClaimedTime = rewards::storedMoment(PrefKeys::DAILY_BONUS_TIME);
    // A code of 0 means never claimed: no date is decoded, and update leaves that span alone.
    if (hourlyBonusClaimedTime != 0)
        if (auto t = DateTimeCode::fromBinary(hourlyBonusClaimedTime)) hourlyBonusDate = *t;
    if (dailyBonusClaimedTime != 0)
        if (auto t = DateTimeCode::fromBinary(dailyBonusClaimedTime)) dailyBonusDate = *t;
}

void TimerMasterController::update() {
    if (!isTimeValid) return;
    LocalStorage& ls = LocalStorage::getInstance();
    currentDate = WallClock::current().now();
    if (hourlyBonusClaimedTime != 0) ls.hourlyTimeSpan = currentDate - hourlyBonusDate;
    if (dailyBonusClaimedTime != 0) ls.dailyTimeSpan = currentDate - dailyBonusDate;
    if (ls.inAppTimer > rewards::kCooldownStopsAt) {
        ls.inAppTimer = rewards::coolDown(ls.inAppTimer, Time::deltaTime);
        // Stored as each whole second passes and once it stops: a synced write every frame would
        // cost more than the at most one second a crash could add back to the wait.
        if (std::floor(ls.inAppTimer) != std::floor(lastStoredCooldown_) || !(ls.inAppTimer > rewards::kCooldownStopsAt)) {
            // For example, going from 12.02 to 11.98 changes the floor from 12 to 11 and is
            // stored, while 11.98 to 11.95 is not.
            Prefs::setFloat(Constants::IN_APP_TIMER_KEY, ls.inAppTimer);
            lastStoredCooldown_ = ls.inAppTimer;
        }
    }
}

TIMESTAMP_STATUS TimerMasterController::checkHourlyBonusAvailable() const {
    return rewards::periodStatus(LocalStorage::getInstance().hourlyTimeSpan, rewards::kHourlyPeriod);
}

TIMESTAMP_STATUS TimerMasterController::checkDailyBonusAvailable() const {
    return rewards::periodStatus(LocalStorage::getInstance().dailyTimeSpan, rewards::kDailyPeriod);
}

void TimerMasterController::saveHourlyClaimedTime() {
    LocalStorage::getInstance().hourlyTimeSpan = rewards::Span{0};
    // Counts the full cooldown as already stored, so update next writes when the whole second
    // differs from it.
    lastStoredCooldown_ = Constants::inAppTimerMax;
    getBonusClaimedTimes();
}

void TimerMasterController::saveDailyClaimedTime() {
    LocalStorage::getInstance().dailyTimeSpan = rewards::Span{0};
    getBonusClaimedTimes();
}
