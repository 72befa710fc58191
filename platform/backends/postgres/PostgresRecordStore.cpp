/*
 * Keeps accounts, sessions and each account's whole-number entries in PostgreSQL tables. Opening
 * checks the stored layout number, lays the tables out under a database-wide lock if they are
 * behind, and only then makes the first pooled connection, because preparing the statements needs
 * the tables to exist. Each request method hands a lambda to withConnection, which lends a
 * connection; the lambda runs a prepared statement by name and turns the result into a
 * StoreStatus. A lambda that answers nothing says the connection broke and is run again on a fresh
 * one, so it must bear being run twice.
 */
#include "platform/backends/postgres/PostgresRecordStore.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/backends/postgres/PostgresConnection.h"
#include "platform/record/RecordSchema.h"

namespace record {

namespace {

// Raise this with every change to layoutSql(): open() skips laying out when the stored number
// matches, so a change under the same number would not reach an existing database.
constexpr int kLayoutVersion = 2;  // 2: the rating's place
constexpr long long kLayoutLock = 0x546976436c6f7564LL;  // one process at a time lays out the tables
constexpr const char* kLayoutLockWait = "2s";            // one try at laying out
// With 2 s for a lock wait, 30 tries come to about a minute before the start gives up.
constexpr int kLayoutTries = 30;
// A request waits this long at most on a row another session holds, and a transaction of the
// service's left open (a stuck thread) is ended by the database rather than holding its rows.
constexpr const char* kSessionSettings =
    "SET synchronous_commit TO on; SET lock_timeout TO '5s'; SET idle_in_transaction_session_timeout TO '30s'";

// Runs on an empty database and on an older one alike, so every statement must tolerate what is
// there already. Accounts without a provider leave both provider columns null, and UNIQUE lets any
// number of them coexist since PostgreSQL treats nulls as distinct. Deleting an account takes its
// sessions and entries with it.
std::string layoutSql() {
    return "CREATE TABLE IF NOT EXISTS tivolan_layout(version integer NOT NULL);"
           "CREATE TABLE IF NOT EXISTS accounts("
           " uid text PRIMARY KEY,"
           " display_name text NOT NULL DEFAULT '',"
           " email text NOT NULL DEFAULT '',"
           " photo_url text NOT NULL DEFAULT '',"
           " provider text,"
           " provider_user text,"
           " created_at bigint NOT NULL,"
           " UNIQUE(provider, provider_user));"
           "CREATE TABLE IF NOT EXISTS sessions("
           " token_hash text PRIMARY KEY,"
           " uid text NOT NULL REFERENCES accounts(uid) ON DELETE CASCADE,"
           " expires_at bigint NOT NULL);"
           "CREATE INDEX IF NOT EXISTS sessions_by_expiry ON sessions(expires_at);"
           "CREATE TABLE IF NOT EXISTS record("
           " uid text NOT NULL REFERENCES accounts(uid) ON DELETE CASCADE,"
           " grp text NOT NULL,"
           " key text NOT NULL,"
           " value integer NOT NULL,"
           " PRIMARY KEY(uid, grp, key),"
           " CHECK" + recordPlacesCondition("grp", "key") + ");"
           // A record of an earlier layout takes the places added since: the new condition holds
           // for every row the old one did.
           "ALTER TABLE record DROP CONSTRAINT IF EXISTS record_check;"
           "ALTER TABLE record ADD CONSTRAINT record_check CHECK" + recordPlacesCondition("grp", "key") + ";";
}

struct Prepared {
    const char* name;
    const char* sql;
};

// The values a method passes to run() must follow the $1, $2 order here. Expiry is exclusive: with
// expires_at = 100, session_account still finds the session at 99 but not at 100, which is also
// the first moment remove_expired deletes it.
constexpr Prepared kStatements[] = {
    {"create_account", "INSERT INTO accounts(uid, created_at) VALUES($1, $2)"},
    {"link_account",
     "INSERT INTO accounts(uid, provider, provider_user, created_at) VALUES($1, $2, $3, $4)"
     " ON CONFLICT (provider, provider_user) DO NOTHING RETURNING uid, display_name, email, photo_url"},
    {"linked_account",
     "SELECT uid, display_name, email, photo_url FROM accounts WHERE provider = $1 AND provider_user = $2"},
    {"account", "SELECT display_name, email, photo_url FROM accounts WHERE uid = $1"},
    {"update_profile", "UPDATE accounts SET display_name = $2, photo_url = $3 WHERE uid = $1"},
    {"update_email", "UPDATE accounts SET email = $2 WHERE uid = $1"},
    {"add_session", "INSERT INTO sessions(token_hash, uid, expires_at) VALUES($1, $2, $3)"},
    {"session_account", "SELECT uid FROM sessions WHERE token_hash = $1 AND expires_at > $2"},
    {"remove_session", "DELETE FROM sessions WHERE token_hash = $1"},
    {"remove_expired", "DELETE FROM sessions WHERE expires_at <= $1"},
    // One statement, so one transaction, for any number of entries.
    {"write",
     "INSERT INTO record(uid, grp, key, value)"
     " SELECT $1, t.g, t.k, t.v FROM unnest($2::text[], $3::text[], $4::integer[]) AS t(g, k, v)"
     " ON CONFLICT (uid, grp, key) DO UPDATE SET value = EXCLUDED.value"},
    {"read", "SELECT grp, key, value FROM record WHERE uid = $1"},
};

// libpq messages end in a line break and may span several lines. Trailing breaks go first so they
// do not turn into spaces: "a\nb\n" becomes "a b".
std::string oneLine(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

// Without a processor of its own libpq prints notices to stderr, such as the "already exists,
// skipping" ones that IF NOT EXISTS raises.
void ignoreNotice(void*, const char*) {}

// An array literal of texts, each quoted, for a text[] parameter.
std::string textArray(const std::vector<Entry>& entries, bool keys) {
    std::string out = "{";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) out += ',';
        out += '"';
        // Picks the key or the group of each entry, so two calls over the same entries give arrays
        // that line up by position.
        for (char c : keys ? entries[i].key : entries[i].group) {
            // Inside the quotes only these two characters are special; commas, braces and the word
            // NULL stay plain text. The text a"b goes out as "a\"b".
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

std::string valueArray(const std::vector<Entry>& entries) {
    std::string out = "{";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i) out += ',';
        out += std::to_string(entries[i].value);
    }
    return out + "}";
}

}  // namespace

namespace {

using Connection = PostgresRecordStore::Connection;
using Outcome = std::optional<StoreStatus>;  // nothing: the connection broke

// What a change's result means; nothing when the connection broke under it.
Outcome changed(const Connection& c, const Result& r, bool noneIsMissing) {
    // No row touched counts as Missing only where the caller needs an existing row; an insert or a
    // sweep of expired sessions passes false and is Ok with zero.
    if (r.ok()) return noneIsMissing && r.affected() == "0" ? StoreStatus::Missing : StoreStatus::Ok;
    // Asked before the SQL state, so that a lost connection leads to another try instead of a
    // final Unavailable.
    if (c.broken()) return std::nullopt;
    // 23503 is a foreign key violation: the session or entry names a uid with no account. Any
    // other refusal, a lock timeout or a duplicate key included, is Unavailable.
    return r.state() == "23503" ? StoreStatus::Missing : StoreStatus::Unavailable;
}

// The counterpart of changed() for queries that return rows; there the caller tells Missing by the
// row count, so it is not decided here.
Outcome failedQuery(const Connection& c) {
    if (c.broken()) return std::nullopt;
    return StoreStatus::Unavailable;
}

bool exec(PGconn* pg, const std::string& sql, std::string& error) {
    Result r(PQexec(pg, sql.c_str()));
    if (r.ok()) return true;
    error = oneLine(PQerrorMessage(pg));
    return false;
}

// The other sessions in a transaction, for a line about who holds the tables.
std::string openTransactions(PGconn* pg) {
    // Oldest transaction first, each like "session 4711 idle in transaction for 12 s". An empty
    // list reads "none", while "unknown" means this query itself failed.
    std::optional<std::string> list = queryValue(
        pg,
        "SELECT coalesce(string_agg('session ' || pid || ' ' || state || ' for ' ||"
        " floor(extract(epoch FROM now() - xact_start))::bigint || ' s', ', ' ORDER BY xact_start), 'none')"
        " FROM pg_stat_activity WHERE pid <> pg_backend_pid() AND xact_start IS NOT NULL"
        " AND backend_type = 'client backend'");
    return "open transactions: " + list.value_or("unknown");
}

}  // namespace

// A failed query, no row and a null value all come back as nothing. open() relies on that: a
// missing layout table and an empty one both read as version 0.
std::optional<std::string> queryValue(PGconn* pg, const char* sql) {
    Result r(PQexec(pg, sql));
    if (!r.ok() || r.rows() < 1 || r.null(0, 0)) return std::nullopt;
    return r.text(0, 0);
}

bool layOutTables(PGconn* pg, long long lock, const std::string& statements, const PostgresRecordStore::Notice& say,
                  std::string& error) {
    // One transaction holds the lock, the tables and the version number, so other sessions see all
    // of it or none. The advisory lock comes first because concurrent CREATE TABLE IF NOT EXISTS
    // statements can still collide; it is released when the transaction ends. The caller's
    // statements must end with a semicolon, as COMMIT is appended directly.
    const std::string sql = std::string("BEGIN; SET LOCAL lock_timeout TO '") + kLayoutLockWait +
                            "'; SELECT pg_advisory_xact_lock(" + std::to_string(lock) + ");" + statements + "COMMIT;";
    for (int attempt = 1;; ++attempt) {
        std::string state;
        {
            // PQexec stops at the first statement that fails and returns that result; otherwise it
            // returns the one of COMMIT.
            Result r(PQexec(pg, sql.c_str()));
            if (r.ok()) return true;
            // State and message are copied out now, because the ROLLBACK below replaces the
            // connection's error message.
            state = r.state();
            error = oneLine(PQerrorMessage(pg));
        }
        // The failed transaction stays open after an error and would refuse every later statement,
        // the next try and the query in openTransactions() included.
        Result(PQexec(pg, "ROLLBACK"));
        // 55P03 is PostgreSQL's lock_not_available, which lock_timeout raises for the advisory
        // lock as well as for table locks.
        if (state != "55P03") return false;  // not a lock: waiting would not help
        if (attempt >= kLayoutTries) {
            error = "the tables stay locked by another session of the database (" + openTransactions(pg) + ")";
            return false;
        }
        if (attempt == 1 && say)
            say("waiting for the database: another session holds a lock on the tables (" + openTransactions(pg) +
                "); trying again");
    }
}

PostgresRecordStore::PostgresRecordStore(std::string conninfo, Notice say, int maxConnections)
    : conninfo_(std::move(conninfo)), say_(std::move(say)), maxConnections_(maxConnections < 1 ? 1 : maxConnections) {}

// Defined here, where Connection is a complete type; the header only declares it, and destroying
// the idle_ pointers needs the full definition.
PostgresRecordStore::~PostgresRecordStore() = default;

std::unique_ptr<Connection> PostgresRecordStore::connect(std::string& error) {
    auto c = std::make_unique<Connection>();
    c->pg = PQconnectdb(conninfo_.c_str());
    if (!c->pg || PQstatus(c->pg) != CONNECTION_OK) {
        error = c->pg ? oneLine(PQerrorMessage(c->pg)) : "out of memory";
        return nullptr;
    }
    PQsetNoticeProcessor(c->pg, ignoreNotice, nullptr);
    // Durable before Ok, whatever the server's default; never a silent wait on a lock.
    if (!exec(c->pg, kSessionSettings, error)) return nullptr;
    // Prepared statements belong to one server session, so each new connection prepares the whole
    // set before it is handed out.
    for (const Prepared& p : kStatements) {
        Result r(PQprepare(c->pg, p.name, p.sql, 0, nullptr));
        if (!r.ok()) {
            error = oneLine(PQerrorMessage(c->pg));
            return nullptr;
        }
    }
    return c;
}

std::unique_ptr<PostgresRecordStore> PostgresRecordStore::open(const std::string& conninfo, std::string& error,
                                                               Notice say, int maxConnections) {
    error.clear();
    std::unique_ptr<PostgresRecordStore> store(new PostgresRecordStore(conninfo, std::move(say), maxConnections));
    // A plain connection rather than connect(), which would prepare statements against tables that
    // may not exist yet.
    PGconn* pg = PQconnectdb(conninfo.c_str());
    if (!pg || PQstatus(pg) != CONNECTION_OK) {
        error = pg ? oneLine(PQerrorMessage(pg)) : "out of memory";
        // A failed connection still has to be freed, and PQfinish accepts null.
        PQfinish(pg);
        return nullptr;
    }
    PQsetNoticeProcessor(pg, ignoreNotice, nullptr);
    store->description_ = std::string("postgresql ") + PQuser(pg) + "@" + PQhost(pg) + ":" + PQport(pg) + "/" + PQdb(pg);
    // Laying out takes locks that wait for every open transaction on the tables (another process's,
    // or one a killed process left for the database to notice): done only when not done yet.
    // An older layout is brought up to date the same way.
    const std::string version = std::to_string(kLayoutVersion);
    std::optional<std::string> found = queryValue(pg, "SELECT max(version)::text FROM tivolan_layout");
    const int have = found ? std::atoi(found->c_str()) : 0;
    bool laidOut = have == kLayoutVersion;
    // On a fresh database the INSERT stores 2 and the UPDATE matches nothing. On version 1 the
    // INSERT finds a row and adds none, the check on record is replaced, and the UPDATE turns 1
    // into 2.
    if (have < kLayoutVersion)
        laidOut = layOutTables(pg, kLayoutLock,
                               layoutSql() + "INSERT INTO tivolan_layout(version) SELECT " + version +
                                   " WHERE NOT EXISTS (SELECT 1 FROM tivolan_layout);"
                                   "UPDATE tivolan_layout SET version = " + version + " WHERE version < " + version + ";",
                               store->say_, error);
    if (laidOut) {
        // The number is read back instead of assumed, so the store opens only on tables marked
        // with this layout, whichever process laid them out.
        Result r(PQexec(pg, "SELECT max(version) FROM tivolan_layout"));
        if (!r.ok() || r.rows() != 1 || r.text(0, 0) != std::to_string(kLayoutVersion)) {
            error = "the database's tables are of another layout (version " + (r.ok() && r.rows() ? r.text(0, 0) : "?") + ")";
            laidOut = false;
        }
    }
    PQfinish(pg);
    if (!laidOut) return nullptr;
    // The pool's first connection, so that a wrong setting shows now and not at the first request.
    auto first = store->connect(error);
    if (!first) return nullptr;
    store->idle_.push_back(std::move(first));
    // Counts the connection just put in idle_. No lock is needed, as nobody else has the store
    // yet.
    store->opened_ = 1;
    return store;
}

// A uid already taken breaks the primary key and answers Unavailable.
StoreStatus PostgresRecordStore::createAccount(const std::string& uid, std::int64_t now) {
    return withConnection([&](Connection& c) {
        return changed(c, c.run("create_account", {uid, std::to_string(now)}), false);
    });
}

StoreStatus PostgresRecordStore::linkedAccount(const std::string& provider, const std::string& providerUser,
                                               const std::string& newUid, std::int64_t now, Account& out) {
    return withConnection([&](Connection& c) -> Outcome {
        auto take = [&](const Result& r) {
            out.uid = r.text(0, 0);
            out.displayName = r.text(0, 1);
            out.email = r.text(0, 2);
            out.photoUrl = r.text(0, 3);
        };
        {
            // RETURNING gives a row only when this call inserted the account. An existing link
            // leaves zero rows, newUid goes unused and the lookup below finds the linked account.
            Result r = c.run("link_account", {newUid, provider, providerUser, std::to_string(now)});
            if (!r.ok()) return failedQuery(c);
            if (r.rows() == 1) {
                take(r);
                return StoreStatus::Ok;
            }
        }
        // Linked already (perhaps a moment ago by another request): a new statement sees it.
        Result r = c.run("linked_account", {provider, providerUser});
        if (!r.ok()) return failedQuery(c);
        // No row here means the account that caused the conflict is gone again by the time of the
        // lookup.
        if (r.rows() != 1) return StoreStatus::Unavailable;
        take(r);
        return StoreStatus::Ok;
    });
}

StoreStatus PostgresRecordStore::account(const std::string& uid, Account& out) {
    return withConnection([&](Connection& c) -> Outcome {
        Result r = c.run("account", {uid});
        if (!r.ok()) return failedQuery(c);
        if (r.rows() == 0) return StoreStatus::Missing;
        out.uid = uid;
        out.displayName = r.text(0, 0);
        out.email = r.text(0, 1);
        out.photoUrl = r.text(0, 2);
        return StoreStatus::Ok;
    });
}

StoreStatus PostgresRecordStore::updateProfile(const std::string& uid, const std::string& displayName,
                                               const std::string& photoUrl) {
    return withConnection([&](Connection& c) {
        // PostgreSQL counts matched rows even when the values stay the same, so zero means that no
        // such account exists.
        return changed(c, c.run("update_profile", {uid, displayName, photoUrl}), true);
    });
}

StoreStatus PostgresRecordStore::updateEmail(const std::string& uid, const std::string& email) {
    return withConnection([&](Connection& c) { return changed(c, c.run("update_email", {uid, email}), true); });
}

StoreStatus PostgresRecordStore::addSession(const std::string& tokenHash, const std::string& uid,
                                            std::int64_t expiresAt) {
    return withConnection([&](Connection& c) {
        return changed(c, c.run("add_session", {tokenHash, uid, std::to_string(expiresAt)}), false);
    });
}

StoreStatus PostgresRecordStore::sessionAccount(const std::string& tokenHash, std::int64_t now, std::string& uid) {
    return withConnection([&](Connection& c) -> Outcome {
        Result r = c.run("session_account", {tokenHash, std::to_string(now)});
        if (!r.ok()) return failedQuery(c);
        if (r.rows() == 0) return StoreStatus::Missing;
        uid = r.text(0, 0);
        return StoreStatus::Ok;
    });
}

StoreStatus PostgresRecordStore::removeSession(const std::string& tokenHash) {
    return withConnection([&](Connection& c) { return changed(c, c.run("remove_session", {tokenHash}), true); });
}

StoreStatus PostgresRecordStore::removeExpiredSessions(std::int64_t now) {
    return withConnection([&](Connection& c) {
        return changed(c, c.run("remove_expired", {std::to_string(now)}), false);
    });
}

StoreStatus PostgresRecordStore::write(const std::string& uid, const std::vector<Entry>& entries) {
    // Answers before any connection is used, so an empty list is Ok even for an unknown uid.
    if (entries.empty()) return StoreStatus::Ok;
    return withConnection([&](Connection& c) {
        // Three parallel arrays become rows by position: {"a","a"}, {"x","y"} and {5,7} store a/x
        // = 5 and a/y = 7. A group and key may appear only once per call, because PostgreSQL
        // refuses an upsert that would update the same row twice, and nothing is then written.
        return changed(c, c.run("write", {uid, textArray(entries, false), textArray(entries, true), valueArray(entries)}),
                       false);
    });
}

StoreStatus PostgresRecordStore::read(const std::string& uid, Record& out) {
    return withConnection([&](Connection& c) -> Outcome {
        Result r = c.run("read", {uid});
        if (!r.ok()) return failedQuery(c);
        // Built aside and moved at the end, so a failed query leaves the caller's record as it
        // was. A uid without entries, or without an account, gives an empty record and Ok.
        Record record;
        for (int i = 0; i < r.rows(); ++i) {
            std::optional<std::int32_t> v = parseWholeNumber(r.text(i, 2));
            if (v) record[r.text(i, 0)][r.text(i, 1)] = *v;
        }
        out = std::move(record);
        return StoreStatus::Ok;
    });
}

}  // namespace record
