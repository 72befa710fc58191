#pragma once
// Key names of the player statistics, in the preference store and in the cloud record.
#include <string>

struct PlayerStatsKeys {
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
    static inline const std::string KEY_COINS = "C";  // cloud record only
};
