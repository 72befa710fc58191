/*
 * Carries the coming match's settings and the last outcome in one in-memory object, and reads and
 * writes small preference entries. A launcher calls resetLocalStorage first and sets its mode and
 * level afterwards, since the reset overwrites both; matchLaunch then copies the choices into a
 * separate value. After the match setGameoverParams fills the outcome. Counters, dates and flags
 * have no field here: each call goes straight to Prefs, so resetForTests leaves them alone.
 */
#include "progress/LocalStorage.h"

#include <limits>

#include "platform/Preferences.h"
#include "progress/Constants.h"
#include "progress/PrefKeys.h"

using engine::Prefs;

LocalStorage& LocalStorage::getInstance() {
    static LocalStorage instance;
    return instance;
}

// Overwrites the object in place, so references already taken from getInstance stay valid and see
// the fresh values.
void LocalStorage::resetForTests() { getInstance() = LocalStorage(); }

MatchLaunch LocalStorage::matchLaunch() const {
    MatchLaunch launch;
    launch.mode = game_Mode;
    launch.freestyle = isFreeStyle;
    // isInternational can still be set from an earlier choice while freestyle is on; freestyle
    // wins, so the launch never carries both as true.
    launch.international = !isFreeStyle && isInternational;
    launch.level = selectedLevel;
    launch.levelFrom = levelFrom;
    launch.online = isOnlineMatch;
    launch.room = roomSelected;
    launch.tutorial = isTutorialShowing;
    launch.firstGame = isFirstGame;
    // In other modes the name stays empty even if one typed earlier is still held.
    if (game_Mode == GAME_MODE::LOCAL) launch.player1.name = localPlayerName;
    return launch;
}

void LocalStorage::resetLocalStorage() {
    // -1 means no level chosen, unlike the 0 the field is constructed with; a launcher that plays
    // a level must set it after this call.
    selectedLevel = -1;
    game_Mode = GAME_MODE::PRACTICE;
    localPlayerName.clear();
}

void LocalStorage::setGameoverParams(GAME_MODE game_mode, TURN wonIndex, int scoreP1, int scoreP2, int price,
                                     int reward, int levelPlayed, int starsEarned) {
    if (!lastGameInfo) lastGameInfo.emplace();
    LastGameInfo& info = *lastGameInfo;
    // Clears what the parameters don't cover: nextLevel returns to -1 and resultNotSaved to false.
    // A caller that needs either must set it after this call, or it is lost.
    info.resetGameInfo();
    info.gameMode = game_mode;
    info.wonIndex = wonIndex;
    info.scoreP1 = scoreP1;
    info.scoreP2 = scoreP2;
    info.priceSpent = price;
    info.rewardGot = reward;
    info.levelPlayed = levelPlayed;
    info.starsEarned = starsEarned;
}

int LocalStorage::getTotalGamesPlayed() { return Prefs::getInt(PrefKeys::TOTAL_PLAYED, 0); }

void LocalStorage::incrementTotalGamesPlayed() {
    int played = getTotalGamesPlayed();
    // At the largest int the count stays put, as one more would overflow.
    if (played < std::numeric_limits<int>::max()) Prefs::setInt(PrefKeys::TOTAL_PLAYED, played + 1);
}

bool LocalStorage::isRatePending() {
    // The pending value is also the default, so a player with no entry yet counts as pending until
    // setRated writes the other value.
    return Prefs::getString(PrefKeys::RATE_PENDING, PrefKeys::RATE_PENDING_VALUE) == PrefKeys::RATE_PENDING_VALUE;
}

void LocalStorage::setRated() { Prefs::setString(PrefKeys::RATE_PENDING, PrefKeys::RATED_VALUE); }

void LocalStorage::setStartDate(const std::string& dateTime) { Prefs::setString(Constants::LOG_START_DATE, dateTime); }
std::string LocalStorage::getStartDate() { return Prefs::getString(Constants::LOG_START_DATE, ""); }

void LocalStorage::setD0Logged(int value) { Prefs::setInt(Constants::LOG_DAY_0, value); }
void LocalStorage::setD1Logged(int value) { Prefs::setInt(Constants::LOG_DAY_1, value); }
void LocalStorage::setD7Logged(int value) { Prefs::setInt(Constants::LOG_DAY_7, value); }
void LocalStorage::setD15Logged(int value) { Prefs::setInt(Constants::LOG_DAY_15, value); }
void LocalStorage::setD30Logged(int value) { Prefs::setInt(Constants::LOG_DAY_30, value); }
// The day readers give LOGGED_FALSE when nothing was written, so a new install reads as not
// logged.
int LocalStorage::isDay0Logged() { return Prefs::getInt(Constants::LOG_DAY_0, Constants::LOGGED_FALSE); }
int LocalStorage::isDay1Logged() { return Prefs::getInt(Constants::LOG_DAY_1, Constants::LOGGED_FALSE); }
int LocalStorage::isDay7Logged() { return Prefs::getInt(Constants::LOG_DAY_7, Constants::LOGGED_FALSE); }
int LocalStorage::isDay15Logged() { return Prefs::getInt(Constants::LOG_DAY_15, Constants::LOGGED_FALSE); }
int LocalStorage::isDay30Logged() { return Prefs::getInt(Constants::LOG_DAY_30, Constants::LOGGED_FALSE); }

int LocalStorage::getOpenCounter() { return Prefs::getInt(Constants::LOG_OPEN_COUNTER, 0); }
void LocalStorage::setOpenCounter(int value) { Prefs::setInt(Constants::LOG_OPEN_COUNTER, value); }

void LocalStorage::setAge(int value) { Prefs::setInt(Constants::USER_AGE_KEY, value); }
int LocalStorage::getAge() { return Prefs::getInt(Constants::USER_AGE_KEY, 0); }

void LocalStorage::setGDPR_AgeShown() { Prefs::setString(Constants::GDPR_AGE_SHOWN_KEY, Constants::TRUE_INT); }
std::string LocalStorage::getGDPR_AgeShown() {
    return Prefs::getString(Constants::GDPR_AGE_SHOWN_KEY, Constants::FALSE_INT);
}

namespace {
const std::string* rewardKey(int index) {
    static const std::string* keys[] = {&Constants::REWARD_ITEM1_CLAIMED, &Constants::REWARD_ITEM2_CLAIMED,
                                        &Constants::REWARD_ITEM3_CLAIMED, &Constants::REWARD_ITEM4_CLAIMED,
                                        &Constants::REWARD_ITEM5_CLAIMED};
    // The index is checked before the array is touched; null tells both callers there is no such
    // card.
    return index >= 0 && index < 5 ? keys[index] : nullptr;
}
}  // namespace

void LocalStorage::setRewardItemClaimed(const std::string& value, int index) {
    if (const std::string* key = rewardKey(index)) Prefs::setString(*key, value);
}

std::string LocalStorage::getRewardItemClaimed(int index) {
    const std::string* key = rewardKey(index);
    // A valid card with no entry reads as FALSE_INT, which keeps it apart from a bad index.
    return key ? Prefs::getString(*key, Constants::FALSE_INT) : std::string();
}
