/*
 * Computes player levels on plain values: a level and its experience go in, an updated copy comes
 * out, and nothing is stored here.
 */
#include "progress/Experience.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int kTopLevel = 100000;  // far past any player; the sums below stay inside an int
}

int targetExpFor(int level) { return 100 + 50 * (std::clamp(level, 1, kTopLevel) - 1); }

PlayerLevel normalized(PlayerLevel p) {
    p.level = std::clamp(p.level, 1, kTopLevel);
    // Level first: the target follows from it, and the experience is bounded by the target.
    p.target = targetExpFor(p.level);
    p.exp = std::clamp(p.exp, 0, p.target - 1);
    return p;
}

int experienceFor(bool won, bool levelCleared, int stars) {
    int gain = ExperienceEarned::kPlayed;
    if (won) gain += ExperienceEarned::kWin;
    if (levelCleared) gain += ExperienceEarned::kLevelCleared + ExperienceEarned::kPerStar * std::clamp(stars, 0, 3);
    return gain;
}

PlayerLevel addExperience(PlayerLevel p, int gain) {
    p = normalized(p);
    std::int64_t exp = std::int64_t(p.exp) + std::max(gain, 0);
    // Level 1 with 90, gaining 200: 290 - 100 = 190 at level 2, then 190 - 150 = 40 of 200 at
    // level 3.
    while (exp >= p.target && p.level < kTopLevel) {
        exp -= p.target;
        ++p.level;
        p.target = targetExpFor(p.level);
    }
    p.exp = int(std::min<std::int64_t>(exp, p.target - 1));
    return p;
}
