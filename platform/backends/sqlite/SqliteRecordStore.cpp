#include "platform/backends/sqlite/SqliteRecordStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "platform/backends/sqlite/SqliteFile.h"
#include "platform/backends/sqlite/SqliteStatement.h"
#include "platform/record/RecordSchema.h"

namespace record {

namespace {

// Marks the file as a record, so a preference store or another program's database is never taken
// for one.
constexpr int kApplicationId = 0x54765263;  // "TvRc"
constexpr int kLayoutVersion = 2;  // 2: the rating's place
constexpr std::size_t kMaxBatch = 256;
constexpr std::size_t kMaxIdleReaders = 16;

std::string recordTableSql(const std::string& name) {
    return "CREATE TABLE " + name + "("
           " uid TEXT NOT NULL REFERENCES accounts(uid) ON DELETE CASCADE,"
           " grp TEXT NOT NULL,"
           " key TEXT NOT NULL,"
           " value INTEGER NOT NULL CHECK(typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647),"
           " PRIMARY KEY(uid, grp, key),"
           " CHECK" + recordPlacesCondition("grp", "key") +
           ") WITHOUT ROWID;";
}

std::string layoutSql() {
    return std::string("CREATE TABLE accounts("
           " uid TEXT PRIMARY KEY NOT NULL,"
           " display_name TEXT NOT NULL DEFAULT '',"
           " email TEXT NOT NULL DEFAULT '',"
           " photo_url TEXT NOT NULL DEFAULT '',"
           " provider TEXT,"
           " provider_user TEXT,"
           " created_at INTEGER NOT NULL,"
           " UNIQUE(provider, provider_user)"
           ") WITHOUT ROWID;"
           "CREATE TABLE sessions("
           " token_hash TEXT PRIMARY KEY NOT NULL,"
           " uid TEXT NOT NULL REFERENCES accounts(uid) ON DELETE CASCADE,"
           " expires_at INTEGER NOT NULL"
           ") WITHOUT ROWID;"
           "CREATE INDEX sessions_by_expiry ON sessions(expires_at);") +
           recordTableSql("record");
}

// From layout 1: the record's table made again with the places added since (SQLite cannot change
// a table's condition), every row copied; nothing else refers to it.
std::string fromLayout1Sql() {
    return recordTableSql("record_2") +
           "INSERT INTO record_2(uid, grp, key, value) SELECT uid, grp, key, value FROM record;"
           "DROP TABLE record;"
           "ALTER TABLE record_2 RENAME TO record;";
}

std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string columnText(sqlite3_stmt* s, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, col))) : std::string();
}

}  // namespace

namespace {

using Connection = SqliteRecordStore::Connection;
using Statement = SqliteStatement;

// Runs one statement that changes rows; Missing when it changed none, or broke a reference.
StoreStatus changeRows(Connection& c, Statement& st, bool noneIsMissing) {
    if (!st.ready()) return StoreStatus::Unavailable;
    int rc = st.step();
    if (rc == SQLITE_CONSTRAINT_FOREIGNKEY) return StoreStatus::Missing;
    if (rc != SQLITE_DONE) return StoreStatus::Unavailable;
    if (noneIsMissing && sqlite3_changes(c.db) == 0) return StoreStatus::Missing;
    return StoreStatus::Ok;
}

bool queryInt(sqlite3* db, const char* sql, sqlite3_int64& out, int& rc) {
    sqlite3_stmt* s = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) {
            out = sqlite3_column_int64(s, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(s);
    return rc == SQLITE_OK;
}

enum class Opened { Ok, Damaged, Unavailable };

struct Attempt {
    Opened outcome = Opened::Unavailable;
    std::string reason;
    std::unique_ptr<Connection> connection;
};

Attempt failed(Attempt a, Opened o, std::string reason) {
    a.connection.reset();
    a.outcome = o;
    a.reason = oneLine(std::move(reason));
    return a;
}

Attempt failedRc(Attempt a, int rc) {
    std::string msg = a.connection && a.connection->db ? sqlite3_errmsg(a.connection->db) : sqlite3_errstr(rc);
    return failed(std::move(a), isDamage(rc) ? Opened::Damaged : Opened::Unavailable, msg);
}

std::unique_ptr<Connection> connect(const std::string& path, int busyMs, int& rc) {
    auto c = std::make_unique<Connection>();
    rc = sqlite3_open_v2(path.c_str(), &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (c->db) {
        sqlite3_extended_result_codes(c->db, 1);
        sqlite3_busy_timeout(c->db, busyMs);
    }
    return c;
}

// Opens the writer's connection: lays out a new file, checks an old one, and sets it to sync
// every commit.
Attempt openWriter(const std::string& path, const SqliteRecordStore::Options& options) {
    Attempt a;
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);  // a failure shows as the open failing

    int rc = SQLITE_OK;
    a.connection = connect(path, options.busyTimeoutMs, rc);
    if (rc != SQLITE_OK) return failedRc(std::move(a), rc);
    sqlite3* db = a.connection->db;
    if (sqlite3_db_readonly(db, "main") == 1) return failed(std::move(a), Opened::Unavailable, "the file is read-only");

    sqlite3_int64 appId = 0, version = 0, objects = 0;
    if (!queryInt(db, "PRAGMA application_id", appId, rc)) return failedRc(std::move(a), rc);
    if (!queryInt(db, "PRAGMA user_version", version, rc)) return failedRc(std::move(a), rc);
    if (!queryInt(db, "SELECT count(*) FROM sqlite_master", objects, rc)) return failedRc(std::move(a), rc);
    if (appId == 0 && objects == 0) {
        std::string sql = "BEGIN IMMEDIATE;" + layoutSql() + "PRAGMA application_id = " + std::to_string(kApplicationId) +
                          "; PRAGMA user_version = " + std::to_string(kLayoutVersion) + "; COMMIT;";
        rc = a.connection->exec(sql.c_str());
        if (rc != SQLITE_OK) {
            a.connection->exec("ROLLBACK");
            return failedRc(std::move(a), rc);
        }
    } else if (appId != kApplicationId) {
        return failed(std::move(a), Opened::Damaged, "not a record file");
    } else if (version == 1) {
        std::string sql = "BEGIN IMMEDIATE;" + fromLayout1Sql() + "PRAGMA user_version = " +
                          std::to_string(kLayoutVersion) + "; COMMIT;";
        rc = a.connection->exec(sql.c_str());
        if (rc != SQLITE_OK) {
            a.connection->exec("ROLLBACK");
            return failedRc(std::move(a), rc);
        }
    } else if (version != kLayoutVersion) {
        return failed(std::move(a), Opened::Damaged, "unknown layout version " + std::to_string(version));
    }

    if (options.onDamage == SqliteRecordStore::OnDamage::MoveAside) {
        // The player's own small file: worth a full look before it is trusted.
        sqlite3_stmt* s = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr);
        std::string verdict;
        if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) verdict = columnText(s, 0);
        sqlite3_finalize(s);
        if (rc != SQLITE_ROW) return failedRc(std::move(a), rc);
        if (verdict != "ok") return failed(std::move(a), Opened::Damaged, "integrity check failed");
    }

    // WAL: one synced append per commit; FULL: synced before the commit returns.
    sqlite3_stmt* s = nullptr;
    std::string mode;
    rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &s, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(s)) == SQLITE_ROW) mode = columnText(s, 0);
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW) return failedRc(std::move(a), rc);
    if (mode != "wal") return failed(std::move(a), Opened::Unavailable, "cannot keep a write-ahead log (" + mode + ")");
    if ((rc = a.connection->exec("PRAGMA synchronous = FULL")) != SQLITE_OK) return failedRc(std::move(a), rc);
    if ((rc = a.connection->exec("PRAGMA foreign_keys = ON")) != SQLITE_OK) return failedRc(std::move(a), rc);
    a.outcome = Opened::Ok;
    return a;
}

}  // namespace

SqliteRecordStore::SqliteRecordStore(std::string path, Options options)
    : path_(std::move(path)), options_(options) {}

std::unique_ptr<SqliteRecordStore> SqliteRecordStore::open(const std::string& path, Options options,
                                                           std::string& message) {
    message.clear();
    std::unique_ptr<SqliteRecordStore> store(new SqliteRecordStore(path, options));
    if (!store->ensureOpen(&message) && options.onDamage == OnDamage::Refuse) return nullptr;
    store->writerThread_ = std::thread([s = store.get()] { s->writerLoop(); });
    return store;
}

SqliteRecordStore::~SqliteRecordStore() {
    {
        std::lock_guard<std::mutex> lock(jobsMutex_);
        stopping_ = true;
    }
    jobsQueued_.notify_all();
    if (writerThread_.joinable()) writerThread_.join();
}

bool SqliteRecordStore::ensureOpen(std::string* message) {
    std::lock_guard<std::mutex> lock(openMutex_);
    if (open_) return true;
    Attempt a = openWriter(path_, options_);
    std::string note;
    if (a.outcome == Opened::Damaged && options_.onDamage == OnDamage::MoveAside) {
        std::string aside = engine::moveSqliteFileAside(path_);
        if (aside.empty()) {
            note = "Record: " + path_ + " is damaged (" + a.reason + ") and could not be moved aside";
        } else {
            std::string reason = a.reason;
            a = openWriter(path_, options_);
            note = "Record: " + path_ + " was not a valid record (" + reason + "), kept it as " + aside +
                   (a.outcome == Opened::Ok ? " and started an empty one"
                                            : "; a new one could not be made (" + a.reason + ")");
        }
    } else if (a.outcome == Opened::Damaged) {
        note = "Record: " + path_ + " is not a valid record (" + a.reason + ")";
    } else if (a.outcome == Opened::Unavailable) {
        note = "Record: cannot open " + path_ + " (" + a.reason + ")";
    }
    if (message) *message = note;
    if (a.outcome != Opened::Ok) return false;
    writer_ = std::move(a.connection);
    open_ = true;
    return true;
}

// --- changes: one writer thread, many changes to a commit ---

StoreStatus SqliteRecordStore::change(std::function<StoreStatus(Connection&)> run) {
    WriteJob job;
    job.run = std::move(run);
    std::unique_lock<std::mutex> lock(jobsMutex_);
    if (stopping_) return StoreStatus::Unavailable;
    jobs_.push_back(&job);
    jobsQueued_.notify_one();
    jobsDone_.wait(lock, [&] { return job.done; });
    return job.result;
}

void SqliteRecordStore::writerLoop() {
    std::vector<WriteJob*> batch;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(jobsMutex_);
            jobsQueued_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and nothing left to do
            while (!jobs_.empty() && batch.size() < kMaxBatch) {
                batch.push_back(jobs_.front());
                jobs_.pop_front();
            }
        }
        commitBatch(batch);
        {
            std::lock_guard<std::mutex> lock(jobsMutex_);
            for (WriteJob* job : batch) job->done = true;
        }
        jobsDone_.notify_all();
        batch.clear();
    }
}

void SqliteRecordStore::commitBatch(std::vector<WriteJob*>& batch) {
    for (WriteJob* job : batch) job->result = StoreStatus::Unavailable;
    if (!ensureOpen(nullptr)) return;
    Connection& c = *writer_;
    if (c.exec("BEGIN IMMEDIATE") != SQLITE_OK) return;
    std::vector<StoreStatus> results;
    results.reserve(batch.size());
    for (WriteJob* job : batch) {
        // A change that fails is undone alone; the others in the batch still commit.
        if (c.exec("SAVEPOINT change") != SQLITE_OK) break;
        StoreStatus s = job->run(c);
        if (sqlite3_get_autocommit(c.db)) break;  // SQLite gave up the whole transaction
        if (s != StoreStatus::Ok && c.exec("ROLLBACK TO change") != SQLITE_OK) break;
        if (c.exec("RELEASE change") != SQLITE_OK) break;
        results.push_back(s);
    }
    if (results.size() == batch.size() && c.exec("COMMIT") == SQLITE_OK) {
        for (std::size_t i = 0; i < batch.size(); ++i) batch[i]->result = results[i];
        return;
    }
    if (!sqlite3_get_autocommit(c.db)) c.exec("ROLLBACK");
}

StoreStatus SqliteRecordStore::createAccount(const std::string& uid, std::int64_t now) {
    return change([&](Connection& c) {
        Statement st(c, "INSERT INTO accounts(uid, created_at) VALUES(?1, ?2)");
        st.bind(1, uid).bind(2, now);
        return changeRows(c, st, false);
    });
}

StoreStatus SqliteRecordStore::linkedAccount(const std::string& provider, const std::string& providerUser,
                                             const std::string& newUid, std::int64_t now, Account& out) {
    return change([&](Connection& c) {
        {
            Statement add(c,
                          "INSERT INTO accounts(uid, provider, provider_user, created_at) VALUES(?1, ?2, ?3, ?4)"
                          " ON CONFLICT(provider, provider_user) DO NOTHING");
            add.bind(1, newUid).bind(2, provider).bind(3, providerUser).bind(4, now);
            StoreStatus s = changeRows(c, add, false);
            if (s != StoreStatus::Ok) return s;
        }
        Statement find(c,
                       "SELECT uid, display_name, email, photo_url FROM accounts"
                       " WHERE provider = ?1 AND provider_user = ?2");
        find.bind(1, provider).bind(2, providerUser);
        if (find.step() != SQLITE_ROW) return StoreStatus::Unavailable;
        out.uid = columnText(find.get(), 0);
        out.displayName = columnText(find.get(), 1);
        out.email = columnText(find.get(), 2);
        out.photoUrl = columnText(find.get(), 3);
        return StoreStatus::Ok;
    });
}

StoreStatus SqliteRecordStore::updateProfile(const std::string& uid, const std::string& displayName,
                                             const std::string& photoUrl) {
    return change([&](Connection& c) {
        Statement st(c, "UPDATE accounts SET display_name = ?2, photo_url = ?3 WHERE uid = ?1");
        st.bind(1, uid).bind(2, displayName).bind(3, photoUrl);
        return changeRows(c, st, true);
    });
}

StoreStatus SqliteRecordStore::updateEmail(const std::string& uid, const std::string& email) {
    return change([&](Connection& c) {
        Statement st(c, "UPDATE accounts SET email = ?2 WHERE uid = ?1");
        st.bind(1, uid).bind(2, email);
        return changeRows(c, st, true);
    });
}

StoreStatus SqliteRecordStore::addSession(const std::string& tokenHash, const std::string& uid,
                                          std::int64_t expiresAt) {
    return change([&](Connection& c) {
        Statement st(c, "INSERT INTO sessions(token_hash, uid, expires_at) VALUES(?1, ?2, ?3)");
        st.bind(1, tokenHash).bind(2, uid).bind(3, expiresAt);
        return changeRows(c, st, false);
    });
}

StoreStatus SqliteRecordStore::removeSession(const std::string& tokenHash) {
    return change([&](Connection& c) {
        Statement st(c, "DELETE FROM sessions WHERE token_hash = ?1");
        st.bind(1, tokenHash);
        return changeRows(c, st, true);
    });
}

StoreStatus SqliteRecordStore::removeExpiredSessions(std::int64_t now) {
    return change([&](Connection& c) {
        Statement st(c, "DELETE FROM sessions WHERE expires_at <= ?1");
        st.bind(1, now);
        return changeRows(c, st, false);
    });
}

StoreStatus SqliteRecordStore::write(const std::string& uid, const std::vector<Entry>& entries) {
    return change([&](Connection& c) {
        for (const Entry& e : entries) {
            Statement st(c,
                         "INSERT INTO record(uid, grp, key, value) VALUES(?1, ?2, ?3, ?4)"
                         " ON CONFLICT(uid, grp, key) DO UPDATE SET value = excluded.value");
            st.bind(1, uid).bind(2, e.group).bind(3, e.key).bind(4, std::int64_t(e.value));
            StoreStatus s = changeRows(c, st, false);
            if (s != StoreStatus::Ok) return s;
        }
        return StoreStatus::Ok;
    });
}

// --- reads: a pool of connections beside the writer ---

StoreStatus SqliteRecordStore::query(const std::function<StoreStatus(Connection&)>& run) {
    std::unique_ptr<Connection> c;
    {
        std::lock_guard<std::mutex> lock(readersMutex_);
        if (!idleReaders_.empty()) {
            c = std::move(idleReaders_.back());
            idleReaders_.pop_back();
        }
    }
    if (!c) {
        if (!ensureOpen(nullptr)) return StoreStatus::Unavailable;
        int rc = SQLITE_OK;
        c = connect(path_, options_.busyTimeoutMs, rc);
        if (rc != SQLITE_OK || c->exec("PRAGMA query_only = ON") != SQLITE_OK) return StoreStatus::Unavailable;
    }
    StoreStatus s = run(*c);
    std::lock_guard<std::mutex> lock(readersMutex_);
    if (idleReaders_.size() < kMaxIdleReaders) idleReaders_.push_back(std::move(c));
    return s;
}

StoreStatus SqliteRecordStore::account(const std::string& uid, Account& out) {
    return query([&](Connection& c) {
        Statement st(c, "SELECT display_name, email, photo_url FROM accounts WHERE uid = ?1");
        st.bind(1, uid);
        int rc = st.step();
        if (rc == SQLITE_DONE) return StoreStatus::Missing;
        if (rc != SQLITE_ROW) return StoreStatus::Unavailable;
        out.uid = uid;
        out.displayName = columnText(st.get(), 0);
        out.email = columnText(st.get(), 1);
        out.photoUrl = columnText(st.get(), 2);
        return StoreStatus::Ok;
    });
}

StoreStatus SqliteRecordStore::sessionAccount(const std::string& tokenHash, std::int64_t now, std::string& uid) {
    return query([&](Connection& c) {
        Statement st(c, "SELECT uid FROM sessions WHERE token_hash = ?1 AND expires_at > ?2");
        st.bind(1, tokenHash).bind(2, now);
        int rc = st.step();
        if (rc == SQLITE_DONE) return StoreStatus::Missing;
        if (rc != SQLITE_ROW) return StoreStatus::Unavailable;
        uid = columnText(st.get(), 0);
        return StoreStatus::Ok;
    });
}

StoreStatus SqliteRecordStore::read(const std::string& uid, Record& out) {
    return query([&](Connection& c) {
        Statement st(c, "SELECT grp, key, value FROM record WHERE uid = ?1");
        st.bind(1, uid);
        Record r;
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            if (sqlite3_column_type(st.get(), 2) != SQLITE_INTEGER) continue;  // the table's check forbids it
            sqlite3_int64 v = sqlite3_column_int64(st.get(), 2);
            if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) continue;
            r[columnText(st.get(), 0)][columnText(st.get(), 1)] = static_cast<std::int32_t>(v);
        }
        if (rc != SQLITE_DONE) return StoreStatus::Unavailable;
        out = std::move(r);
        return StoreStatus::Ok;
    });
}

}  // namespace record
