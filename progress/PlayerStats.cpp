/*
 * Holds the player's statistics as a copy for display. Construction fills it from preferences;
 * after that each add method describes one change, and apply commits it to ProgressService and
 * reads the totals back, so no counter is incremented here.
 */
#include "progress/PlayerStats.h"

#include "platform/Preferences.h"
#include "progress/CloudRecord.h"
#include "progress/ProgressService.h"

using engine::Prefs;

PlayerStats::PlayerStats() {
    played = Prefs::getInt(KEY_PLAYED, 0);
    won = Prefs::getInt(KEY_WON, 0);
    lost = Prefs::getInt(KEY_LOST, 0);
    fouls = Prefs::getInt(KEY_FOULS, 0);
    streaks = Prefs::getInt(KEY_STREAKS, 0);
    winnings = Prefs::getInt(KEY_WINNINGS, 0);
    losses = Prefs::getInt(KEY_LOSSES, 0);
    accuracy = Prefs::getFloat(KEY_ACCURACY, 0);
    levelProgress = Prefs::getFloat(KEY_LEVELPROGRESS, 0);
    levelOn = Prefs::getInt(KEY_LEVELON, 0);
    levelOn2 = Prefs::getInt(KEY_LEVELON2, 0);
    timePlayed = Prefs::getFloat(KEY_TIMEPLAYED, 0);
    rewardCollected = Prefs::getFloat(KEY_REWARD_COLLECTED, 0);
    bestStreak = Prefs::getInt(KEY_BEASTSTREAK, 0);
}

// Refreshes the seven figures the service reports. Fouls, accuracy, level figures, time played and
// rewards keep the values read at construction.
void PlayerStats::reload() {
    Statistics s = ProgressService::instance().statistics();
    played = s.played;
    won = s.won;
    lost = s.lost;
    streaks = s.streaks;
    bestStreak = s.bestStreak;
    winnings = s.winnings;
    losses = s.losses;
}

void PlayerStats::apply(ProgressChange change) {
    // The commit's result is not passed on; the reload makes the fields match the service whether
    // or not the change was taken.
    ProgressService::instance().commit(change);
    reload();
}

void PlayerStats::addGamesPlayed() {
    ProgressChange c;
    c.what = "a match played";
    c.played = 1;
    apply(c);
}

void PlayerStats::addGamesWon() {
    ProgressChange c;
    c.what = "a win";
    // Sets the result and leaves c.played alone; addGamesPlayed is the one that sets it.
    c.result = ProgressChange::Result::WON;
    apply(c);
}

void PlayerStats::addGamesLost() {
    ProgressChange c;
    c.what = "a loss";
    c.result = ProgressChange::Result::LOST;
    apply(c);
}

void PlayerStats::addWinnings(int v) {
    ProgressChange c;
    c.what = "winnings";
    c.winnings = v;
    apply(c);
}

void PlayerStats::addLosses(int v) {
    ProgressChange c;
    c.what = "entry fees";
    c.losses = v;
    apply(c);
}

void PlayerStats::setChallengeLevel(int v) {
    // Goes to the user's database record and leaves levelOn unchanged; without a manager the call
    // does nothing.
    if (authDbManager) authDbManager->writeDataInUser(authDbManager->node_game, KEY_LEVELON, v);
}
void PlayerStats::setObstacleLevel(int v) {
    if (authDbManager) authDbManager->writeDataInUser(authDbManager->node_game, KEY_LEVELON2, v);
}

void PlayerStats::restore(const Statistics& fromCloud) {
    ProgressService::instance().restore(fromCloud);
    reload();
}
