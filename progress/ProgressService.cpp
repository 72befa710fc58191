/*
 * Turns events of the game into batches of preference writes. matchStarted and matchEnded fill a
 * ProgressChange and pass it to commit, which checks the amounts, works out the new figures from
 * the stored ones, writes them together and then sends the changed ones to the cloud record, if
 * one is set. Figures that come from the cloud take a separate path straight to the store, so they
 * are not echoed back. A match needs its start before its result; the stored open flag and
 * startNotSaved_ link the two.
 */
#include "progress/ProgressService.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Debug.h"
#include "progress/CloudRecord.h"
#include "progress/Constants.h"
#include "progress/PlayerRating.h"
#include "progress/PlayerData.h"
#include "progress/PlayerStats.h"
#include "progress/PrefKeys.h"

using engine::PrefValue;
using engine::Prefs;

namespace {

constexpr int kMax = std::numeric_limits<int>::max();

// Counters stop at the largest int instead of wrapping.
int plus(int a, int b) {
    // Compares before adding, since overflow of a signed int is undefined. With a two below the
    // maximum and b = 5 the result is the maximum. Callers pass no negative b.
    if (b > 0 && a > kMax - b) return kMax;
    return a + b;
}

// Zero and MAX_COINS itself are both valid.
bool validAmount(std::int64_t v) { return v >= 0 && v <= ProgressService::MAX_COINS; }

using Writes = std::vector<std::pair<std::string, PrefValue>>;

// Leaves out figures that did not move, so a counter that was absent and stays 0 is not created.
void putInt(Writes& w, const std::string& key, int before, int after) {
    if (before != after) w.emplace_back(key, PrefValue::ofInt(after));
}

}  // namespace

ProgressService& ProgressService::instance() {
    static ProgressService s;
    return s;
}

std::optional<std::int64_t> ProgressService::coinsOf(const PrefValue& v) {
    if (v.type == PrefValue::Type::Int64) {
        if (!validAmount(v.i64)) return std::nullopt;
        return v.i64;
    }
    // The range is tested on the float first, because converting NaN or a number too large to an
    // integer is undefined. 99.9 gives 99 coins, while -0.5 is refused rather than cut to 0.
    if (v.type == PrefValue::Type::Float) {
        // Earlier versions kept the balance as a float; its whole coins are the balance.
        if (!std::isfinite(v.f) || v.f < 0 || double(v.f) > double(MAX_COINS)) return std::nullopt;
        return std::int64_t(std::trunc(double(v.f)));
    }
    return std::nullopt;
}

// Takes the raw value instead of a typed read, as coinsOf has to see which type the balance was
// stored with.
std::int64_t ProgressService::coins() const {
    auto stored = Prefs::store().get(KEY_COINS);
    if (!stored) return Constants::DEFAULT_COINS;
    if (auto c = coinsOf(*stored)) return *c;
    return Constants::DEFAULT_COINS;
}

PlayerLevel ProgressService::playerLevel() const {
    PlayerLevel p;
    // The level key decides the source: once matchEnded has stored it, "PlayerData" is no longer
    // consulted for the level.
    if (Prefs::hasKey(KEY_PLAYER_LEVEL)) {
        p.level = Prefs::getInt(KEY_PLAYER_LEVEL, 1);
        p.exp = Prefs::getInt(KEY_PLAYER_EXP, 0);
        return normalized(p);
    }
    PlayerData stored;
    const std::string json = Prefs::getString(PrefKeys::PLAYER_DATA, "");
    if (!json.empty() && PlayerData::fromJson(json, stored)) {
        p.level = stored.playerLevel;
        // The finite test has to come first, since clamp lets NaN through. The limit of 1e9 fits
        // an int, and a fraction is dropped: 120.8 becomes 120.
        p.exp = std::isfinite(stored.playerCurrentExp) ? int(std::clamp(stored.playerCurrentExp, 0.0f, 1e9f)) : 0;
    }
    return normalized(p);
}

Statistics ProgressService::statistics() const {
    Statistics s;
    s.played = Prefs::getInt(PlayerStats::KEY_PLAYED, 0);
    s.won = Prefs::getInt(PlayerStats::KEY_WON, 0);
    s.lost = Prefs::getInt(PlayerStats::KEY_LOST, 0);
    s.abandoned = Prefs::getInt(KEY_ABANDONED, 0);
    s.streaks = Prefs::getInt(PlayerStats::KEY_STREAKS, 0);
    s.bestStreak = Prefs::getInt(PlayerStats::KEY_BEASTSTREAK, 0);
    s.winnings = Prefs::getInt(PlayerStats::KEY_WINNINGS, 0);
    s.losses = Prefs::getInt(PlayerStats::KEY_LOSSES, 0);
    return s;
}

CommitResult ProgressService::commit(const ProgressChange& c) {
    constexpr CommitResult refused{CommitResult::Outcome::REFUSED};
    // Negative amounts are refused before anything is read, so a gain cannot take coins away and a
    // spend cannot add any.
    if (!validAmount(c.gain) || !validAmount(c.spend) || c.played < 0 || c.winnings < 0 || c.losses < 0) {
        engine::Debug::log("Progress: refused " + (c.what.empty() ? std::string("a change") : c.what) +
                           " with a bad amount");
        return refused;
    }
    const std::int64_t coinsBefore = coins();
    // The gain of the same change does not help to pay: with 100 coins, a spend of 150 and a gain
    // of 200 is refused.
    if (c.spend > coinsBefore) return refused;
    const Statistics before = statistics();

    Statistics after = before;
    after.played = plus(after.played, c.played);
    // From a streak of 4 and a best of 4, a win gives 5 and 5; a loss then gives 0 and leaves the
    // best at 5. NONE touches neither.
    if (c.result == ProgressChange::Result::WON) {
        after.won = plus(after.won, 1);
        after.streaks = plus(after.streaks, 1);
    } else if (c.result == ProgressChange::Result::LOST) {
        after.lost = plus(after.lost, 1);
        after.streaks = 0;
    }
    if (after.streaks > after.bestStreak) after.bestStreak = after.streaks;
    after.winnings = plus(after.winnings, c.winnings);
    after.losses = plus(after.losses, c.losses);
    // Both amounts and the balance are at most MAX_COINS, so nothing here can overflow.
    const std::int64_t coinsAfter = std::min(coinsBefore - c.spend + c.gain, MAX_COINS);

    Writes w;
    // Any gain or spend writes the balance, even when the two cancel out, which also turns an old
    // float balance into an Int64. A change without coins leaves the key alone.
    if (coinsAfter != coinsBefore || c.gain != 0 || c.spend != 0) w.emplace_back(KEY_COINS, PrefValue::ofInt64(coinsAfter));
    putInt(w, PlayerStats::KEY_PLAYED, before.played, after.played);
    putInt(w, PlayerStats::KEY_WON, before.won, after.won);
    putInt(w, PlayerStats::KEY_LOST, before.lost, after.lost);
    // The streak key is written by every result, as a reset is a change too.
    if (c.result != ProgressChange::Result::NONE) w.emplace_back(PlayerStats::KEY_STREAKS, PrefValue::ofInt(after.streaks));
    putInt(w, PlayerStats::KEY_BEASTSTREAK, before.bestStreak, after.bestStreak);
    putInt(w, PlayerStats::KEY_WINNINGS, before.winnings, after.winnings);
    putInt(w, PlayerStats::KEY_LOSSES, before.losses, after.losses);
    // The caller's keys join the same batch, so a bought item and its price are stored together or
    // not at all.
    w.insert(w.end(), c.writes.begin(), c.writes.end());
    // Returning here, before the mirror, keeps the cloud from getting ahead of the device.
    if (!Prefs::setAll(w)) {
        engine::Debug::log("Progress: " + (c.what.empty() ? std::string("a change") : c.what) + " was not saved");
        return {CommitResult::Outcome::NOT_SAVED};
    }
    mirror(before, after, coinsBefore, coinsAfter);
    // The rating goes to the account's record with the rest of the result.
    if (cloud_)
        for (const auto& [key, value] : c.writes)
            if (key == PlayerRating::KEY) cloud_->writeDataInUser(cloud_->node_game, PlayerRating::RECORD_KEY, value.i);
    return {};
}

bool ProgressService::savingFails() const { return Prefs::writeHealth().state != engine::WriteHealth::State::Ok; }

std::string ProgressService::notSavedText() const {
    const engine::WriteHealth h = Prefs::writeHealth();
    if (h.state == engine::WriteHealth::State::Ok) return {};
    return "Could not save: " + (h.reason.empty() ? std::string("the disk refused the write") : h.reason);
}

CommitResult ProgressService::matchStarted() {
    ProgressChange c;
    c.what = "the start of a match";
    c.played = 1;
    // A match still open was left without a result (the scene was reloaded under it).
    if (isMatchOpen()) c.writes.emplace_back(KEY_ABANDONED, PrefValue::ofInt(plus(Prefs::getInt(KEY_ABANDONED, 0), 1)));
    // Written in the same commit as the count of matches played, so an open match is always one
    // already counted.
    c.writes.emplace_back(KEY_MATCH_OPEN, PrefValue::ofInt(1));
    const CommitResult r = commit(c);
    // Kept in memory only, for matchEnded to find. Each start sets it anew, so a stored start
    // clears what an earlier refused one left.
    startNotSaved_ = r.notSaved();
    return r;
}

bool ProgressService::isMatchOpen() const { return Prefs::getInt(KEY_MATCH_OPEN, 0) == 1; }

CommitResult ProgressService::matchEnded(const MatchResult& r) {
    // A result needs either an open match in the store or a start the disk refused. After a stored
    // result both are gone, which is how a second one is recognised.
    if (!isMatchOpen() && !startNotSaved_) {
        engine::Debug::log("Progress: a match result came after its match was counted; ignored");
        return {CommitResult::Outcome::REFUSED};
    }
    ProgressChange c;
    c.what = "a match result";
    if (!isMatchOpen()) c.played = 1;  // the start the disk refused, counted with its result
    c.gain = r.coinsWon;
    c.winnings = r.winnings;
    c.result = r.winner == TURN::PLAYER_1   ? ProgressChange::Result::WON
               : r.winner == TURN::PLAYER_2 ? ProgressChange::Result::LOST
                                            : ProgressChange::Result::NONE;
    c.writes = r.writes;
    // Walking out earns no experience, but the level keys are still written below with unchanged
    // progress.
    const int gain = r.left ? 0 : experienceFor(r.winner == TURN::PLAYER_1, r.levelCleared, r.stars);
    const PlayerLevel before = playerLevel();
    const PlayerLevel grown = addExperience(before, gain);
    c.writes.emplace_back(KEY_PLAYER_LEVEL, PrefValue::ofInt(grown.level));
    c.writes.emplace_back(KEY_PLAYER_EXP, PrefValue::ofInt(grown.exp));
    c.writes.emplace_back(KEY_TARGET_EXP, PrefValue::ofInt(grown.target));
    // The new rating is computed from the stored one, so it has to be worked out before the
    // commit. A match with no winner leaves it alone.
    if (r.opponentRating && r.winner != TURN::NONE)
        c.writes.emplace_back(PlayerRating::KEY,
                              PrefValue::ofInt(PlayerRating::after(rating(), *r.opponentRating, r.winner == TURN::PLAYER_1)));
    c.writes.emplace_back(KEY_MATCH_OPEN, PrefValue::ofInt(0));
    const CommitResult done = commit(c);
    // After a failed save the flag and the open match stay as they were, so the same result can be
    // handed in again.
    if (done) startNotSaved_ = false;
    // Announces a level only when it was stored. An ignored second result returns earlier and
    // leaves this answer standing.
    lastResultLevelledUp_ = done && grown.level > before.level;
    return done;
}

int ProgressService::rating() const { return PlayerRating::stored(); }

// Only the abandoned count rises, since the match was counted as played at its start. Called
// during a match, this would close it and its result would be refused.
void ProgressService::closeAbandonedMatch() {
    if (!isMatchOpen()) return;
    Prefs::setAll({{KEY_ABANDONED, PrefValue::ofInt(plus(Prefs::getInt(KEY_ABANDONED, 0), 1))},
                   {KEY_MATCH_OPEN, PrefValue::ofInt(0)}});
}

bool ProgressService::restore(const Statistics& cloud) {
    Statistics s = statistics();
    Writes w;
    auto take = [&](int v, int& field, const std::string& key) {
        // Zero is taken as no figure: with 40 matches stored, a cloud value of 0 keeps the 40,
        // while 12 replaces it although it is lower.
        if (v <= 0) return;
        field = v;
        w.emplace_back(key, PrefValue::ofInt(v));
    };
    take(cloud.played, s.played, PlayerStats::KEY_PLAYED);
    take(cloud.won, s.won, PlayerStats::KEY_WON);
    take(cloud.lost, s.lost, PlayerStats::KEY_LOST);
    take(cloud.streaks, s.streaks, PlayerStats::KEY_STREAKS);
    take(cloud.winnings, s.winnings, PlayerStats::KEY_WINNINGS);
    take(cloud.bestStreak, s.bestStreak, PlayerStats::KEY_BEASTSTREAK);
    // Nothing to take over counts as success, without a write.
    return w.empty() || Prefs::setAll(w);
}

// Unlike in restore, zero is a real value here: a cloud balance of 0 empties the device's.
bool ProgressService::overrideCoins(std::int64_t v) {
    if (!validAmount(v)) {
        engine::Debug::log("Progress: refused a cloud balance that is not a coin amount");
        return false;
    }
    return Prefs::setInt64(KEY_COINS, v);
}

// Both bounds are themselves valid ratings. A refused one leaves the stored rating in place.
bool ProgressService::restoreRating(int rating) {
    if (rating < PlayerRating::MIN || rating > PlayerRating::MAX) {
        engine::Debug::log("Progress: refused a cloud rating out of its bounds");
        return false;
    }
    return Prefs::setInt(PlayerRating::KEY, rating);
}

// Runs after the store has accepted the change. Match counts and streaks go under node_game, coin
// figures under node_basic, and a figure that did not move is not sent.
void ProgressService::mirror(const Statistics& b, const Statistics& a, std::int64_t coinsBefore, std::int64_t coinsAfter) {
    if (!cloud_) return;
    auto game = [&](int before, int after, const std::string& key) {
        if (before != after) cloud_->writeDataInUser(cloud_->node_game, key, after);
    };
    game(b.played, a.played, PlayerStats::KEY_PLAYED);
    game(b.won, a.won, PlayerStats::KEY_WON);
    game(b.lost, a.lost, PlayerStats::KEY_LOST);
    game(b.streaks, a.streaks, PlayerStats::KEY_STREAKS);
    game(b.bestStreak, a.bestStreak, PlayerStats::KEY_BEASTSTREAK);
    if (b.winnings != a.winnings) cloud_->writeDataInUser(cloud_->node_basic, PlayerStats::KEY_WINNINGS, a.winnings);
    if (b.losses != a.losses) cloud_->writeDataInUser(cloud_->node_basic, PlayerStats::KEY_LOSSES, a.losses);
    // The balance goes out as an int, so it is capped first: 3,000,000,000 coins are sent as
    // 2,147,483,647, while the device keeps the full sum.
    if (coinsBefore != coinsAfter)
        cloud_->writeDataInUser(cloud_->node_basic, PlayerStats::KEY_COINS, int(std::min<std::int64_t>(coinsAfter, kMax)));
}
