#pragma once
// The player's statistics: in memory, in the preference store and, when signed in, in the cloud.
#include <string>

#include "progress/ProgressService.h"

class CloudRecord;

class PlayerStats {
public:
    static inline const std::string KEY_PLAYED = "P";
    static inline const std::string KEY_WON = "W";
    static inline const std::string KEY_LOST = "L";
    static inline const std::string KEY_FOULS = "f";
    static inline const std::string KEY_STREAKS = "s";
    static inline const std::string KEY_WINNINGS = "w";
    static inline const std::string KEY_LOSSES = "l";
    static inline const std::string KEY_ACCURACY = "a";
    static inline const std::string KEY_LEVELPROGRESS = "lp";
    static inline const std::string KEY_LEVELON = "lo";
    static inline const std::string KEY_LEVELON2 = "lo2";
    static inline const std::string KEY_TIMEPLAYED = "t";
    static inline const std::string KEY_REWARD_COLLECTED = "r";
    static inline const std::string KEY_BEASTSTREAK = "b";
    static inline const std::string KEY_COINS = "C";

    int played = 0, won = 0, lost = 0, streaks = 0, bestStreak = 0, winnings = 0, losses = 0;
    int fouls = 0, levelOn = 0, levelOn2 = 0;
    float accuracy = 0, levelProgress = 0, timePlayed = 0, rewardCollected = 0;
    CloudRecord* authDbManager = nullptr;  // the cloud account, handed in by the scene that signs in

    PlayerStats();  // reads every figure from the store
    // Each of these is one committed change of the record (the streaks follow the result).
    void addGamesPlayed();
    void addGamesWon();
    void addGamesLost();
    void addWinnings(int newWinnings);
    void addLosses(int newLosses);
    void setChallengeLevel(int levelOn);
    void setObstacleLevel(int levelOn);
    // Figures read from the cloud; those above 0 replace the stored ones.
    void restore(const Statistics& fromCloud);
    // Reads the figures again after a change made elsewhere.
    void reload();

private:
    void apply(ProgressChange change);
};
