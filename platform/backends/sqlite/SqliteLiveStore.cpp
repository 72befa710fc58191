/*
 * Keeps the waiting queue, running matches, their events and the money ledger in tables beside the
 * accounts and records of a SqliteRecordStore. Writes run inside one record_.change callback per
 * call and reads inside record_.query; a callback gives up with a status at its first failed
 * statement. A player enters through enqueue, which either leaves a queue entry or pairs two
 * players and charges both. From then on saveMatch advances the match by version number, while
 * touch and touchAll postpone its due time and dueMatches lists those whose time has come. Results
 * reach the players' records through the ledger, which the leaderboards also read.
 */
#include "platform/backends/sqlite/SqliteLiveStore.h"

#include "platform/backends/sqlite/SqliteStatement.h"

namespace live {

using record::SqliteRecordStore;
using record::SqliteStatement;
using Connection = SqliteRecordStore::Connection;

namespace {

// Safe to run on each start, since everything is created only if absent. In live_matches, due_at
// is derived: the earliest of turn_due and each player's last-seen time plus the allowed absence.
// Every statement that changes one of its inputs must recompute it. The partial index on due_at
// leaves out ended matches and serves dueMatches. Queue entries go with a deleted account, but the
// references from matches, players and ledger do not cascade.
constexpr const char* kLayout =
    "CREATE TABLE IF NOT EXISTS live_queue("
    " uid TEXT PRIMARY KEY NOT NULL REFERENCES accounts(uid) ON DELETE CASCADE,"
    " room INTEGER NOT NULL CHECK(room BETWEEN 0 AND 3),"
    " variant INTEGER NOT NULL CHECK(variant BETWEEN 0 AND 1),"
    " enqueued_at INTEGER NOT NULL,"
    " expires_at INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS live_queue_by_room ON live_queue(room, variant, enqueued_at);"
    "CREATE TABLE IF NOT EXISTS live_matches("
    " id TEXT PRIMARY KEY NOT NULL,"
    " room INTEGER NOT NULL,"
    " p1 TEXT NOT NULL REFERENCES accounts(uid),"
    " p2 TEXT NOT NULL REFERENCES accounts(uid),"
    " version INTEGER NOT NULL,"
    " snapshot TEXT NOT NULL,"
    " over INTEGER NOT NULL DEFAULT 0,"
    " turn_due INTEGER NOT NULL,"
    " seen1 INTEGER NOT NULL,"
    " seen2 INTEGER NOT NULL,"
    " due_at INTEGER NOT NULL,"
    " created_at INTEGER NOT NULL,"
    " ended_at INTEGER) WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS live_matches_due ON live_matches(due_at) WHERE over = 0;"
    // An account plays one live match at a time: the key refuses a second.
    "CREATE TABLE IF NOT EXISTS live_players("
    " uid TEXT PRIMARY KEY NOT NULL REFERENCES accounts(uid),"
    " match_id TEXT NOT NULL REFERENCES live_matches(id)) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS live_events("
    " match_id TEXT NOT NULL REFERENCES live_matches(id),"
    " seq INTEGER NOT NULL CHECK(seq >= 1),"
    " body TEXT NOT NULL,"
    " PRIMARY KEY(match_id, seq)) WITHOUT ROWID;"
    // One fee per player and one prize per match, by the key.
    "CREATE TABLE IF NOT EXISTS live_ledger("
    " match_id TEXT NOT NULL REFERENCES live_matches(id),"
    " uid TEXT NOT NULL REFERENCES accounts(uid),"
    " kind TEXT NOT NULL CHECK(kind IN ('fee', 'prize')),"
    " amount INTEGER NOT NULL CHECK(amount >= 0),"
    " at INTEGER NOT NULL,"
    " PRIMARY KEY(match_id, uid, kind)) WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS live_ledger_by_time ON live_ledger(kind, at);";

// For statements where finding a row and finding none are both good outcomes.
bool ok(int rc) { return rc == SQLITE_DONE || rc == SQLITE_ROW || rc == SQLITE_OK; }

// A number of the account's record, 0 when it has none.
bool recordValue(Connection& c, const std::string& uid, const char* group, const char* key, std::int64_t& out) {
    // The return value tells whether the query worked, not whether the number exists: a missing
    // number gives true and 0. On an error out is 0 as well, so callers must check the result
    // before using it.
    SqliteStatement st(c, "SELECT value FROM record WHERE uid = ?1 AND grp = ?2 AND key = ?3");
    st.bind(1, uid).bind(2, std::string(group)).bind(3, std::string(key));
    int rc = st.step();
    out = rc == SQLITE_ROW ? st.integer(0) : 0;
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// Adds `delta` to a number of the record, kept within 32 bits.
bool addToRecord(Connection& c, const std::string& uid, const char* group, const char* key, std::int64_t delta) {
    // The bounds apply to the first insert and to the sum on update: 2147483000 plus 1000 is
    // stored as 2147483647. The lower bound is not zero, so a balance can go negative here;
    // enqueue checks that both players can pay before it charges them.
    SqliteStatement st(c,
                       "INSERT INTO record(uid, grp, key, value) VALUES(?1, ?2, ?3, max(-2147483648, min(2147483647, ?4)))"
                       " ON CONFLICT(uid, grp, key) DO UPDATE SET"
                       " value = max(-2147483648, min(2147483647, value + ?4))");
    st.bind(1, uid).bind(2, std::string(group)).bind(3, std::string(key)).bind(4, delta);
    return st.step() == SQLITE_DONE;
}

// Overwrites the number or creates it. Unlike addToRecord it stores the value as given, without
// bounds.
bool setRecord(Connection& c, const std::string& uid, const char* group, const char* key, std::int64_t value) {
    SqliteStatement st(c,
                       "INSERT INTO record(uid, grp, key, value) VALUES(?1, ?2, ?3, ?4)"
                       " ON CONFLICT(uid, grp, key) DO UPDATE SET value = excluded.value");
    st.bind(1, uid).bind(2, std::string(group)).bind(3, std::string(key)).bind(4, value);
    return st.step() == SQLITE_DONE;
}

// An account without a live match gives true and an empty id; false means the query itself failed.
bool liveMatchOf(Connection& c, const std::string& uid, std::string& id) {
    SqliteStatement st(c, "SELECT match_id FROM live_players WHERE uid = ?1");
    st.bind(1, uid);
    int rc = st.step();
    id = rc == SQLITE_ROW ? st.text(0) : std::string();
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// False covers both an unknown account and a failed query, and leaves the account untouched.
bool accountOf(Connection& c, const std::string& uid, record::Account& a) {
    SqliteStatement st(c, "SELECT display_name, photo_url FROM accounts WHERE uid = ?1");
    st.bind(1, uid);
    if (st.step() != SQLITE_ROW) return false;
    a.uid = uid;
    a.displayName = st.text(0);
    a.photoUrl = st.text(1);
    return true;
}

bool ledger(Connection& c, const std::string& match, const std::string& uid, const char* kind, std::int64_t amount,
            std::int64_t at) {
    // A plain INSERT on purpose: a second fee or prize for the same match and player breaks the
    // primary key and returns false. payFee and settle call this first, so a repeat stops before
    // any number in the record has moved.
    SqliteStatement st(c, "INSERT INTO live_ledger(match_id, uid, kind, amount, at) VALUES(?1, ?2, ?3, ?4, ?5)");
    st.bind(1, match).bind(2, uid).bind(3, std::string(kind)).bind(4, amount).bind(5, at);
    return st.step() == SQLITE_DONE;
}

// The fee of a match that begins: the balance, the fees paid and the matches played.
bool payFee(Connection& c, const std::string& match, const std::string& uid, int fee, std::int64_t now) {
    // The chain stops at the first failure, so a false result can leave earlier steps done within
    // the callback; the caller must then return a status other than Ok. The fee is widened before
    // it is negated. A fee of 50 takes 50 from the balance, adds 50 to the fees paid and 1 to the
    // matches played.
    return ledger(c, match, uid, "fee", fee, now) && addToRecord(c, uid, "b", "C", -std::int64_t(fee)) &&
           addToRecord(c, uid, "b", "l", fee) && addToRecord(c, uid, "g", "P", 1);
}

// Books the result of a match: prize, win and streak for the winner, a loss and a streak of zero
// for the loser, whose best streak stays.
bool settle(Connection& c, const std::string& match, const Settlement& s, std::int64_t now) {
    std::int64_t streak = 0, best = 0;
    // The order matters: the ledger row guards against paying twice, and streak and best must be
    // read before they are written. With streak 4 and best 4 both become 5; with streak 4 and best
    // 9 the streak becomes 5 and the best is left alone.
    if (!ledger(c, match, s.winner, "prize", s.prize, now) || !addToRecord(c, s.winner, "b", "C", s.prize) ||
        !addToRecord(c, s.winner, "b", "w", s.prize) || !addToRecord(c, s.winner, "g", "W", 1) ||
        !recordValue(c, s.winner, "g", "s", streak) || !recordValue(c, s.winner, "g", "b", best) ||
        !setRecord(c, s.winner, "g", "s", streak + 1) || (streak + 1 > best && !setRecord(c, s.winner, "g", "b", streak + 1)))
        return false;
    return addToRecord(c, s.loser, "g", "L", 1) && setRecord(c, s.loser, "g", "s", 0);
}

}  // namespace

std::unique_ptr<SqliteLiveStore> SqliteLiveStore::open(record::SqliteRecordStore& record, std::string& error) {
    // The tables go through the record store's own connection because they refer to its accounts
    // table.
    StoreStatus s = record.change([](Connection& c) {
        return c.exec(kLayout) == SQLITE_OK ? StoreStatus::Ok : StoreStatus::Unavailable;
    });
    if (s != StoreStatus::Ok) {
        error = "cannot lay out the live matches' tables in " + record.describe();
        return nullptr;
    }
    return std::unique_ptr<SqliteLiveStore>(new SqliteLiveStore(record));
}

// Answers with a running match, a refusal for lack of coins, a new match or a place in the queue,
// tried in that order. Asking again is harmless: it finds the match already made, or extends the
// waiting entry.
StoreStatus SqliteLiveStore::enqueue(const QueueAsk& ask, const MakeMatch& make, QueueAnswer& out) {
    return record_.change([&](Connection& c) {
        out = {};
        std::string playing;
        if (!liveMatchOf(c, ask.uid, playing)) return StoreStatus::Unavailable;
        // The partner's call may have made the match while this player waited. Returning it here,
        // before the coins are looked at, means the fee is not charged again and a balance lowered
        // by that fee does not matter.
        if (!playing.empty()) {
            out.state = QueueAnswer::State::Matched;
            out.matchId = playing;
            return StoreStatus::Ok;
        }
        std::int64_t coins = 0;
        if (!recordValue(c, ask.uid, "b", "C", coins)) return StoreStatus::Unavailable;
        if (coins < ask.fee) {
            // An earlier entry must go too, or others would still be offered a player who cannot
            // pay.
            SqliteStatement drop(c, "DELETE FROM live_queue WHERE uid = ?1");
            drop.bind(1, ask.uid);
            if (drop.step() != SQLITE_DONE) return StoreStatus::Unavailable;
            out.state = QueueAnswer::State::Short;
            return StoreStatus::Ok;
        }
        // The longest waiting other entry whose record can still pay.
        std::vector<std::string> candidates;
        {
            // The uids are collected and the statement is closed before the loop below deletes
            // from the same table, since SQLite does not define what a running SELECT sees of such
            // changes. Equal waiting times are ordered by uid. At most eight entries are tried per
            // call.
            SqliteStatement st(c,
                               "SELECT uid FROM live_queue WHERE room = ?1 AND variant = ?2 AND uid <> ?3 AND expires_at > ?4"
                               " ORDER BY enqueued_at, uid LIMIT 8");
            st.bind(1, ask.room).bind(2, ask.variant).bind(3, ask.uid).bind(4, ask.now);
            int rc;
            while ((rc = st.step()) == SQLITE_ROW) candidates.push_back(st.text(0));
            if (rc != SQLITE_DONE) return StoreStatus::Unavailable;
        }
        std::string partner;
        for (const std::string& other : candidates) {
            std::int64_t theirs = 0;
            if (!recordValue(c, other, "b", "C", theirs)) return StoreStatus::Unavailable;
            if (theirs >= ask.fee) {
                partner = other;
                break;
            }
            // Dropping an entry that cannot pay keeps it from taking one of the eight places in
            // the next search.
            SqliteStatement drop(c, "DELETE FROM live_queue WHERE uid = ?1");
            drop.bind(1, other);
            if (drop.step() != SQLITE_DONE) return StoreStatus::Unavailable;
        }
        if (partner.empty()) {
            // A repeated ask keeps its place in line if room and variant are the same and the old
            // entry has not run out; otherwise the wait starts anew. An entry queued at 1000 and
            // expiring at 31000 keeps 1000 when asked again at 20000, but gets 40000 when asked
            // again at 40000. The right-hand sides all see the old row, so the order of the
            // assignments does not matter.
            SqliteStatement st(c,
                               "INSERT INTO live_queue(uid, room, variant, enqueued_at, expires_at) VALUES(?1, ?2, ?3, ?4, ?5)"
                               " ON CONFLICT(uid) DO UPDATE SET expires_at = excluded.expires_at,"
                               " enqueued_at = CASE WHEN room = excluded.room AND variant = excluded.variant"
                               "   AND expires_at > excluded.enqueued_at THEN enqueued_at ELSE excluded.enqueued_at END,"
                               " room = excluded.room, variant = excluded.variant");
            st.bind(1, ask.uid).bind(2, ask.room).bind(3, ask.variant).bind(4, ask.now).bind(5, ask.expiresAt);
            if (st.step() != SQLITE_DONE) return StoreStatus::Unavailable;
            out.state = QueueAnswer::State::Waiting;
            out.room = ask.room;
            out.variant = ask.variant;
            out.expiresAt = ask.expiresAt;
            return StoreStatus::Ok;
        }
        record::Account waiting, arriving;
        if (!accountOf(c, partner, waiting) || !accountOf(c, ask.uid, arriving)) return StoreStatus::Unavailable;
        // The player who waited comes first here and is stored as p1, the one arriving as p2;
        // touch relies on the same numbering.
        Pairing p = make(waiting, arriving);
        {
            // The match row has to come before the players, ledger and event rows, which refer to
            // it. Both players count as seen now, so due_at is the earlier of the turn's end and
            // now plus awayMs: with now 1000, a turn due at 31000 and 20000 of absence allowed, it
            // is 21000.
            SqliteStatement st(c,
                               "INSERT INTO live_matches(id, room, p1, p2, version, snapshot, turn_due, seen1, seen2, due_at,"
                               " created_at) VALUES(?1, ?2, ?3, ?4, 1, ?5, ?6, ?7, ?7, min(?6, ?7 + ?8), ?7)");
            st.bind(1, p.id).bind(2, ask.room).bind(3, partner).bind(4, ask.uid).bind(5, p.snapshot).bind(6, p.turnDue).bind(7, ask.now);
            st.bind(8, ask.awayMs);
            if (st.step() != SQLITE_DONE) return StoreStatus::Unavailable;
        }
        // For each of the two: the live_players key refuses anyone already in a match, the queue
        // entry is removed so nobody else is paired with it, and the fee is paid. Both balances
        // were checked against ask.fee above.
        for (const std::string& uid : {partner, ask.uid}) {
            SqliteStatement st(c, "INSERT INTO live_players(uid, match_id) VALUES(?1, ?2)");
            st.bind(1, uid).bind(2, p.id);
            if (st.step() != SQLITE_DONE) return StoreStatus::Unavailable;
            SqliteStatement drop(c, "DELETE FROM live_queue WHERE uid = ?1");
            drop.bind(1, uid);
            if (drop.step() != SQLITE_DONE || !payFee(c, p.id, uid, ask.fee, ask.now)) return StoreStatus::Unavailable;
        }
        // The start takes sequence number 1, so a reader asking for events after 0 receives it.
        SqliteStatement ev(c, "INSERT INTO live_events(match_id, seq, body) VALUES(?1, 1, ?2)");
        ev.bind(1, p.id).bind(2, p.startEvent);
        if (ev.step() != SQLITE_DONE) return StoreStatus::Unavailable;
        out.state = QueueAnswer::State::Matched;
        out.matchId = p.id;
        return StoreStatus::Ok;
    });
}

StoreStatus SqliteLiveStore::leaveQueue(const std::string& uid) {
    return record_.change([&](Connection& c) {
        // Having no entry is also Ok. A match that has already been made is not affected.
        SqliteStatement st(c, "DELETE FROM live_queue WHERE uid = ?1");
        st.bind(1, uid);
        return st.step() == SQLITE_DONE ? StoreStatus::Ok : StoreStatus::Unavailable;
    });
}

// The read-only counterpart of enqueue: it neither extends an entry nor looks for a partner.
StoreStatus SqliteLiveStore::queueState(const std::string& uid, std::int64_t now, QueueAnswer& out) {
    return record_.query([&](Connection& c) {
        out = {};
        std::string playing;
        if (!liveMatchOf(c, uid, playing)) return StoreStatus::Unavailable;
        if (!playing.empty()) {
            out.state = QueueAnswer::State::Matched;
            out.matchId = playing;
            return StoreStatus::Ok;
        }
        // An expired entry counts as none, but its row stays, as this is a query. In that case the
        // answer keeps its default values and the status is still Ok.
        SqliteStatement st(c, "SELECT room, variant, expires_at FROM live_queue WHERE uid = ?1 AND expires_at > ?2");
        st.bind(1, uid).bind(2, now);
        int rc = st.step();
        if (rc == SQLITE_ROW) {
            out.state = QueueAnswer::State::Waiting;
            out.room = int(st.integer(0));
            out.variant = int(st.integer(1));
            out.expiresAt = st.integer(2);
        }
        return ok(rc) ? StoreStatus::Ok : StoreStatus::Unavailable;
    });
}

StoreStatus SqliteLiveStore::loadMatch(const std::string& id, MatchRecord& out) {
    return record_.query([&](Connection& c) {
        // The version read here is what a later saveMatch must pass as expectVersion. When the
        // match is missing or the query fails, out is left as it was.
        SqliteStatement st(c, "SELECT version, snapshot, over, p1, p2, seen1, seen2 FROM live_matches WHERE id = ?1");
        st.bind(1, id);
        int rc = st.step();
        if (rc == SQLITE_DONE) return StoreStatus::Missing;
        if (rc != SQLITE_ROW) return StoreStatus::Unavailable;
        out.id = id;
        out.version = st.integer(0);
        out.snapshot = st.text(1);
        out.over = st.integer(2) != 0;
        out.p1 = st.text(3);
        out.p2 = st.text(4);
        out.seen1 = st.integer(5);
        out.seen2 = st.integer(6);
        return StoreStatus::Ok;
    });
}

// Saves one step of a match, provided nobody has saved another since the caller loaded it.
// Snapshot, events, the release of the players and the settlement belong to the same change.
Saved SqliteLiveStore::saveMatch(const MatchChange& m, std::int64_t awayMs) {
    Saved saved = Saved::Unavailable;
    StoreStatus s = record_.change([&](Connection& c) {
        std::string p1, p2;
        {
            // The WHERE clause is the check for concurrent saves: of two callers that loaded
            // version 7, the first makes it 8 and the second matches no row. due_at is worked out
            // anew from the new turn: with a turn due at 50000, players seen at 30000 and 10000
            // and 30000 of absence allowed, it is the smallest of 50000, 60000 and 40000.
            SqliteStatement st(c,
                               "UPDATE live_matches SET version = version + 1, snapshot = ?3, over = ?4, turn_due = ?5,"
                               " due_at = min(?5, seen1 + ?6, seen2 + ?6), ended_at = CASE WHEN ?4 THEN ?7 ELSE NULL END"
                               " WHERE id = ?1 AND version = ?2 AND over = 0 RETURNING p1, p2");
            st.bind(1, m.id).bind(2, m.expectVersion).bind(3, m.snapshot).bind(4, m.over ? 1 : 0).bind(5, m.turnDue).bind(6, awayMs);
            st.bind(7, m.now);
            int rc = st.step();
            // No row means a stale version, a match that is already over or an unknown id; all
            // three are reported as a conflict. The status enum cannot say so, hence the separate
            // variable.
            if (rc == SQLITE_DONE) {
                saved = Saved::Conflict;
                return StoreStatus::Missing;
            }
            if (rc != SQLITE_ROW) return StoreStatus::Unavailable;
            p1 = st.text(0);
            p2 = st.text(1);
            if (st.step() != SQLITE_DONE) return StoreStatus::Unavailable;
        }
        // The caller numbers the events. A number already used in this match breaks the key and
        // fails the save.
        for (const EventRecord& e : m.events) {
            SqliteStatement ev(c, "INSERT INTO live_events(match_id, seq, body) VALUES(?1, ?2, ?3)");
            ev.bind(1, m.id).bind(2, e.seq).bind(3, e.body);
            if (ev.step() != SQLITE_DONE) return StoreStatus::Unavailable;
        }
        // Without this, enqueue would keep answering with the finished match and the players could
        // not start another.
        if (m.over) {
            SqliteStatement st(c, "DELETE FROM live_players WHERE match_id = ?1");
            st.bind(1, m.id);
            if (st.step() != SQLITE_DONE) return StoreStatus::Unavailable;
        }
        if (m.settle && !settle(c, m.id, *m.settle, m.now)) return StoreStatus::Unavailable;
        saved = Saved::Ok;
        return StoreStatus::Ok;
    });
    // The status of the whole change decides, because saved is set to Ok inside the callback,
    // before change has returned. Of the failures, a conflict is kept apart since the caller can
    // load the match again and retry.
    if (s == StoreStatus::Ok) return Saved::Ok;
    return saved == Saved::Conflict ? Saved::Conflict : Saved::Unavailable;
}

// Records that a player is still there and moves due_at accordingly. Player 1 updates seen1 and
// any other number updates seen2. A match that is over or unknown is left alone and still gives
// Ok.
StoreStatus SqliteLiveStore::touch(const std::string& id, int player, std::int64_t now, std::int64_t awayMs) {
    return record_.change([&](Connection& c) {
        // max keeps a late call with an older time from moving the last-seen time back. It is
        // repeated inside due_at because the right-hand sides read the old row, not the value just
        // assigned.
        SqliteStatement one(c,
                            "UPDATE live_matches SET seen1 = max(seen1, ?2), due_at = min(turn_due, max(seen1, ?2) + ?3,"
                            " seen2 + ?3) WHERE id = ?1 AND over = 0");
        SqliteStatement two(c,
                            "UPDATE live_matches SET seen2 = max(seen2, ?2), due_at = min(turn_due, seen1 + ?3,"
                            " max(seen2, ?2) + ?3) WHERE id = ?1 AND over = 0");
        SqliteStatement& st = player == 1 ? one : two;
        st.bind(1, id).bind(2, now).bind(3, awayMs);
        return st.step() == SQLITE_DONE ? StoreStatus::Ok : StoreStatus::Unavailable;
    });
}

StoreStatus SqliteLiveStore::touchAll(std::int64_t now, std::int64_t awayMs) {
    return record_.change([&](Connection& c) {
        // Gives both players of each running match the full absence from now. turn_due is not
        // moved, so a turn that has run out stays due.
        SqliteStatement st(c,
                           "UPDATE live_matches SET seen1 = max(seen1, ?1), seen2 = max(seen2, ?1),"
                           " due_at = min(turn_due, max(seen1, ?1) + ?2, max(seen2, ?1) + ?2) WHERE over = 0");
        st.bind(1, now).bind(2, awayMs);
        return st.step() == SQLITE_DONE ? StoreStatus::Ok : StoreStatus::Unavailable;
    });
}

// Passing the last seq received as afterSeq continues where the previous call stopped. If reading
// fails midway, out may already hold some events.
StoreStatus SqliteLiveStore::events(const std::string& id, int afterSeq, int limit, std::vector<EventRecord>& out) {
    return record_.query([&](Connection& c) {
        out.clear();
        SqliteStatement st(c, "SELECT seq, body FROM live_events WHERE match_id = ?1 AND seq > ?2 ORDER BY seq LIMIT ?3");
        st.bind(1, id).bind(2, afterSeq).bind(3, limit);
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) out.push_back({int(st.integer(0)), st.text(1)});
        return rc == SQLITE_DONE ? StoreStatus::Ok : StoreStatus::Unavailable;
    });
}

// Lists the longest overdue first and marks nothing: a match is listed again until it ends or its
// due_at moves past now.
StoreStatus SqliteLiveStore::dueMatches(std::int64_t now, int limit, std::vector<std::string>& out) {
    return record_.query([&](Connection& c) {
        out.clear();
        SqliteStatement st(c, "SELECT id FROM live_matches WHERE over = 0 AND due_at <= ?1 ORDER BY due_at LIMIT ?2");
        st.bind(1, now).bind(2, limit);
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) out.push_back(st.text(0));
        return rc == SQLITE_DONE ? StoreStatus::Ok : StoreStatus::Unavailable;
    });
}

StoreStatus SqliteLiveStore::roomCounts(std::int64_t now, std::array<int, 4>& out) {
    return record_.query([&](Connection& c) {
        out = {};
        // A running match counts as two players, so 3 waiting and 2 matches in a room give 7.
        // UNION ALL is needed because 2 waiting and 1 match yield two identical rows, which UNION
        // would merge into one.
        SqliteStatement st(c,
                           "SELECT room, count(*) FROM live_queue WHERE expires_at > ?1 GROUP BY room"
                           " UNION ALL SELECT room, 2 * count(*) FROM live_matches WHERE over = 0 GROUP BY room");
        st.bind(1, now);
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            std::int64_t room = st.integer(0);
            // live_matches has no range check on room, unlike the queue, so the index is checked
            // here. Adding brings together the waiting and playing rows of a room.
            if (room >= 0 && room < 4) out[std::size_t(room)] += int(st.integer(1));
        }
        return rc == SQLITE_DONE ? StoreStatus::Ok : StoreStatus::Unavailable;
    });
}

StoreStatus SqliteLiveStore::leaderboard(std::int64_t from, std::int64_t to, int limit, std::vector<LeaderRow>& out) {
    return record_.query([&](Connection& c) {
        out.clear();
        // The span includes from but not to, so a prize on the border of two adjoining spans
        // counts once. Ties in wins go to the larger sum, then to the smaller uid, which makes the
        // order repeatable.
        SqliteStatement st(c,
                           "SELECT l.uid, a.display_name, count(*) AS wins, sum(l.amount) AS money FROM live_ledger l"
                           " JOIN accounts a ON a.uid = l.uid WHERE l.kind = 'prize' AND l.at >= ?1 AND l.at < ?2"
                           " GROUP BY l.uid ORDER BY wins DESC, money DESC, l.uid LIMIT ?3");
        st.bind(1, from).bind(2, to).bind(3, limit);
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) out.push_back({st.text(0), st.text(1), int(st.integer(2)), st.integer(3)});
        return rc == SQLITE_DONE ? StoreStatus::Ok : StoreStatus::Unavailable;
    });
}

StoreStatus SqliteLiveStore::leaderRow(const std::string& uid, std::int64_t from, std::int64_t to, LeaderRow& out,
                                       int& rank) {
    return record_.query([&](Connection& c) {
        // The rank is one more than the number of rows ahead, compared in the same order as
        // leaderboard sorts; change both together. With 5 wins and 300, rows with 6 wins and 100
        // and with 5 wins and 400 are ahead, so the rank is 3.
        SqliteStatement st(c,
                           "WITH t AS (SELECT uid, count(*) AS wins, sum(amount) AS money FROM live_ledger"
                           " WHERE kind = 'prize' AND at >= ?2 AND at < ?3 GROUP BY uid)"
                           " SELECT me.wins, me.money, (SELECT count(*) FROM t o WHERE o.wins > me.wins OR"
                           " (o.wins = me.wins AND (o.money > me.money OR (o.money = me.money AND o.uid < me.uid))))"
                           " FROM t me WHERE me.uid = ?1");
        st.bind(1, uid).bind(2, from).bind(3, to);
        int rc = st.step();
        // An account without a prize in the span has no rank; out and rank stay untouched.
        if (rc == SQLITE_DONE) return StoreStatus::Missing;
        if (rc != SQLITE_ROW) return StoreStatus::Unavailable;
        out.uid = uid;
        out.wins = int(st.integer(0));
        out.winnings = st.integer(1);
        rank = int(st.integer(2)) + 1;
        return StoreStatus::Ok;
    });
}

}  // namespace live
