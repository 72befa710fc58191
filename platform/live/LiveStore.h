#pragma once
// Where live matches are kept, beside the record and in the same database, so that a fee, a prize
// and the match they belong to change together in one transaction: the queue of each room and
// variant, the matches with their snapshots, their event logs, and the ledger of fees and prizes
// (one row per match, account and kind, so the database itself refuses a second payment).
// SQLite on one machine; PostgreSQL when several service processes share one database.
// Every method may be called from any thread.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/record/RecordStore.h"
#include "platform/record/RecordTypes.h"

namespace live {

using record::StoreStatus;

struct QueueAsk {
    std::string uid;
    int room = 0;
    int variant = 0;
    std::int64_t now = 0;
    std::int64_t expiresAt = 0;  // the entry lapses then unless asked again
    int fee = 0;                 // what each player pays when a match is made
    std::int64_t awayMs = 60000;  // a player unheard of this long loses a match
};

// What pairing two accounts makes: the match's identifier, its first snapshot and first event,
// and when the service must look at it by itself. Made inside the store's transaction; the
// accounts are the one who waited and the one who arrived.
struct Pairing {
    std::string id;
    std::string snapshot;
    std::string startEvent;  // the event of seq 1
    std::int64_t turnDue = 0;
};
using MakeMatch = std::function<Pairing(const record::Account& waiting, const record::Account& arriving)>;

struct QueueAnswer {
    enum class State { None, Waiting, Matched, Short } state = State::None;
    int room = 0;
    int variant = 0;
    std::int64_t expiresAt = 0;
    std::string matchId;  // Matched: the account's live match
};

struct MatchRecord {
    std::string id;
    std::int64_t version = 0;
    std::string snapshot;
    bool over = false;
    std::string p1, p2;
    std::int64_t seen1 = 0, seen2 = 0;  // when each player was last heard from
};

struct EventRecord {
    int seq = 0;
    std::string body;
};

// The money of a match's end, paid in the same transaction as its last snapshot.
struct Settlement {
    std::string winner;
    std::string loser;
    int prize = 0;
};

struct MatchChange {
    std::string id;
    std::int64_t now = 0;
    std::int64_t expectVersion = 0;  // refused (Conflict) when the match has moved on since
    std::string snapshot;
    std::int64_t turnDue = 0;  // when the turn's clock runs out, latency allowed for
    bool over = false;
    std::vector<EventRecord> events;  // appended, in order
    std::optional<Settlement> settle;
};

struct LeaderRow {
    std::string uid;
    std::string name;
    int wins = 0;
    std::int64_t winnings = 0;
};

enum class Saved { Ok, Conflict, Missing, Unavailable };

class LiveStore {
public:
    virtual ~LiveStore() = default;

    // Joins or renews the account's entry in a queue and pairs it with the longest waiting other
    // entry of the same room and variant whose record can pay the fee: both fees are paid, the
    // match and its first event are stored and both entries leave the queue, all in one
    // transaction. An account in a live match gets that match (Matched); one whose balance is
    // below the fee gets Short and no entry.
    virtual StoreStatus enqueue(const QueueAsk& ask, const MakeMatch& make, QueueAnswer& out) = 0;
    virtual StoreStatus leaveQueue(const std::string& uid) = 0;
    // The account's live match (Matched), else its entry while it lasts (Waiting), else None.
    virtual StoreStatus queueState(const std::string& uid, std::int64_t now, QueueAnswer& out) = 0;

    virtual StoreStatus loadMatch(const std::string& id, MatchRecord& out) = 0;
    // Stores the next snapshot and its events if the match is still at `expectVersion`; pays the
    // settlement with it. `awayMs` makes the moment the service looks again.
    virtual Saved saveMatch(const MatchChange& change, std::int64_t awayMs) = 0;
    // Marks `player` (1 or 2) as heard from at `now`; a later mark is never moved back.
    virtual StoreStatus touch(const std::string& id, int player, std::int64_t now, std::int64_t awayMs) = 0;
    // Every live match's players as heard from now: after a restart nobody is blamed for the
    // service's own absence.
    virtual StoreStatus touchAll(std::int64_t now, std::int64_t awayMs) = 0;
    virtual StoreStatus events(const std::string& id, int afterSeq, int limit, std::vector<EventRecord>& out) = 0;
    // Live matches the service must look at by now (a clock run out, a player away).
    virtual StoreStatus dueMatches(std::int64_t now, int limit, std::vector<std::string>& out) = 0;

    // Players queued or playing in each room.
    virtual StoreStatus roomCounts(std::int64_t now, std::array<int, 4>& out) = 0;
    // Wins and prize money of the matches that ended in [from, to), best first.
    virtual StoreStatus leaderboard(std::int64_t from, std::int64_t to, int limit, std::vector<LeaderRow>& out) = 0;
    virtual StoreStatus leaderRow(const std::string& uid, std::int64_t from, std::int64_t to, LeaderRow& out, int& rank) = 0;

    // Called with a match's identifier (or "u:" and an account's) when another process stored
    // something for it, and with "*" when announcements may have been missed (the listening
    // connection was made again); never for a store that only this process writes.
    virtual void listen(std::function<void(const std::string& key)> wake) { (void)wake; }
};

}  // namespace live
