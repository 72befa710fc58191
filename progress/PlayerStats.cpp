#include "progress/PlayerStats.h"

#include "account/AuthDbManager.h"
#include "platform/Object.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"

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

void PlayerStats::getAuthDbManager() {
    authDbManager = nullptr;
    if (!engine::Engine::exists()) return;
    if (auto* g = engine::GameObject::find("AuthDbManager")) authDbManager = g->getComponent<AuthDbManager>();
}

void PlayerStats::writeCloud(bool gameNode, const std::string& key, int value) {
    if (!authDbManager) return;
    authDbManager->writeDataInUser(gameNode ? authDbManager->node_game : authDbManager->node_basic, key, value);
}

void PlayerStats::addGamesPlayed() {
    ++played;
    Prefs::setInt(KEY_PLAYED, played);
    writeCloud(true, KEY_PLAYED, played);
}

void PlayerStats::addGamesWon() {
    ++won;
    Prefs::setInt(KEY_WON, won);
    writeCloud(true, KEY_WON, won);
    addStreaks();
}

void PlayerStats::addStreaks() {
    ++streaks;
    Prefs::setInt(KEY_STREAKS, streaks);
    writeCloud(true, KEY_STREAKS, streaks);
    checkSetBestStreak(streaks);
}

void PlayerStats::addGamesLost() {
    ++lost;
    Prefs::setInt(KEY_LOST, lost);
    writeCloud(true, KEY_LOST, lost);
    resetStreak();
}

void PlayerStats::resetStreak() {
    streaks = 0;
    Prefs::setInt(KEY_STREAKS, streaks);
    writeCloud(true, KEY_STREAKS, streaks);
    checkSetBestStreak(0);
}

void PlayerStats::checkSetBestStreak(int newStreak) {
    if (bestStreak >= newStreak) return;
    bestStreak = newStreak;
    Prefs::setInt(KEY_BEASTSTREAK, bestStreak);
    writeCloud(true, KEY_BEASTSTREAK, bestStreak);
}

void PlayerStats::addWinnings(int v) {
    winnings += v;
    Prefs::setInt(KEY_WINNINGS, winnings);
    writeCloud(false, KEY_WINNINGS, winnings);
}

void PlayerStats::addLosses(int v) {
    losses += v;
    Prefs::setInt(KEY_LOSSES, losses);
    writeCloud(false, KEY_LOSSES, losses);
}

void PlayerStats::setChallengeLevel(int v) { writeCloud(true, KEY_LEVELON, v); }
void PlayerStats::setObstacleLevel(int v) { writeCloud(true, KEY_LEVELON2, v); }

void PlayerStats::setPlayed(int v) { played = v; Prefs::setInt(KEY_PLAYED, v); }
void PlayerStats::setWon(int v) { won = v; Prefs::setInt(KEY_WON, v); }
void PlayerStats::setLost(int v) { lost = v; Prefs::setInt(KEY_LOST, v); }
void PlayerStats::setStreak(int v) { streaks = v; Prefs::setInt(KEY_STREAKS, v); }
void PlayerStats::setWinnings(int v) { winnings = v; Prefs::setInt(KEY_WINNINGS, v); }
void PlayerStats::setBestStreak(int v) { bestStreak = v; Prefs::setInt(KEY_BEASTSTREAK, v); }
