#pragma once
// The one owner of the player's record: the coin balance, the statistics and whatever progress is
// stored with them (levels, shop items, reward cards). Every change is one commit of the preference
// store, so a crash leaves the record as it was before the change or after it, never half of it.
// The store is the master: every read and every change starts from what it holds.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Preferences.h"
#include "progress/Experience.h"
#include "rules/GameTypes.h"

class CloudRecord;

// The statistics as stored.
struct Statistics {
    int played = 0;     // matches started
    int won = 0;
    int lost = 0;
    int abandoned = 0;  // started and never finished (the app ended during the match)
    int streaks = 0;    // wins in a row since the last loss
    int bestStreak = 0;
    int winnings = 0;   // coins won by online wins and first level clears
    int losses = 0;     // coins paid as online entry fees
};

// One change of the record. Amounts are whole coins from 0 to ProgressService::MAX_COINS.
struct ProgressChange {
    enum class Result { NONE, WON, LOST };

    std::string what;        // for the debug line of a refusal
    std::int64_t gain = 0;   // paid in
    std::int64_t spend = 0;  // paid out; the whole change is refused when the balance is short
    int played = 0;     // matches started (0 or 1)
    Result result = Result::NONE;
    int winnings = 0;
    int losses = 0;
    // Other keys written in the same commit: level progress, unlocked items, card times.
    std::vector<std::pair<std::string, engine::PrefValue>> writes;
};

// The outcome of one match or level as the record counts it.
struct MatchResult {
    TURN winner = TURN::NONE;  // PLAYER_1: a win for the player; PLAYER_2: a loss; NONE: neither
    std::int64_t coinsWon = 0;
    int winnings = 0;
    // A level cleared, with the stars of the clear: more experience.
    bool levelCleared = false;
    int stars = 0;
    bool left = false;  // the player walked out before the end: no experience
    // Against the computer: its rating. A decided match moves the player's rating in this commit.
    std::optional<int> opponentRating;
    std::vector<std::pair<std::string, engine::PrefValue>> writes;
};

// What became of a change: stored, refused by the record's rules (a bad amount, too few coins),
// or refused by the disk. Only a stored change has happened; the others changed nothing.
struct CommitResult {
    enum class Outcome { DONE, REFUSED, NOT_SAVED };
    Outcome outcome = Outcome::DONE;
    explicit operator bool() const { return outcome == Outcome::DONE; }
    bool notSaved() const { return outcome == Outcome::NOT_SAVED; }
};

class ProgressService {
public:
    static inline const std::string KEY_COINS = "PlayerCoin";
    // A match is open from its start to its result; one found open at start-up was abandoned.
    static inline const std::string KEY_MATCH_OPEN = "matchOpen";
    static inline const std::string KEY_ABANDONED = "ab";
    // The player's level, under the record's own field names.
    static inline const std::string KEY_PLAYER_LEVEL = "playerLevel";
    static inline const std::string KEY_PLAYER_EXP = "playerCurrentExp";
    static inline const std::string KEY_TARGET_EXP = "targetExp";

    // The balance never goes beyond this, and no single amount is larger: far above anything the
    // game pays, and exact in every form the balance takes (the dump's JSON numbers included).
    static constexpr std::int64_t MAX_COINS = 1'000'000'000'000;

    static ProgressService& instance();

    // The balance as a whole number of coins. A balance stored by earlier versions as a float is
    // read as the whole coins it held; one that is no amount (NaN, infinite, negative, beyond
    // MAX_COINS) reads as the starting balance.
    std::int64_t coins() const;
    // The coins a stored balance holds; nullopt when it holds no amount.
    static std::optional<std::int64_t> coinsOf(const engine::PrefValue& stored);
    Statistics statistics() const;
    // The player's level and experience; a record from before levels grew reads its stored
    // "PlayerData" figures, a fresh one level 1.
    PlayerLevel playerLevel() const;
    // The last match result that was stored took the player up a level (the results say so).
    bool lastResultLevelledUp() const { return lastResultLevelledUp_; }
    // The player's rating against the computer.
    int rating() const;

    // Commits the change, or refuses it whole: REFUSED for a bad amount (with a debug line) or a
    // spend larger than the balance (silently, as a shop that checked the price expects);
    // NOT_SAVED when the disk refused it. Every change is computed from what is stored.
    CommitResult commit(const ProgressChange& change);

    // True from a write the disk refused until one is stored again, and all along when the record
    // could only be opened for reading: the game keeps a notice up meanwhile.
    bool savingFails() const;
    // "Could not save: the disk is full", or the like; empty while saving works.
    std::string notSavedText() const;

    // A match scene starts: played + 1 and the match is open.
    CommitResult matchStarted();
    // Counts the open match's result once, its experience and any level up included; a second
    // result for the same match is ignored (REFUSED). When the disk refused the start, the result
    // counts the start with it, so a match played while saving failed is never dropped without a
    // word: it is stored whole, or the result says NOT_SAVED.
    CommitResult matchEnded(const MatchResult& result);
    bool isMatchOpen() const;
    // Counts a match left open by an earlier run as abandoned. Run once when the app starts.
    void closeAbandonedMatch();

    // Restores figures read from the cloud: each value above 0 replaces the stored one; never
    // written back to the cloud.
    bool restore(const Statistics& fromCloud);
    // The cloud balance replaces the device's outright.
    bool overrideCoins(std::int64_t coins);
    // The account's rating read from the cloud replaces the device's; one outside the rating's
    // bounds is refused. Never written back.
    bool restoreRating(int rating);

    void setCloudRecord(CloudRecord* cloud) { cloud_ = cloud; }
    CloudRecord* cloudRecord() const { return cloud_; }

private:
    ProgressService() = default;
    void mirror(const Statistics& before, const Statistics& after, std::int64_t coinsBefore, std::int64_t coinsAfter);

    CloudRecord* cloud_ = nullptr;
    bool startNotSaved_ = false;  // the running match's start never reached the disk
    bool lastResultLevelledUp_ = false;
};
