#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "platform/backends/sqlite/SqliteFile.h"

#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <system_error>

namespace engine {

namespace {

namespace fs = std::filesystem;

// Marks the file as ours, so another program's database is never read as preferences.
constexpr int kApplicationId = 0x54765066;  // "TvPf"
// 1: ints, floats and strings; 2: 64-bit ints as well.
constexpr int kSchemaVersion = 2;

std::string schema(const char* table) {
    return std::string("CREATE TABLE ") + table +
           "("
           " key TEXT PRIMARY KEY NOT NULL,"
           " type TEXT NOT NULL CHECK(type IN ('int', 'float', 'string', 'int64')),"
           " value CHECK(CASE type"
           "  WHEN 'int' THEN typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647"
           "  WHEN 'int64' THEN typeof(value) = 'integer'"
           "  WHEN 'float' THEN typeof(value) IN ('real', 'null')"  // null holds NaN, which SQLite cannot store
           "  ELSE typeof(value) = 'text' END)"
           ") WITHOUT ROWID";
}

// The table of version 1 under the checks of today, in one transaction. Rows the old checks were
// talked out of come along as they are: reading them is where they are judged.
constexpr const char* kUpgradeFrom1 =
    "PRAGMA ignore_check_constraints = 1;"
    "INSERT INTO prefs_next SELECT key, type, value FROM prefs;"
    "PRAGMA ignore_check_constraints = 0;"
    "DROP TABLE prefs;"
    "ALTER TABLE prefs_next RENAME TO prefs;"
    "PRAGMA user_version = 2;";

enum class Outcome { Ok, Damaged, Unavailable };

struct Attempt {
    Outcome outcome = Outcome::Unavailable;
    std::string reason;
    sqlite3* db = nullptr;
    bool readOnly = false;
    std::map<std::string, PrefValue> values;
};

std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

// Only these mean the file itself is bad; anything else (busy, I/O, permissions) leaves it alone.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql, int& rc) { rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
};

std::string columnString(sqlite3_stmt* s, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    int n = sqlite3_column_bytes(s, col);
    return p ? std::string(p, static_cast<std::size_t>(n)) : std::string();
}

bool readRow(sqlite3_stmt* s, std::string& key, PrefValue& v) {
    if (sqlite3_column_type(s, 0) != SQLITE_TEXT) return false;
    key = columnString(s, 0);
    std::string type = columnString(s, 1);
    int vt = sqlite3_column_type(s, 2);
    if (type == "int") {
        if (vt != SQLITE_INTEGER) return false;
        sqlite3_int64 i = sqlite3_column_int64(s, 2);
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        v = PrefValue::ofInt(static_cast<int>(i));
    } else if (type == "int64") {
        if (vt != SQLITE_INTEGER) return false;
        v = PrefValue::ofInt64(sqlite3_column_int64(s, 2));
    } else if (type == "float") {
        if (vt == SQLITE_NULL) {
            v = PrefValue::ofFloat(std::numeric_limits<float>::quiet_NaN());
        } else if (vt == SQLITE_FLOAT) {
            double d = sqlite3_column_double(s, 2);
            if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return false;  // would not fit a float
            v = PrefValue::ofFloat(static_cast<float>(d));
        } else {
            return false;
        }
    } else if (type == "string") {
        if (vt != SQLITE_TEXT) return false;
        v = PrefValue::ofString(columnString(s, 2));
    } else {
        return false;
    }
    return true;
}

// Runs a one-value query; rc carries the first error.
bool queryInt(sqlite3* db, const char* sql, sqlite3_int64& out, int& rc) {
    Stmt st(db, sql, rc);
    if (rc != SQLITE_OK) return false;
    rc = sqlite3_step(st.s);
    if (rc != SQLITE_ROW) return false;
    out = sqlite3_column_int64(st.s, 0);
    rc = SQLITE_OK;
    return true;
}

Attempt fail(Attempt a, Outcome o, std::string reason) {
    sqlite3_close_v2(a.db);
    a.db = nullptr;
    a.outcome = o;
    a.reason = oneLine(std::move(reason));
    a.values.clear();
    return a;
}

Attempt failRc(Attempt a, int rc) {
    std::string msg = a.db ? sqlite3_errmsg(a.db) : sqlite3_errstr(rc);
    return fail(std::move(a), isDamage(rc) ? Outcome::Damaged : Outcome::Unavailable, msg);
}

Attempt tryOpen(const std::string& path) {
    Attempt a;
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);  // a failure shows up as the open failing

    int rc = sqlite3_open_v2(path.c_str(), &a.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failRc(std::move(a), rc);
    sqlite3_extended_result_codes(a.db, 1);
    sqlite3_busy_timeout(a.db, 2000);

    sqlite3_int64 appId = 0, version = 0, objects = 0;
    if (!queryInt(a.db, "PRAGMA application_id", appId, rc)) return failRc(std::move(a), rc);
    if (!queryInt(a.db, "PRAGMA user_version", version, rc)) return failRc(std::move(a), rc);
    if (!queryInt(a.db, "SELECT count(*) FROM sqlite_master", objects, rc)) return failRc(std::move(a), rc);

    if (appId == 0 && objects == 0) {
        // A new (or empty) file: lay out the table.
        std::string sql = "BEGIN IMMEDIATE; " + schema("prefs") + "; PRAGMA application_id = " +
                          std::to_string(kApplicationId) + "; PRAGMA user_version = " +
                          std::to_string(kSchemaVersion) + "; COMMIT;";
        rc = sqlite3_exec(a.db, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failRc(std::move(a), rc);
    } else if (appId != kApplicationId) {
        return fail(std::move(a), Outcome::Damaged, "not a preference store");
    } else if (version == 1 && sqlite3_db_readonly(a.db, "main") != 1) {
        std::string sql = "BEGIN IMMEDIATE; " + schema("prefs_next") + "; " + kUpgradeFrom1 + " COMMIT;";
        rc = sqlite3_exec(a.db, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            if (!sqlite3_get_autocommit(a.db)) sqlite3_exec(a.db, "ROLLBACK", nullptr, nullptr, nullptr);
            return failRc(std::move(a), rc);
        }
    } else if (version != kSchemaVersion && version != 1) {
        return fail(std::move(a), Outcome::Damaged, "unknown layout version " + std::to_string(version));
    }

    {
        Stmt check(a.db, "PRAGMA quick_check", rc);
        if (rc != SQLITE_OK) return failRc(std::move(a), rc);
        rc = sqlite3_step(check.s);
        if (rc != SQLITE_ROW) return failRc(std::move(a), rc);
        std::string verdict = columnString(check.s, 0);
        if (verdict != "ok") return fail(std::move(a), Outcome::Damaged, "integrity check failed");
    }
    {
        Stmt cols(a.db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", rc);
        if (rc != SQLITE_OK) return failRc(std::move(a), rc);
        std::string names;
        while ((rc = sqlite3_step(cols.s)) == SQLITE_ROW) names += columnString(cols.s, 0) + ",";
        if (rc != SQLITE_DONE) return failRc(std::move(a), rc);
        if (names != "key,type,value,") return fail(std::move(a), Outcome::Damaged, "unexpected table layout");
    }
    {
        Stmt rows(a.db, "SELECT key, type, value FROM prefs", rc);
        if (rc != SQLITE_OK) return failRc(std::move(a), rc);
        while ((rc = sqlite3_step(rows.s)) == SQLITE_ROW) {
            std::string key;
            PrefValue v;
            if (!readRow(rows.s, key, v)) return fail(std::move(a), Outcome::Damaged, "a value of the wrong type");
            a.values[key] = std::move(v);
        }
        if (rc != SQLITE_DONE) return failRc(std::move(a), rc);
    }

    a.readOnly = sqlite3_db_readonly(a.db, "main") == 1;
    if (!a.readOnly) {
        // WAL: one synced append per write instead of journal + file + journal delete.
        // FULL: the append is synced before the commit returns, so a write survives power loss too.
        sqlite3_exec(a.db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        rc = sqlite3_exec(a.db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failRc(std::move(a), rc);
    }
    a.outcome = Outcome::Ok;
    return a;
}

const char* typeName(PrefValue::Type t) {
    switch (t) {
        case PrefValue::Type::Int: return "int";
        case PrefValue::Type::Int64: return "int64";
        case PrefValue::Type::Float: return "float";
        case PrefValue::Type::String: break;
    }
    return "string";
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::inMemory() {
    return std::unique_ptr<SqlitePreferenceStore>(new SqlitePreferenceStore());
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const std::string& path, std::string& warning) {
    warning.clear();
    auto store = inMemory();
    store->path_ = path;
    const std::string inMemoryNote = "; settings are kept in memory for this run";

    Attempt a = tryOpen(path);
    if (a.outcome == Outcome::Damaged) {
        std::string aside = moveSqliteFileAside(path);
        if (aside.empty()) {
            warning = "Preferences: " + path + " is damaged (" + a.reason + ") and could not be moved aside" +
                      inMemoryNote;
            return store;
        }
        std::string reason = a.reason;
        a = tryOpen(path);
        if (a.outcome != Outcome::Ok) {
            warning = "Preferences: " + path + " was not a valid store (" + reason + "), kept it as " + aside +
                      "; a new store could not be made (" + a.reason + ")" + inMemoryNote;
            sqlite3_close_v2(a.db);
            return store;
        }
        warning = "Preferences: " + path + " was not a valid store (" + reason + "), kept it as " + aside +
                  " and started an empty store";
    } else if (a.outcome == Outcome::Unavailable) {
        warning = "Preferences: cannot open " + path + " (" + a.reason + ")" + inMemoryNote;
        return store;
    }

    store->cache_ = std::move(a.values);
    if (a.readOnly) {
        sqlite3_close_v2(a.db);
        warning = "Preferences: " + path + " is read-only" + inMemoryNote;
        return store;
    }
    int rc = sqlite3_prepare_v3(a.db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                                SQLITE_PREPARE_PERSISTENT, &store->upsert_, nullptr);
    if (rc != SQLITE_OK) {
        warning = "Preferences: cannot write " + path + " (" + oneLine(sqlite3_errmsg(a.db)) + ")" + inMemoryNote;
        sqlite3_close_v2(a.db);
        return store;
    }
    store->db_ = a.db;
    return store;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
}

std::optional<PrefValue> SqlitePreferenceStore::get(const std::string& key) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return it->second;
}

int SqlitePreferenceStore::writeRow(const std::string& key, const PrefValue& value) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text64(upsert_, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    sqlite3_bind_text(upsert_, 2, typeName(value.type), -1, SQLITE_STATIC);
    switch (value.type) {
        case PrefValue::Type::Int: sqlite3_bind_int(upsert_, 3, value.i); break;
        case PrefValue::Type::Int64: sqlite3_bind_int64(upsert_, 3, value.i64); break;
        case PrefValue::Type::Float:
            if (std::isnan(value.f))
                sqlite3_bind_null(upsert_, 3);
            else
                sqlite3_bind_double(upsert_, 3, value.f);
            break;
        case PrefValue::Type::String:
            sqlite3_bind_text64(upsert_, 3, value.s.data(), value.s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
            break;
    }
    int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return rc;
}

void SqlitePreferenceStore::remember(const std::string& key, const PrefValue& value) {
    // The game reads its own writes even when the disk refused them.
    auto it = cache_.find(key);
    if (it != cache_.end())
        it->second = value;
    else
        cache_.emplace(key, value);
}

void SqlitePreferenceStore::set(const std::string& key, const PrefValue& value) {
    auto it = cache_.find(key);
    bool same = it != cache_.end() && it->second == value && !unsaved_.count(key);
    if (db_ && !same) {
        // Outside a transaction the statement commits (and syncs) before step returns.
        int rc = writeRow(key, value);
        if (rc == SQLITE_DONE) {
            unsaved_.erase(key);
        } else {
            unsaved_.insert(key);
            std::fprintf(stderr, "Preferences: could not save \"%s\" (%s)\n", key.c_str(), sqlite3_errmsg(db_));
        }
    }
    remember(key, value);
}

void SqlitePreferenceStore::setAll(const std::vector<std::pair<std::string, PrefValue>>& values) {
    if (values.empty()) return;
    if (db_) {
        bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (size_t i = 0; ok && i < values.size(); ++i) ok = writeRow(values[i].first, values[i].second) == SQLITE_DONE;
        if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (ok) {
            for (const auto& kv : values) unsaved_.erase(kv.first);
        } else {
            std::fprintf(stderr, "Preferences: could not save %zu values together (%s)\n", values.size(), sqlite3_errmsg(db_));
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            for (const auto& kv : values) unsaved_.insert(kv.first);
        }
    }
    for (const auto& [k, v] : values) remember(k, v);
}

std::vector<std::pair<std::string, PrefValue>> SqlitePreferenceStore::all() const {
    return {cache_.begin(), cache_.end()};
}

}  // namespace engine
