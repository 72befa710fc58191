/*
 * Knows, for a preference key, its type, its default and the values it may hold. The typed reads
 * and damage both start from defaultFor, which looks in the table of exact names and then among
 * the numbered prefixes; no answer means the key is not the game's. damage goes on to compare the
 * type, then a text's length or a number's range, and words the first mismatch it meets. The
 * tables are built on first use and stay constant, so a new key needs an entry among the defaults,
 * and one in rangeOf if its numbers are bounded.
 */
#include "progress/PrefKeys.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <utility>

#include "progress/ComputerLevel.h"
#include "progress/PlayerRating.h"
#include "progress/Constants.h"
#include "progress/PlayerStats.h"
#include "progress/ProgressService.h"

using engine::PrefValue;

namespace {

// Built on the first call rather than at program start, because the keys it copies are themselves
// string objects that are set up during start-up. Callers get a reference to the one table.
const std::map<std::string, PrefValue>& exactDefaults() {
    static const std::map<std::string, PrefValue> table = [] {
        using C = Constants;
        using S = PlayerStats;
        // On/off settings are texts, so readString is the read that finds their default; readInt
        // would see another type and fall back to 0.
        const PrefValue on = PrefValue::ofString(C::TRUE_INT);
        const PrefValue off = PrefValue::ofString(C::FALSE_INT);
        const PrefValue int0 = PrefValue::ofInt(0);
        const PrefValue float0 = PrefValue::ofFloat(0.0f);
        const PrefValue notLogged = PrefValue::ofInt(C::LOGGED_FALSE);
        return std::map<std::string, PrefValue>{
            {C::SETTING_MUSIC, on},
            {C::SETTING_SFX, on},
            {C::SETTING_VIBRATE, on},
            {PrefKeys::PLAYER_COIN, PrefValue::ofInt64(C::DEFAULT_COINS)},
            {PrefKeys::PLAYER_NAME, PrefValue::ofString("-")},
            {PrefKeys::PLAYER_AVATAR, PrefValue::ofString("-")},
            {PrefKeys::PLAYER_DATA, PrefValue::ofString("")},
            {S::KEY_PLAYED, int0},
            {S::KEY_WON, int0},
            {S::KEY_LOST, int0},
            {S::KEY_STREAKS, int0},
            {S::KEY_BEASTSTREAK, int0},
            {S::KEY_WINNINGS, int0},
            {S::KEY_LOSSES, int0},
            {S::KEY_FOULS, int0},
            {S::KEY_LEVELON, int0},
            {S::KEY_LEVELON2, int0},
            {S::KEY_ACCURACY, float0},
            {S::KEY_LEVELPROGRESS, float0},
            {S::KEY_TIMEPLAYED, float0},
            {S::KEY_REWARD_COLLECTED, float0},
            {C::ITEM_STRIKER_EQUIPED_KEY, int0},
            {C::ITEM_PUCK_EQUIPED_KEY, int0},
            {C::ITEM_BOARD_EQUIPED_KEY, int0},
            {C::LEVEL_ON_KEY, int0},
            {C::SK_LEVEL_ON_KEY, int0},
            {PrefKeys::HOURLY_BONUS_TIME, PrefValue::ofString("0")},
            {PrefKeys::DAILY_BONUS_TIME, PrefValue::ofString("0")},
            {C::REWARD_ITEM1_CLAIMED, off},
            {C::REWARD_ITEM2_CLAIMED, off},
            {C::REWARD_ITEM3_CLAIMED, off},
            {C::REWARD_ITEM4_CLAIMED, off},
            {C::REWARD_ITEM5_CLAIMED, off},
            {C::IN_APP_TIMER_KEY, float0},
            {PrefKeys::NUM_SPINS, int0},
            {PrefKeys::DATE_LAST_SPIN, PrefValue::ofString("")},
            {PrefKeys::TOTAL_PLAYED, int0},
            {PrefKeys::RATE_PENDING, PrefValue::ofString(PrefKeys::RATE_PENDING_VALUE)},
            {ComputerLevel::KEY, PrefValue::ofString("")},  // none chosen: the rung nearest the player's rating
            {PlayerRating::KEY, PrefValue::ofInt(PlayerRating::initial())},
            {PrefKeys::TUTORIAL_SHOWN, off},
            {PrefKeys::FIRST_LAUNCH, off},
            {C::LOG_START_DATE, PrefValue::ofString("")},
            {C::LOG_DAY_0, notLogged},
            {C::LOG_DAY_1, notLogged},
            {C::LOG_DAY_7, notLogged},
            {C::LOG_DAY_15, notLogged},
            {C::LOG_DAY_30, notLogged},
            {C::LOG_OPEN_COUNTER, int0},
            {C::USER_AGE_KEY, int0},
            {C::GDPR_AGE_SHOWN_KEY, off},
            {PrefKeys::ANALYTICS_CONSENT, off},
            {PrefKeys::PERSONAL_ADS, off},
            {ProgressService::KEY_MATCH_OPEN, int0},
            {ProgressService::KEY_ABANDONED, int0},
        };
    }();
    return table;
}

// "<prefix><n>" with n in plain decimal, no sign, no leading zeros.
bool isNumbered(const std::string& key, const std::string& prefix) {
    // A bare prefix such as "stars_" is rejected here, which also makes the index on the next
    // lines valid. The comparison starts at position 0, so "skstars_3" does not pass for a
    // "stars_" key.
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return false;
    std::size_t first = prefix.size();
    // "stars_0" is a key but "stars_07" is not: std::to_string never pads, so accepting it would
    // give level 7 a second name.
    if (key[first] == '0' && key.size() > first + 1) return false;
    // The digits are checked but never converted, so a number too long for an int cannot overflow
    // here.
    for (std::size_t i = first; i < key.size(); ++i)
        if (key[i] < '0' || key[i] > '9') return false;
    return true;
}

// Both ends belong to the range. A double holds every int and every float exactly, so one type
// serves both kinds of key.
struct Range {
    double lo, hi;
};

// The numbers each key can hold. Keys not listed take any number of their type (a lock code
// other than 404 counts as unlocked; a day log other than 1 as not logged).
std::optional<Range> rangeOf(const std::string& key) {
    using C = Constants;
    using S = PlayerStats;
    // For an int key this upper bound cannot be exceeded, so what such a range rejects is negative
    // numbers.
    constexpr double kInt = std::numeric_limits<int>::max();
    static const std::map<std::string, Range> exact = {
        {S::KEY_PLAYED, {0, kInt}},
        {S::KEY_WON, {0, kInt}},
        {S::KEY_LOST, {0, kInt}},
        {S::KEY_STREAKS, {0, kInt}},
        {S::KEY_BEASTSTREAK, {0, kInt}},
        {S::KEY_WINNINGS, {0, kInt}},
        {S::KEY_LOSSES, {0, kInt}},
        {S::KEY_FOULS, {0, kInt}},
        {ProgressService::KEY_ABANDONED, {0, kInt}},
        {ProgressService::KEY_MATCH_OPEN, {0, 1}},
        {PlayerRating::KEY, {PlayerRating::MIN, PlayerRating::MAX}},
        {PrefKeys::TOTAL_PLAYED, {0, kInt}},
        {PrefKeys::NUM_SPINS, {0, kInt}},
        {C::LOG_OPEN_COUNTER, {0, kInt}},
        {C::LEVEL_ON_KEY, {0, PrefKeys::MAX_LEVELS}},
        {C::SK_LEVEL_ON_KEY, {0, PrefKeys::MAX_LEVELS}},
        {S::KEY_LEVELON, {0, PrefKeys::MAX_LEVELS}},
        {S::KEY_LEVELON2, {0, PrefKeys::MAX_LEVELS}},
        {C::ITEM_STRIKER_EQUIPED_KEY, {0, kInt}},
        {C::ITEM_PUCK_EQUIPED_KEY, {0, kInt}},
        {C::ITEM_BOARD_EQUIPED_KEY, {0, kInt}},
        {S::KEY_ACCURACY, {0, 100}},
        {S::KEY_LEVELPROGRESS, {0, 1e9}},
        {S::KEY_TIMEPLAYED, {0, 1e12}},
        {S::KEY_REWARD_COLLECTED, {0, 1e12}},
        {C::IN_APP_TIMER_KEY, {-1, C::inAppTimerMax}},
    };
    if (auto it = exact.find(key); it != exact.end()) return it->second;
    // With this range "stars_7" may hold 3 but not 4. The other numbered keys, items and tiers,
    // get no range.
    if (isNumbered(key, "stars_") || isNumbered(key, "skstars_")) return Range{0, 3};
    return std::nullopt;
}

// The article is part of the name because damage puts it straight into a sentence: "holds a float
// where an int belongs".
const char* typeName(PrefValue::Type t) {
    switch (t) {
        case PrefValue::Type::Int: return "an int";
        case PrefValue::Type::Int64: return "a 64-bit int";
        case PrefValue::Type::Float: return "a float";
        case PrefValue::Type::String: break;
    }
    return "a text";
}

// Nine significant digits tell any two floats apart, so 0.1f shows as 0.100000001. A larger int is
// rounded in the message: 2147483647 shows as 2.14748365e+09.
std::string shown(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "infinity" : "-infinity";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

}  // namespace

std::optional<std::string> PrefKeys::damage(const std::string& key, const PrefValue& v) {
    const auto def = defaultFor(key);
    if (!def) return std::nullopt;
    // Judged before the general type test, because a Float is accepted here although the key's
    // default is an Int64. Asking coinsOf keeps this in step with coins(): a value is reported
    // exactly when the balance would read as the starting one.
    if (key == PLAYER_COIN) {
        // Earlier versions kept the balance as a float: its whole coins still count.
        if (ProgressService::coinsOf(v)) return std::nullopt;
        if (v.type == PrefValue::Type::Float) return "holds " + shown(v.f) + ", which is no coin balance";
        if (v.type == PrefValue::Type::Int64) return "holds " + std::to_string(v.i64) + ", which is no coin balance";
        return std::string("holds ") + typeName(v.type) + " where a coin balance belongs";
    }
    // No conversion between types is tried: an Int under a Float key counts as damage. From here
    // on the value has the type of its default.
    if (v.type != def->type) return std::string("holds ") + typeName(v.type) + " where " + typeName(def->type) + " belongs";
    if (v.type == PrefValue::Type::String) {
        // The limits count bytes, not characters, so a name in a multi-byte encoding reaches its
        // limit with fewer letters. A name of exactly 128 bytes still passes.
        const std::size_t bound = key == PLAYER_NAME || key == PLAYER_AVATAR ? MAX_NAME_BYTES
                                  : key == PLAYER_DATA                     ? MAX_RECORD_BYTES
                                                                           : MAX_TEXT_BYTES;
        if (v.s.size() > bound) return "holds a text of " + std::to_string(v.s.size()) + " bytes, more than " + std::to_string(bound);
        return std::nullopt;
    }
    // Only Int and Float get this far, since the balance is the one Int64 key and has returned
    // above. Another Int64 key would need its own case, as v.i is the plain int.
    const double n = v.type == PrefValue::Type::Float ? double(v.f) : double(v.i);
    // Must come before the range test: NaN compares false with both bounds and would pass it.
    if (!std::isfinite(n)) return "holds " + shown(n);
    const auto range = rangeOf(key);
    // An accuracy of 100 passes; 100.5 gives "holds 100.5, outside 0 to 100".
    if (range && (n < range->lo || n > range->hi))
        return "holds " + shown(n) + ", outside " + shown(range->lo) + " to " + shown(range->hi);
    return std::nullopt;
}

std::optional<PrefValue> PrefKeys::defaultFor(const std::string& key) {
    const auto& exact = exactDefaults();
    if (auto it = exact.find(key); it != exact.end()) return it->second;
    // The number itself has no upper limit, so an item added later has a default without a new
    // entry. No prefix here begins another, so their order does not matter.
    static const std::pair<std::string, int> numbered[] = {
        {"ItemStriker_", Constants::ITEM_LOCKED},   {"ItemPuck_", Constants::ITEM_LOCKED},
        {"ItemBoard_", Constants::ITEM_LOCKED},     {"STRIKER_TIER_", Constants::ITEM_UNLOCKED},
        {"PUCK_TIER_", Constants::ITEM_LOCKED},     {"BOARD_TIER_", Constants::ITEM_UNLOCKED},
        {"stars_", 0},                              {"skstars_", 0},
    };
    for (const auto& [prefix, def] : numbered)
        if (isNumbered(key, prefix)) return PrefValue::ofInt(def);
    return std::nullopt;
}

// The default is handed to the store as the fallback. A key of another type gets 0, because
// reading d->i would take the wrong member of the value.
int PrefKeys::readInt(const std::string& key) {
    auto d = defaultFor(key);
    return engine::Prefs::getInt(key, d && d->type == PrefValue::Type::Int ? d->i : 0);
}

// Of the keys in the table only the balance is an Int64. ProgressService::coins() is the read that
// also understands a balance kept as a float.
std::int64_t PrefKeys::readInt64(const std::string& key) {
    auto d = defaultFor(key);
    return engine::Prefs::getInt64(key, d && d->type == PrefValue::Type::Int64 ? d->i64 : 0);
}

float PrefKeys::readFloat(const std::string& key) {
    auto d = defaultFor(key);
    return engine::Prefs::getFloat(key, d && d->type == PrefValue::Type::Float ? d->f : 0.0f);
}

// A player name never set reads as "-", not as an empty text.
std::string PrefKeys::readString(const std::string& key) {
    auto d = defaultFor(key);
    return engine::Prefs::getString(key, d && d->type == PrefValue::Type::String ? d->s : std::string());
}
