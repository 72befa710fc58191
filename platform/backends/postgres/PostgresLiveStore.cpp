/*
 * Keeps the queue, the matches, their events and their money for live play in PostgreSQL, over the
 * record store's connection pool. Enqueueing either leaves an account waiting or pairs it, and a
 * pairing creates the match, empties both queue places, takes both fees and writes the first event
 * in one transaction. Saves then move the match on by version, and the last one frees the players
 * and can pay the prize. Pairings and saves are announced through pg_notify, which a listener
 * thread turns into wake calls. Database work runs as callbacks of withConnection, which may run a
 * callback a second time on a fresh connection.
 */
#include "platform/backends/postgres/PostgresLiveStore.h"

#include <sys/select.h>

#include <chrono>

#include "platform/backends/postgres/PostgresConnection.h"
#include "platform/record/RecordSchema.h"

namespace live {

using record::PostgresRecordStore;
using Connection = PostgresRecordStore::Connection;
using Result = record::PgResult;
using Outcome = std::optional<StoreStatus>;

namespace {

// listenLoop spells this name out in its LISTEN statement, so the two must change together.
constexpr const char* kChannel = "tivolan_live";
// Every process must use the same number here, or two of them starting together could lay out the
// tables at once.
constexpr long long kLayoutLock = 0x546976446976654cLL;

// `due_at` is the earliest of the turn's deadline and each player's last sighting plus the away
// time, so one index finds the matches that need attention. The key of live_players allows an
// account one live match; the ledger's key allows one fee and one prize per account and match. The
// last index must stay last, because open() takes it as the sign that everything is there. For the
// same reason, a column added here does not reach a database that is already laid out.
constexpr const char* kLayout =
    "CREATE TABLE IF NOT EXISTS live_queue("
    " uid text PRIMARY KEY REFERENCES accounts(uid) ON DELETE CASCADE,"
    " room integer NOT NULL CHECK(room BETWEEN 0 AND 3),"
    " variant integer NOT NULL CHECK(variant BETWEEN 0 AND 1),"
    " enqueued_at bigint NOT NULL,"
    " expires_at bigint NOT NULL);"
    "CREATE INDEX IF NOT EXISTS live_queue_by_room ON live_queue(room, variant, enqueued_at);"
    "CREATE TABLE IF NOT EXISTS live_matches("
    " id text PRIMARY KEY,"
    " room integer NOT NULL,"
    " p1 text NOT NULL REFERENCES accounts(uid),"
    " p2 text NOT NULL REFERENCES accounts(uid),"
    " version bigint NOT NULL,"
    " snapshot text NOT NULL,"
    " over boolean NOT NULL DEFAULT false,"
    " turn_due bigint NOT NULL,"
    " seen1 bigint NOT NULL,"
    " seen2 bigint NOT NULL,"
    " due_at bigint NOT NULL,"
    " created_at bigint NOT NULL,"
    " ended_at bigint);"
    "CREATE INDEX IF NOT EXISTS live_matches_due ON live_matches(due_at) WHERE NOT over;"
    "CREATE TABLE IF NOT EXISTS live_players("
    " uid text PRIMARY KEY REFERENCES accounts(uid),"
    " match_id text NOT NULL REFERENCES live_matches(id));"
    "CREATE TABLE IF NOT EXISTS live_events("
    " match_id text NOT NULL REFERENCES live_matches(id),"
    " seq integer NOT NULL CHECK(seq >= 1),"
    " body text NOT NULL,"
    " PRIMARY KEY(match_id, seq));"
    "CREATE TABLE IF NOT EXISTS live_ledger("
    " match_id text NOT NULL REFERENCES live_matches(id),"
    " uid text NOT NULL REFERENCES accounts(uid),"
    " kind text NOT NULL CHECK(kind IN ('fee', 'prize')),"
    " amount bigint NOT NULL CHECK(amount >= 0),"
    " at bigint NOT NULL,"
    " PRIMARY KEY(match_id, uid, kind));"
    "CREATE INDEX IF NOT EXISTS live_ledger_by_time ON live_ledger(kind, at);";

std::string num(std::int64_t v) { return std::to_string(v); }

// A transaction on one connection: rolled back unless committed.
class Transaction {
public:
    explicit Transaction(Connection& c) : c_(c) { begun_ = Result(PQexec(c.pg, "BEGIN")).ok(); }
    // Leaving a callback early, on any failure, undoes its work here before the connection goes
    // back to the pool.
    ~Transaction() {
        if (begun_ && !done_) Result(PQexec(c_.pg, "ROLLBACK"));
    }
    bool begun() const { return begun_; }
    bool commit() {
        // Set before the COMMIT goes out, since no ROLLBACK is due after it even when it fails.
        // PostgreSQL answers a COMMIT after a failed statement with a rollback that still counts
        // as a successful command, so callers must leave at the first failure and not rely on this
        // result to report it.
        done_ = true;
        return Result(PQexec(c_.pg, "COMMIT")).ok();
    }

private:
    Connection& c_;
    bool begun_ = false;
    bool done_ = false;
};

// Nothing when the connection broke (the pool tries again), else Unavailable.
Outcome failed(const Connection& c) {
    // An SQL error, such as a refused key, leaves the connection good, so it is not retried; only
    // a lost connection is.
    if (c.broken()) return std::nullopt;
    return StoreStatus::Unavailable;
}

// Adds `delta` to one value of the record, or creates the value as `delta` when there is none. The
// sum is made in bigint and held to the 32-bit range, so 2147483647 plus 10 stays 2147483647 and
// does not fail the statement.
bool addToRecord(Connection& c, const std::string& uid, const char* group, const char* key, std::int64_t delta) {
    return c.exec("INSERT INTO record(uid, grp, key, value)"
                  " VALUES($1, $2, $3, GREATEST(-2147483648, LEAST(2147483647, $4::bigint)))"
                  " ON CONFLICT (uid, grp, key) DO UPDATE SET"
                  " value = GREATEST(-2147483648, LEAST(2147483647, record.value::bigint + $4::bigint))",
                  {uid, group, key, num(delta)})
        .ok();
}

// A plain insert on purpose: a second fee or prize for the same account and match breaks the key,
// returns false and so undoes the caller's whole transaction.
bool ledger(Connection& c, const std::string& match, const std::string& uid, const char* kind, std::int64_t amount,
            std::int64_t at) {
    return c.exec("INSERT INTO live_ledger(match_id, uid, kind, amount, at) VALUES($1, $2, $3, $4, $5)",
                  {match, uid, kind, num(amount), num(at)})
        .ok();
}

// Needs the caller's transaction, because a failure half way leaves earlier steps to be rolled
// back. A fee of 100 writes 100 to the ledger, takes 100 from b/C, the balance coinsOf reads, and
// adds 100 to b/l and 1 to g/P.
bool payFee(Connection& c, const std::string& match, const std::string& uid, int fee, std::int64_t now) {
    return ledger(c, match, uid, "fee", fee, now) && addToRecord(c, uid, "b", "C", -std::int64_t(fee)) &&
           addToRecord(c, uid, "b", "l", fee) && addToRecord(c, uid, "g", "P", 1);
}

// Also needs the caller's transaction. The winner's g/s must be raised before it is copied to g/b,
// which keeps the highest value g/s has reached: with both at 4, a win makes both 5. The loser's
// g/s goes back to 0 while its g/b stays.
bool settle(Connection& c, const std::string& match, const Settlement& s, std::int64_t now) {
    return ledger(c, match, s.winner, "prize", s.prize, now) && addToRecord(c, s.winner, "b", "C", s.prize) &&
           addToRecord(c, s.winner, "b", "w", s.prize) && addToRecord(c, s.winner, "g", "W", 1) &&
           addToRecord(c, s.winner, "g", "s", 1) &&
           c.exec("INSERT INTO record(uid, grp, key, value)"
                  " SELECT $1, 'g', 'b', value FROM record WHERE uid = $1 AND grp = 'g' AND key = 's'"
                  " ON CONFLICT (uid, grp, key) DO UPDATE SET value = GREATEST(record.value, EXCLUDED.value)",
                  {s.winner})
               .ok() &&
           addToRecord(c, s.loser, "g", "L", 1) &&
           c.exec("INSERT INTO record(uid, grp, key, value) VALUES($1, 'g', 's', 0)"
                  " ON CONFLICT (uid, grp, key) DO UPDATE SET value = 0",
                  {s.loser})
               .ok();
}

// An account without the row has 0 coins; false means the query failed, never that the balance is
// empty.
bool coinsOf(Connection& c, const std::string& uid, std::int64_t& out) {
    Result r = c.exec("SELECT value FROM record WHERE uid = $1 AND grp = 'b' AND key = 'C'", {uid});
    if (!r.ok()) return false;
    out = r.rows() ? std::stoll(r.text(0, 0)) : 0;
    return true;
}

// PostgreSQL delivers a notification only when its transaction commits, so a woken listener finds
// the new state and a rollback announces nothing. The key is "u:" and the uid for a pairing, or
// the match's id for a save.
bool notify(Connection& c, const std::string& key) {
    return c.exec("SELECT pg_notify($1, $2)", {kChannel, key}).ok();
}

}  // namespace

std::unique_ptr<PostgresLiveStore> PostgresLiveStore::open(PostgresRecordStore& record, std::string& error) {
    StoreStatus s = record.withConnection([&](Connection& c) -> Outcome {
        // The last thing the layout makes: when it is there, so is the rest, and no lock is taken.
        if (record::queryValue(c.pg, "SELECT to_regclass('live_ledger_by_time')::text")) return StoreStatus::Ok;
        if (record::layOutTables(c.pg, kLayoutLock, kLayout, record.notice(), error)) return StoreStatus::Ok;
        return failed(c);
    });
    if (s != StoreStatus::Ok) {
        // When no connection could be made, withConnection keeps the reason to itself, so `error`
        // is still empty here.
        if (error.empty()) error = "cannot lay out the live matches' tables";
        return nullptr;
    }
    return std::unique_ptr<PostgresLiveStore>(new PostgresLiveStore(record));
}

PostgresLiveStore::~PostgresLiveStore() {
    // Must come before the join, or the loop would never end. The loop notices within about 200
    // ms, or once a connection attempt under way returns.
    stopping_ = true;
    if (listener_.joinable()) listener_.join();
}

// Pairs the asker with the account that has waited longest for the same room and variant and can
// still pay, or puts the asker in the queue. An account already in a match is told that match
// again and pays nothing more.
StoreStatus PostgresLiveStore::enqueue(const QueueAsk& ask, const MakeMatch& make, QueueAnswer& out) {
    return record_.withConnection([&](Connection& c) -> Outcome {
        // A second run after a broken connection must not see what the first one left.
        out = {};
        Transaction t(c);
        if (!t.begun()) return failed(c);
        Result playing = c.exec("SELECT match_id FROM live_players WHERE uid = $1", {ask.uid});
        if (!playing.ok()) return failed(c);
        if (playing.rows()) {
            out.state = QueueAnswer::State::Matched;
            out.matchId = playing.text(0, 0);
            return t.commit() ? Outcome(StoreStatus::Ok) : failed(c);
        }
        std::int64_t coins = 0;
        if (!coinsOf(c, ask.uid, coins)) return failed(c);
        if (coins < ask.fee) {
            // An asker who can't pay also loses any place it had, so nobody is paired with it.
            if (!c.exec("DELETE FROM live_queue WHERE uid = $1", {ask.uid}).ok()) return failed(c);
            out.state = QueueAnswer::State::Short;
            return t.commit() ? Outcome(StoreStatus::Ok) : failed(c);
        }
        // Entries another process holds right now are passed over, never waited for.
        Result found = c.exec("SELECT uid FROM live_queue WHERE room = $1 AND variant = $2 AND uid <> $3 AND expires_at > $4"
                              " ORDER BY enqueued_at, uid LIMIT 8 FOR UPDATE SKIP LOCKED",
                              {num(ask.room), num(ask.variant), ask.uid, num(ask.now)});
        if (!found.ok()) return failed(c);
        std::string partner;
        for (int i = 0; i < found.rows() && partner.empty(); ++i) {
            std::string other = found.text(i, 0);
            std::int64_t theirs = 0;
            if (!coinsOf(c, other, theirs)) return failed(c);
            // Coins may have been spent since this account queued, so the balance is checked again
            // before its fee is taken.
            if (theirs >= ask.fee) {
                partner = other;
            } else if (!c.exec("DELETE FROM live_queue WHERE uid = $1", {other}).ok()) {
                return failed(c);
            }
        }
        if (partner.empty()) {
            // Asking again keeps the place in the queue if room and variant are the same and the
            // old entry hasn't expired. An entry queued at 1000 and expiring at 5000 keeps 1000
            // when renewed at 3000, but gets 6000 when renewed at 6000. The expiry moves each
            // time.
            Result r = c.exec("INSERT INTO live_queue(uid, room, variant, enqueued_at, expires_at) VALUES($1, $2, $3, $4, $5)"
                              " ON CONFLICT (uid) DO UPDATE SET expires_at = EXCLUDED.expires_at,"
                              " enqueued_at = CASE WHEN live_queue.room = EXCLUDED.room AND live_queue.variant = EXCLUDED.variant"
                              "   AND live_queue.expires_at > EXCLUDED.enqueued_at THEN live_queue.enqueued_at"
                              "   ELSE EXCLUDED.enqueued_at END,"
                              " room = EXCLUDED.room, variant = EXCLUDED.variant",
                              {ask.uid, num(ask.room), num(ask.variant), num(ask.now), num(ask.expiresAt)});
            if (!r.ok() || !t.commit()) return failed(c);
            out.state = QueueAnswer::State::Waiting;
            out.room = ask.room;
            out.variant = ask.variant;
            out.expiresAt = ask.expiresAt;
            return StoreStatus::Ok;
        }
        Result accounts = c.exec("SELECT uid, display_name, photo_url FROM accounts WHERE uid = $1 OR uid = $2", {partner, ask.uid});
        if (!accounts.ok() || accounts.rows() != 2) return failed(c);
        record::Account waiting, arriving;
        for (int i = 0; i < 2; ++i) {
            // The rows come in no promised order, so the uid tells the two accounts apart.
            record::Account& a = accounts.text(i, 0) == partner ? waiting : arriving;
            a.uid = accounts.text(i, 0);
            a.displayName = accounts.text(i, 1);
            a.photoUrl = accounts.text(i, 2);
        }
        // Called inside the transaction, and again if the connection breaks, so `make` must allow
        // for a pairing that is never stored.
        Pairing p = make(waiting, arriving);
        // The one who waited becomes p1, and both count as seen now. With a turn due at 40000, now
        // 10000 and 20000 ms allowed away, due_at is 30000.
        Result made = c.exec("INSERT INTO live_matches(id, room, p1, p2, version, snapshot, turn_due, seen1, seen2, due_at, created_at)"
                             " VALUES($1, $2, $3, $4, 1, $5, $6, $7, $7, LEAST($6::bigint, $7::bigint + $8::bigint), $7)",
                             {p.id, num(ask.room), partner, ask.uid, p.snapshot, num(p.turnDue), num(ask.now), num(ask.awayMs)});
        if (!made.ok()) return failed(c);
        for (const std::string& uid : {partner, ask.uid}) {
            // The key refuses a second live match of one account: the whole pairing is undone.
            if (!c.exec("INSERT INTO live_players(uid, match_id) VALUES($1, $2)", {uid, p.id}).ok() ||
                !c.exec("DELETE FROM live_queue WHERE uid = $1", {uid}).ok() || !payFee(c, p.id, uid, ask.fee, ask.now))
                return failed(c);
        }
        // The start event takes seq 1, so the events of later saves must number from 2.
        if (!c.exec("INSERT INTO live_events(match_id, seq, body) VALUES($1, 1, $2)", {p.id, p.startEvent}).ok() ||
            !notify(c, "u:" + partner) || !notify(c, "u:" + ask.uid) || !t.commit())
            return failed(c);
        out.state = QueueAnswer::State::Matched;
        out.matchId = p.id;
        return StoreStatus::Ok;
    });
}

// Ok as well when there was no entry; a match already made is not touched.
StoreStatus PostgresLiveStore::leaveQueue(const std::string& uid) {
    return record_.withConnection([&](Connection& c) -> Outcome {
        if (!c.exec("DELETE FROM live_queue WHERE uid = $1", {uid}).ok()) return failed(c);
        return StoreStatus::Ok;
    });
}

// A match comes before a queue entry. An expired entry counts as none, and `out` then keeps its
// default state.
StoreStatus PostgresLiveStore::queueState(const std::string& uid, std::int64_t now, QueueAnswer& out) {
    return record_.withConnection([&](Connection& c) -> Outcome {
        out = {};
        Result playing = c.exec("SELECT match_id FROM live_players WHERE uid = $1", {uid});
        if (!playing.ok()) return failed(c);
        if (playing.rows()) {
            out.state = QueueAnswer::State::Matched;
            out.matchId = playing.text(0, 0);
            return StoreStatus::Ok;
        }
        Result r = c.exec("SELECT room, variant, expires_at FROM live_queue WHERE uid = $1 AND expires_at > $2", {uid, num(now)});
        if (!r.ok()) return failed(c);
        if (r.rows()) {
            out.state = QueueAnswer::State::Waiting;
            out.room = std::stoi(r.text(0, 0));
            out.variant = std::stoi(r.text(0, 1));
            out.expiresAt = std::stoll(r.text(0, 2));
        }
        return StoreStatus::Ok;
    });
}

StoreStatus PostgresLiveStore::loadMatch(const std::string& id, MatchRecord& out) {
    return record_.withConnection([&](Connection& c) -> Outcome {
        Result r = c.exec("SELECT version, snapshot, over, p1, p2, seen1, seen2 FROM live_matches WHERE id = $1", {id});
        if (!r.ok()) return failed(c);
        if (!r.rows()) return StoreStatus::Missing;
        out.id = id;
        // The number a later saveMatch must bring as `expectVersion`.
        out.version = std::stoll(r.text(0, 0));
        out.snapshot = r.text(0, 1);
        // PostgreSQL writes a boolean as "t" or "f" in text results.
        out.over = r.text(0, 2) == "t";
        out.p1 = r.text(0, 3);
        out.p2 = r.text(0, 4);
        out.seen1 = std::stoll(r.text(0, 5));
        out.seen2 = std::stoll(r.text(0, 6));
        return StoreStatus::Ok;
    });
}

// Takes the change only if the stored version is still the expected one and the match isn't over.
// Of two saves made from version 7, the first makes it 8 and the second gets Conflict, so the
// caller has to load the match again. State, events, freed players and prize are stored together
// or not at all.
Saved PostgresLiveStore::saveMatch(const MatchChange& m, std::int64_t awayMs) {
    // Carries the outcome out of the callback, as withConnection's own status is ignored here; it
    // stays Unavailable when no connection could be had.
    Saved saved = Saved::Unavailable;
    record_.withConnection([&](Connection& c) -> Outcome {
        saved = Saved::Unavailable;
        Transaction t(c);
        if (!t.begun()) return failed(c);
        Result r = c.exec("UPDATE live_matches SET version = version + 1, snapshot = $3, over = $4, turn_due = $5,"
                          " due_at = LEAST($5::bigint, seen1 + $6::bigint, seen2 + $6::bigint),"
                          " ended_at = CASE WHEN $4::boolean THEN $7::bigint ELSE NULL END"
                          " WHERE id = $1 AND version = $2 AND NOT over",
                          {m.id, num(m.expectVersion), m.snapshot, m.over ? "true" : "false", num(m.turnDue), num(awayMs),
                           num(m.now)});
        if (!r.ok()) return failed(c);
        // No row matched: another save came first, the match is over, or the id is unknown. Ok
        // only tells the pool that the connection is good and nothing needs retrying.
        if (r.affected() == "0") {
            saved = Saved::Conflict;
            return StoreStatus::Ok;
        }
        for (const EventRecord& e : m.events)
            if (!c.exec("INSERT INTO live_events(match_id, seq, body) VALUES($1, $2, $3)", {m.id, num(e.seq), e.body}).ok())
                return failed(c);
        // Without this both accounts would stay tied to the finished match and could not queue for
        // another.
        if (m.over && !c.exec("DELETE FROM live_players WHERE match_id = $1", {m.id}).ok()) return failed(c);
        if (m.settle && !settle(c, m.id, *m.settle, m.now)) return failed(c);
        if (!notify(c, m.id) || !t.commit()) return failed(c);
        saved = Saved::Ok;
        return StoreStatus::Ok;
    });
    return saved;
}

// Any `player` other than 1 is taken as the second. GREATEST keeps a late call from moving a
// sighting back, and is repeated in due_at because SET expressions read the old row. With turn_due
// 90000, seen2 20000 and 25000 ms allowed away, moving seen1 from 10000 to 30000 moves due_at from
// 35000 to 45000. The version stays, so a sighting never makes a save conflict.
StoreStatus PostgresLiveStore::touch(const std::string& id, int player, std::int64_t now, std::int64_t awayMs) {
    const char* sql = player == 1
                          ? "UPDATE live_matches SET seen1 = GREATEST(seen1, $2::bigint),"
                            " due_at = LEAST(turn_due, GREATEST(seen1, $2::bigint) + $3::bigint, seen2 + $3::bigint)"
                            " WHERE id = $1 AND NOT over"
                          : "UPDATE live_matches SET seen2 = GREATEST(seen2, $2::bigint),"
                            " due_at = LEAST(turn_due, seen1 + $3::bigint, GREATEST(seen2, $2::bigint) + $3::bigint)"
                            " WHERE id = $1 AND NOT over";
    return record_.withConnection([&](Connection& c) -> Outcome {
        if (!c.exec(sql, {id, num(now), num(awayMs)}).ok()) return failed(c);
        return StoreStatus::Ok;
    });
}

// Starts the away time of both players afresh in each unfinished match. turn_due is left alone, so
// an overdue turn is still due.
StoreStatus PostgresLiveStore::touchAll(std::int64_t now, std::int64_t awayMs) {
    return record_.withConnection([&](Connection& c) -> Outcome {
        if (!c.exec("UPDATE live_matches SET seen1 = GREATEST(seen1, $1::bigint), seen2 = GREATEST(seen2, $1::bigint),"
                    " due_at = LEAST(turn_due, GREATEST(seen1, $1::bigint) + $2::bigint, GREATEST(seen2, $1::bigint) + $2::bigint)"
                    " WHERE NOT over",
                    {num(now), num(awayMs)})
                 .ok())
            return failed(c);
        return StoreStatus::Ok;
    });
}

// `afterSeq` itself is left out, so 0 reads from the start and the last seq received asks for the
// next page.
StoreStatus PostgresLiveStore::events(const std::string& id, int afterSeq, int limit, std::vector<EventRecord>& out) {
    return record_.withConnection([&](Connection& c) -> Outcome {
        out.clear();
        Result r = c.exec("SELECT seq, body FROM live_events WHERE match_id = $1 AND seq > $2 ORDER BY seq LIMIT $3",
                          {id, num(afterSeq), num(limit)});
        if (!r.ok()) return failed(c);
        for (int i = 0; i < r.rows(); ++i) out.push_back({std::stoi(r.text(i, 0)), r.text(i, 1)});
        return StoreStatus::Ok;
    });
}

// The longest overdue come first. Nothing is reserved, so two processes may get the same match;
// the version check in saveMatch then lets only one of them change it.
StoreStatus PostgresLiveStore::dueMatches(std::int64_t now, int limit, std::vector<std::string>& out) {
    return record_.withConnection([&](Connection& c) -> Outcome {
        out.clear();
        Result r = c.exec("SELECT id FROM live_matches WHERE NOT over AND due_at <= $1 ORDER BY due_at LIMIT $2",
                          {num(now), num(limit)});
        if (!r.ok()) return failed(c);
        for (int i = 0; i < r.rows(); ++i) out.push_back(r.text(i, 0));
        return StoreStatus::Ok;
    });
}

StoreStatus PostgresLiveStore::roomCounts(std::int64_t now, std::array<int, 4>& out) {
    return record_.withConnection([&](Connection& c) -> Outcome {
        out = {};
        // A match counts for its two players: 3 waiting and 2 matches make 7. A room can come back
        // in two rows, one from each half, which is why the counts are added up.
        Result r = c.exec("SELECT room, count(*) FROM live_queue WHERE expires_at > $1 GROUP BY room"
                          " UNION ALL SELECT room, 2 * count(*) FROM live_matches WHERE NOT over GROUP BY room",
                          {num(now)});
        if (!r.ok()) return failed(c);
        for (int i = 0; i < r.rows(); ++i) {
            int room = std::stoi(r.text(i, 0));
            // live_matches, unlike live_queue, puts no range on its room, so the index is checked
            // before use.
            if (room >= 0 && room < 4) out[std::size_t(room)] += std::stoi(r.text(i, 1));
        }
        return StoreStatus::Ok;
    });
}

// `from` is included and `to` is not, so neighbouring periods count each prize once. The order is
// wins, then money, then uid, and leaderRow must rank by the same one.
StoreStatus PostgresLiveStore::leaderboard(std::int64_t from, std::int64_t to, int limit, std::vector<LeaderRow>& out) {
    return record_.withConnection([&](Connection& c) -> Outcome {
        out.clear();
        Result r = c.exec("SELECT l.uid, a.display_name, count(*) AS wins, sum(l.amount) AS money FROM live_ledger l"
                          " JOIN accounts a ON a.uid = l.uid WHERE l.kind = 'prize' AND l.at >= $1 AND l.at < $2"
                          " GROUP BY l.uid, a.display_name ORDER BY wins DESC, money DESC, l.uid LIMIT $3",
                          {num(from), num(to), num(limit)});
        if (!r.ok()) return failed(c);
        for (int i = 0; i < r.rows(); ++i)
            out.push_back({r.text(i, 0), r.text(i, 1), std::stoi(r.text(i, 2)), std::stoll(r.text(i, 3))});
        return StoreStatus::Ok;
    });
}

// The rank is one more than the number of accounts ahead. With 5 wins and 300 won, an account
// behind one with 6 wins and one with 5 wins and 400 is third. Without a prize in the period the
// answer is Missing, and `out` and `rank` are left as they were.
StoreStatus PostgresLiveStore::leaderRow(const std::string& uid, std::int64_t from, std::int64_t to, LeaderRow& out,
                                         int& rank) {
    return record_.withConnection([&](Connection& c) -> Outcome {
        Result r = c.exec("WITH t AS (SELECT uid, count(*) AS wins, sum(amount) AS money FROM live_ledger"
                          " WHERE kind = 'prize' AND at >= $2 AND at < $3 GROUP BY uid)"
                          " SELECT me.wins, me.money, (SELECT count(*) FROM t o WHERE o.wins > me.wins OR"
                          " (o.wins = me.wins AND (o.money > me.money OR (o.money = me.money AND o.uid < me.uid))))"
                          " FROM t me WHERE me.uid = $1",
                          {uid, num(from), num(to)});
        if (!r.ok()) return failed(c);
        if (!r.rows()) return StoreStatus::Missing;
        out.uid = uid;
        out.wins = std::stoi(r.text(0, 0));
        out.winnings = std::stoll(r.text(0, 1));
        rank = std::stoi(r.text(0, 2)) + 1;
        return StoreStatus::Ok;
    });
}

void PostgresLiveStore::listen(std::function<void(const std::string& key)> wake) {
    // A second call changes nothing: the first `wake` stays in use. It is called on the listener's
    // thread, not the caller's.
    if (listener_.joinable()) return;
    listener_ = std::thread([this, wake = std::move(wake)] { listenLoop(wake); });
}

void PostgresLiveStore::listenLoop(std::function<void(const std::string&)> wake) {
    while (!stopping_) {
        // A connection outside the pool, since LISTEN holds for one session and this loop keeps
        // that session for as long as it works.
        PGconn* pg = PQconnectdb(record_.conninfo().c_str());
        bool ok = pg && PQstatus(pg) == CONNECTION_OK && Result(PQexec(pg, "LISTEN tivolan_live")).ok();
        // Whatever was announced while nobody listened: every poll looks at the store again.
        if (ok) wake("*");
        while (ok && !stopping_) {
            int fd = PQsocket(pg);
            fd_set set;
            FD_ZERO(&set);
            FD_SET(fd, &set);
            timeval wait{0, 200000};  // looks at `stopping_` five times a second
            // A timeout gives 0 and goes on; only an error leaves the loop, to connect afresh.
            if (select(fd + 1, &set, nullptr, nullptr, &wait) < 0) break;
            if (!PQconsumeInput(pg)) break;
            // One read can bring several notifications, so all are taken before waiting again. The
            // key is copied first because PQfreemem releases the text with the notification.
            while (PGnotify* n = PQnotifies(pg)) {
                std::string key = n->extra ? n->extra : "";
                PQfreemem(n);
                if (!key.empty()) wake(key);
            }
        }
        PQfinish(pg);
        // A lost listener is made again; meanwhile the long-polls answer at their own deadlines.
        for (int i = 0; i < 5 && !stopping_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

}  // namespace live
