#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "platform/backends/sqlite/SqliteFile.h"

#include <sqlite3.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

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

// Damaged lets open rename the file and start a new one; Unavailable makes it leave the file
// untouched and work in memory.
enum class Outcome { Ok, Damaged, Unavailable };

struct Attempt {
    Outcome outcome = Outcome::Unavailable;
    std::string reason;
    int rc = SQLITE_OK;  // of the failure
    sqlite3* db = nullptr;
    bool readOnly = false;
    std::map<std::string, PrefValue> values;
    std::vector<std::string> damagedValues;  // one warning each
};

// A key as a warning may quote it: printable, and short.
std::string shownKey(const std::string& key) {
    std::string out;
    for (unsigned char c : key.substr(0, 40)) out += c < 0x20 || c == 0x7f ? '?' : char(c);
    return '"' + out + (key.size() > 40 ? "...\"" : "\"");
}

// Past this many, the rest of a file's damaged values are counted in one line.
constexpr std::size_t kDamagedValuesNamed = 20;

// Keeps a warning on a single line whatever SQLite puts in its message; "a\nb" becomes "a b".
std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r') c = ' ';
    return s;
}

// Only these mean the file itself is bad; anything else (busy, I/O, permissions) leaves it alone.
bool isDamage(int rc) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Finalizes the statement when the scope ends, early returns included. The constructor reports
// through rc, which must be checked before s is stepped.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    Stmt(sqlite3* db, const char* sql, int& rc) { rc = sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
};

std::string columnString(sqlite3_stmt* s, int col) {
    // The text is fetched before its length because fetching may convert the value and change its
    // byte count. Using the length keeps zero bytes inside a string; an SQL null gives an empty
    // string.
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
    // A query without a row also returns false, with SQLITE_DONE left in rc.
    if (rc != SQLITE_ROW) return false;
    out = sqlite3_column_int64(st.s, 0);
    rc = SQLITE_OK;
    return true;
}

Attempt fail(Attempt a, Outcome o, std::string reason, int rc = SQLITE_ERROR) {
    sqlite3_close_v2(a.db);
    a.db = nullptr;
    a.outcome = o;
    a.reason = oneLine(std::move(reason));
    a.rc = rc;
    a.values.clear();
    a.damagedValues.clear();
    return a;
}

Attempt failRc(Attempt a, int rc) {
    std::string msg = a.db ? sqlite3_errmsg(a.db) : sqlite3_errstr(rc);
    return fail(std::move(a), isDamage(rc) ? Outcome::Damaged : Outcome::Unavailable, msg, rc);
}

// Checks that an open database is a store of ours and reads its values. A writable one is laid out
// when new and brought to today's layout when old; one only read is taken as it is.
Attempt load(Attempt a, const PrefCheck& check, bool writable) {
    int rc = SQLITE_OK;
    sqlite3_int64 appId = 0, version = 0, objects = 0;
    if (!queryInt(a.db, "PRAGMA application_id", appId, rc)) return failRc(std::move(a), rc);
    if (!queryInt(a.db, "PRAGMA user_version", version, rc)) return failRc(std::move(a), rc);
    if (!queryInt(a.db, "SELECT count(*) FROM sqlite_master", objects, rc)) return failRc(std::move(a), rc);

    if (appId == 0 && objects == 0) {
        if (!writable) {
            a.outcome = Outcome::Ok;  // nothing stored yet
            return a;
        }
        // A new (or empty) file: lay out the table.
        std::string sql = "BEGIN IMMEDIATE; " + schema("prefs") + "; PRAGMA application_id = " +
                          std::to_string(kApplicationId) + "; PRAGMA user_version = " +
                          std::to_string(kSchemaVersion) + "; COMMIT;";
        rc = sqlite3_exec(a.db, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failRc(std::move(a), rc);
    } else if (appId != kApplicationId) {
        return fail(std::move(a), Outcome::Damaged, "not a preference store");
    } else if (version == 1 && writable) {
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
        // The file's structure is checked here; a row against the table's checks is that row's
        // damage alone, judged as it is read.
        sqlite3_exec(a.db, "PRAGMA ignore_check_constraints = 1", nullptr, nullptr, nullptr);
        Stmt verdict(a.db, "PRAGMA quick_check", rc);
        if (rc != SQLITE_OK) return failRc(std::move(a), rc);
        rc = sqlite3_step(verdict.s);
        if (rc != SQLITE_ROW) return failRc(std::move(a), rc);
        if (columnString(verdict.s, 0) != "ok") return fail(std::move(a), Outcome::Damaged, "integrity check failed");
        sqlite3_exec(a.db, "PRAGMA ignore_check_constraints = 0", nullptr, nullptr, nullptr);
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
            // One bad value is that key's loss alone.
            std::optional<std::string> why;
            if (!readRow(rows.s, key, v))
                why = "holds a value that is not of its stored type";
            else if (check)
                why = check(key, v);
            if (why) {
                a.damagedValues.push_back(shownKey(key) + " " + *why);
                continue;
            }
            a.values[key] = std::move(v);
        }
        if (rc != SQLITE_DONE) return failRc(std::move(a), rc);
    }
    a.outcome = Outcome::Ok;
    return a;
}

Attempt tryOpen(const std::string& path, const PrefCheck& check) {
    Attempt a;
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);  // a failure shows up as the open failing

    int rc = sqlite3_open_v2(path.c_str(), &a.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failRc(std::move(a), rc);
    sqlite3_extended_result_codes(a.db, 1);
    sqlite3_busy_timeout(a.db, 2000);
    a.readOnly = sqlite3_db_readonly(a.db, "main") == 1;
    a = load(std::move(a), check, !a.readOnly);
    if (a.outcome != Outcome::Ok || a.readOnly) return a;
    // WAL: one synced append per write instead of journal + file + journal delete.
    // FULL: the append is synced before the commit returns, so a write survives power loss too.
    sqlite3_exec(a.db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    rc = sqlite3_exec(a.db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failRc(std::move(a), rc);
    return a;
}

// ---- reading a store whose folder takes no writes ----
//
// SQLite cannot open a WAL database for reading unless it can make or find the log's index beside
// it, and opened "immutable" it ignores the log, where the last changes may still be. So the file
// is read into memory with the committed frames of its log laid over it, as SQLite's own recovery
// would, and read from there.

constexpr std::uintmax_t kMaxReadBytes = std::uintmax_t(64) << 20;  // far beyond any store of ours

bool readWhole(const std::string& file, std::string& out, bool& exists) {
    std::error_code ec;
    exists = fs::exists(fs::symlink_status(file, ec));
    out.clear();
    if (!exists) return true;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > kMaxReadBytes) return false;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    out.resize(std::size_t(size));
    const bool ok = std::fread(out.data(), 1, out.size(), f) == out.size();
    std::fclose(f);
    return ok;
}

std::uint32_t bigEndian32(const std::string& b, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The log's running checksum over `n` bytes (a multiple of 8), in the word order its header chose.
void walChecksum(const std::string& b, std::size_t at, std::size_t n, bool bigEndianWords, std::uint32_t s[2]) {
    for (std::size_t i = at; i + 8 <= at + n; i += 8) {
        std::uint32_t x0, x1;
        if (bigEndianWords) {
            x0 = bigEndian32(b, i);
            x1 = bigEndian32(b, i + 4);
        } else {
            std::memcpy(&x0, b.data() + i, 4);
            std::memcpy(&x1, b.data() + i + 4, 4);
            if constexpr (std::endian::native == std::endian::big) {
                x0 = __builtin_bswap32(x0);
                x1 = __builtin_bswap32(x1);
            }
        }
        s[0] += x0 + s[1];
        s[1] += x1 + s[0];
    }
}

// Lays the committed frames of `wal` over the database image `db`. A log whose header does not
// check out holds nothing; frames past the first that does not check out, and those of a
// transaction without its commit frame, were never committed.
void applyLog(std::string& db, const std::string& wal) {
    constexpr std::size_t kHeader = 32, kFrameHeader = 24;
    if (wal.size() < kHeader) return;
    const std::uint32_t magic = bigEndian32(wal, 0);
    if ((magic & 0xfffffffe) != 0x377f0682 || bigEndian32(wal, 4) != 3007000) return;
    const bool bigEndianWords = magic & 1;
    const std::uint32_t pageSize = bigEndian32(wal, 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return;
    std::uint32_t sum[2] = {0, 0};
    walChecksum(wal, 0, 24, bigEndianWords, sum);
    if (sum[0] != bigEndian32(wal, 24) || sum[1] != bigEndian32(wal, 28)) return;
    const std::uint32_t salt[2] = {bigEndian32(wal, 16), bigEndian32(wal, 20)};

    std::vector<std::pair<std::uint32_t, std::size_t>> pending;  // page number, frame offset
    std::map<std::uint32_t, std::size_t> committed;
    std::uint32_t pages = 0;
    for (std::size_t at = kHeader; at + kFrameHeader + pageSize <= wal.size(); at += kFrameHeader + pageSize) {
        const std::uint32_t page = bigEndian32(wal, at), commitSize = bigEndian32(wal, at + 4);
        if (page == 0 || bigEndian32(wal, at + 8) != salt[0] || bigEndian32(wal, at + 12) != salt[1]) break;
        walChecksum(wal, at, 8, bigEndianWords, sum);
        walChecksum(wal, at + kFrameHeader, pageSize, bigEndianWords, sum);
        if (sum[0] != bigEndian32(wal, at + 16) || sum[1] != bigEndian32(wal, at + 20)) break;
        pending.emplace_back(page, at + kFrameHeader);
        if (commitSize != 0) {
            for (const auto& [p, off] : pending) committed[p] = off;
            pending.clear();
            pages = commitSize;
        }
    }
    if (pages == 0) return;
    db.resize(std::size_t(pages) * pageSize, '\0');
    for (const auto& [p, off] : committed)
        if (p <= pages) db.replace(std::size_t(p - 1) * pageSize, pageSize, wal, off, pageSize);
}

Attempt tryRead(const std::string& path, const PrefCheck& check) {
    Attempt a;
    a.readOnly = true;
    std::string image, wal;
    bool exists = false, walExists = false;
    if (!readWhole(path, image, exists) || !readWhole(path + "-wal", wal, walExists))
        return fail(std::move(a), Outcome::Unavailable, "cannot read the file", SQLITE_IOERR_READ);
    if (!exists) {
        a.outcome = Outcome::Ok;  // nothing was ever stored here
        return a;
    }
    applyLog(image, wal);
    if (image.empty()) {
        a.outcome = Outcome::Ok;
        return a;
    }
    // The image is read as a plain database file: no log of its own.
    if (image.size() >= 20) image[18] = image[19] = 1;
    int rc = sqlite3_open_v2(":memory:", &a.db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) return failRc(std::move(a), rc);
    sqlite3_extended_result_codes(a.db, 1);
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(image.size()));
    if (!bytes) return fail(std::move(a), Outcome::Unavailable, "out of memory", SQLITE_NOMEM);
    std::memcpy(bytes, image.data(), image.size());
    rc = sqlite3_deserialize(a.db, "main", bytes, sqlite3_int64(image.size()), sqlite3_int64(image.size()),
                             SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (rc != SQLITE_OK) return failRc(std::move(a), rc);
    return load(std::move(a), check, false);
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

// What the player is told of a refused write.
std::string reasonOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL: return "the disk is full";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN: return "the data folder cannot be written";
        case SQLITE_IOERR: return "the disk failed to write";
        default: return "the store refused the write";
    }
}

}  // namespace

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const std::string& path, std::string& warning) {
    std::vector<std::string> warnings;
    auto store = open(path, warnings);
    warning.clear();
    for (const std::string& w : warnings) warning += (warning.empty() ? "" : "; ") + w;
    return store;
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const std::string& path,
                                                                   std::vector<std::string>& warnings,
                                                                   const PrefCheck& check) {
    warnings.clear();
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore());
    store->path_ = path;
    const std::string nothingSaved = "; nothing will be saved in this run";
    auto refuseWrites = [&](int rc) { store->health_ = {WriteHealth::State::ReadOnly, reasonOf(rc)}; };

    Attempt a = tryOpen(path, check);
    int readOnlyBecause = SQLITE_READONLY;
    if (a.outcome == Outcome::Damaged) {
        std::string aside = moveSqliteFileAside(path);
        if (aside.empty()) {
            warnings.push_back("Preferences: " + path + " is damaged (" + a.reason + ") and could not be moved aside" +
                               nothingSaved);
            refuseWrites(SQLITE_CANTOPEN);
            return store;
        }
        const std::string reason = a.reason;
        a = tryOpen(path, check);
        if (a.outcome != Outcome::Ok) {
            warnings.push_back("Preferences: " + path + " was not a valid store (" + reason + "), kept it as " + aside +
                               "; a new store could not be made (" + a.reason + ")" + nothingSaved);
            refuseWrites(a.rc);
            return store;
        }
        warnings.push_back("Preferences: " + path + " was not a valid store (" + reason + "), kept it as " + aside +
                           " and started an empty store");
    } else if (a.outcome == Outcome::Unavailable) {
        // A folder that takes no writes, or a full disk: what is stored is still shown.
        const std::string reason = a.reason;
        readOnlyBecause = a.rc;
        a = tryRead(path, check);
        if (a.outcome != Outcome::Ok) {
            warnings.push_back("Preferences: cannot open " + path + " (" + reason + ")" + nothingSaved);
            refuseWrites(readOnlyBecause);
            return store;
        }
        warnings.push_back("Preferences: cannot write " + path + " (" + reason + "); what it holds is shown" + nothingSaved);
    } else if (a.readOnly) {
        warnings.push_back("Preferences: " + path + " is read-only; what it holds is shown" + nothingSaved);
    }

    store->cache_ = std::move(a.values);
    for (std::size_t i = 0; i < a.damagedValues.size() && i < kDamagedValuesNamed; ++i)
        warnings.push_back("Preferences: " + oneLine(a.damagedValues[i]) + "; it reads as its default");
    if (a.damagedValues.size() > kDamagedValuesNamed)
        warnings.push_back("Preferences: " + std::to_string(a.damagedValues.size() - kDamagedValuesNamed) +
                           " more damaged values read as their defaults");
    if (a.readOnly) {
        sqlite3_close_v2(a.db);
        refuseWrites(readOnlyBecause);
        return store;
    }
    int rc = sqlite3_prepare_v3(a.db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                                SQLITE_PREPARE_PERSISTENT, &store->upsert_, nullptr);
    if (rc != SQLITE_OK) {
        warnings.push_back("Preferences: cannot write " + path + " (" + oneLine(sqlite3_errmsg(a.db)) + ")" + nothingSaved);
        sqlite3_close_v2(a.db);
        refuseWrites(rc);
        return store;
    }
    store->db_ = a.db;
    return store;
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // The statement goes before its connection, which could not fully close while the statement
    // exists.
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

bool SqlitePreferenceStore::refused(int rc, const std::string& what) {
    // Said once when writes start failing, not again for every later refusal.
    if (health_.state == WriteHealth::State::Ok)
        std::fprintf(stderr, "Preferences: could not save %s (%s)\n", what.c_str(), sqlite3_errstr(rc));
    health_ = {WriteHealth::State::Failing, reasonOf(rc)};
    return false;
}

bool SqlitePreferenceStore::set(const std::string& key, const PrefValue& value) {
    return setAll({{key, value}});
}

bool SqlitePreferenceStore::setAll(const std::vector<std::pair<std::string, PrefValue>>& values) {
    bool changes = false;
    for (const auto& [k, v] : values) {
        auto it = cache_.find(k);
        changes = changes || it == cache_.end() || !(it->second == v);
    }
    if (!changes) return true;  // nothing that is not stored already
    if (!db_) return false;
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (size_t i = 0; rc == SQLITE_OK && i < values.size(); ++i) {
        rc = writeRow(values[i].first, values[i].second);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return refused(rc, values.size() == 1 ? "\"" + values[0].first + "\"" : std::to_string(values.size()) + " values together");
    }
    for (const auto& [k, v] : values) cache_.insert_or_assign(k, v);
    health_ = {};
    return true;
}

// Returns a copy, including values that could not be saved.
std::vector<std::pair<std::string, PrefValue>> SqlitePreferenceStore::all() const {
    return {cache_.begin(), cache_.end()};
}

}  // namespace engine
