/*
 * Maps a level family to its preference keys, reads the cleared count and best stars under them
 * with 0 as the default, and hands changes to the progress service. The two setters commit at
 * once, while clearWrites only builds a list, so that its caller can store it in the same commit
 * as the match result.
 */
#include "levels/LevelProgress.h"

#include <algorithm>

#include "progress/Constants.h"
#include "progress/PrefKeys.h"
#include "progress/ProgressService.h"

using engine::PrefValue;
using engine::Prefs;

namespace {
void commitWrites(const std::string& what, LevelProgress::Writes writes) {
    // With nothing to write, no commit is made.
    if (writes.empty()) return;
    ProgressChange c;
    c.what = what;
    c.writes = std::move(writes);
    ProgressService::instance().commit(c);
}
}  // namespace

const std::string& LevelProgress::progressKey(LEVEL_FROM family) {
    return family == LEVEL_FROM::SKILL_SHOT ? Constants::SK_LEVEL_ON_KEY : Constants::LEVEL_ON_KEY;
}

std::string LevelProgress::starsKey(LEVEL_FROM family, int index) {
    return family == LEVEL_FROM::SKILL_SHOT ? PrefKeys::skstars(index) : PrefKeys::stars(index);
}

int LevelProgress::levelOn(LEVEL_FROM family) { return Prefs::getInt(progressKey(family), 0); }

int LevelProgress::stars(LEVEL_FROM family, int index) { return Prefs::getInt(starsKey(family, index), 0); }

LevelProgress::Writes LevelProgress::clearWrites(LEVEL_FROM family, int level, int starsEarned) {
    Writes w;
    const int index = level - 1;
    if (index < 0) return w;
    const int cleared = levelOn(family);
    // With 4 levels cleared, level 5 has index 4 and is a first clear, so the count becomes 5; a
    // replay of level 3 has index 2 and leaves it at 4.
    const bool firstClear = index == cleared;
    if (starsEarned > stars(family, index)) w.emplace_back(starsKey(family, index), PrefValue::ofInt(starsEarned));
    if (firstClear) w.emplace_back(progressKey(family), PrefValue::ofInt(cleared + 1));
    return w;
}

void LevelProgress::setLevelOn(LEVEL_FROM family, int value) {
    commitWrites("the level progress", {{progressKey(family), PrefValue::ofInt(std::max(0, value))}});
}

void LevelProgress::setStars(LEVEL_FROM family, int index, int value) {
    // An equal value is dropped too, so repeating a result makes no commit.
    if (index < 0 || value <= stars(family, index)) return;
    commitWrites("the stars of a level", {{starsKey(family, index), PrefValue::ofInt(value)}});
}
