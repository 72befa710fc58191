#pragma once
// The player's level: experience from every match played, more for a win, a level cleared and
// its stars; each level asks for more than the one before. Plain data and plain functions.
#include <cstdint>

struct PlayerLevel {
    int level = 1;
    int exp = 0;      // towards the next level
    int target = 0;   // the experience this level asks for
};

// What one result brings.
struct ExperienceEarned {
    static constexpr int kPlayed = 10;
    static constexpr int kWin = 20;
    static constexpr int kLevelCleared = 15;
    static constexpr int kPerStar = 5;
};

// The experience level `level` asks for: 100 for the first, 50 more for each one after.
int targetExpFor(int level);
// A level from a stored record: level 1 at least, its experience in 0 .. target - 1.
PlayerLevel normalized(PlayerLevel p);
// The experience of one result.
int experienceFor(bool won, bool levelCleared, int stars);
// The level after `gain` more experience; every target passed is a level up.
PlayerLevel addExperience(PlayerLevel p, int gain);
