#pragma once
// The stored progress of the two level families: how many levels are cleared and the best stars of
// each. Reads come from the preference store; every change is one commit of the progress service.
#include <string>
#include <utility>
#include <vector>

#include "platform/Preferences.h"
#include "rules/GameTypes.h"

class LevelProgress {
public:
    using Writes = std::vector<std::pair<std::string, engine::PrefValue>>;

    // "levelOn" or "SklevelOn": the number of levels cleared, so the next level has that index.
    static const std::string& progressKey(LEVEL_FROM family);
    // "stars_" + index or "skstars_" + index (index = level number - 1).
    static std::string starsKey(LEVEL_FROM family, int index);

    static int levelOn(LEVEL_FROM family);
    static int stars(LEVEL_FROM family, int index);

    // The writes of clearing level `level` (1-based) with `stars`: the best stars only ever rise,
    // and the progress moves on when the level was the next one. For one commit with the result.
    static Writes clearWrites(LEVEL_FROM family, int level, int stars);
    // Each is one commit.
    static void setLevelOn(LEVEL_FROM family, int levelOn);
    static void setStars(LEVEL_FROM family, int index, int stars);
};
