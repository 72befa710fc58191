/*
 * Fills the profile's level and statistics texts from a PlayerStats made afresh on each call, with
 * fractional values passing through plainDecimal. Texts that are not wired are skipped.
 */
#include "menus/ProfileManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "progress/PlayerStats.h"

using namespace engine;

namespace {
void set(Text* t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

std::string ProfileManager::plainDecimal(float v) {
    if (!std::isfinite(v)) return "0";
    char buf[64];
    // Below 1e-4 the %g form would switch to an exponent: 0.00005 would read "5e-05". Nine fixed
    // decimals give "0.000050000", which the trimming below cuts to "0.00005".
    if (v != 0 && std::fabs(v) < 1e-4f)
        std::snprintf(buf, sizeof buf, "%.9f", double(v));
    else
        std::snprintf(buf, sizeof buf, "%.7g", double(v));
    std::string s = buf;
    // Only text with a point is trimmed, so "100" keeps its zeros.
    if (s.find('.') != std::string::npos && s.find('e') == std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

void ProfileManager::setProfileUI() {
    PlayerStats stats;
    set(row_1.uid, "");
    set(row_1.txt_levelOn, std::to_string(stats.levelOn));
    int need = 0;
    if (!levelXpList.empty()) {
        // The entry after the current level is used, held to the end of the list: with ten
        // entries, level 3 reads entry 4 and level 12 reads entry 9.
        size_t i = stats.levelOn >= 0 ? size_t(stats.levelOn) + 1 : 0;
        need = levelXpList[std::min(i, levelXpList.size() - 1)];
    }
    set(row_1.txt_currentXp, plainDecimal(stats.levelProgress) + "/" + std::to_string(need));
    if (row_1.progressMain) row_1.progressMain->fillAmount = need > 0 ? stats.levelProgress / float(need) : 0.0f;
    set(row_3.txt_totalWinnings, std::to_string(stats.winnings));
    set(row_4.txt_gamesWon, std::to_string(stats.won) + " out of " + std::to_string(stats.played));
    set(row_4.txt_bestStreak, std::to_string(stats.bestStreak));
    set(row_4.txt_winStreak, std::to_string(stats.streaks));
    // Before the first match there is no rate to divide out; it reads as nothing won yet.
    float rate = stats.played > 0 ? float(stats.won) / float(stats.played) * 100.0f : 0.0f;
    set(row_4.txt_winRate, plainDecimal(rate) + "%");
}
