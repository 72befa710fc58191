#pragma once
// A connection of the record's SQLite file with its statements prepared once, and a statement in
// use; shared by the record's store and the live matches kept in the same file.
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/backends/sqlite/SqliteRecordStore.h"

namespace record {

struct SqliteRecordStore::Connection {
    sqlite3* db = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> statements;

    ~Connection() {
        for (auto& [sql, st] : statements) sqlite3_finalize(st);
        sqlite3_close_v2(db);
    }
    int exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
};

// A prepared statement in use: bound, stepped, and reset when it goes. `sql` must be a literal:
// its address is the key of the prepared statement.
class SqliteStatement {
public:
    SqliteStatement(SqliteRecordStore::Connection& c, const char* sql) {
        auto it = c.statements.find(sql);
        if (it != c.statements.end()) {
            s_ = it->second;
        } else if (sqlite3_prepare_v3(c.db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr) == SQLITE_OK) {
            c.statements.emplace(sql, s_);
        } else {
            s_ = nullptr;
        }
    }
    ~SqliteStatement() {
        if (s_) {
            sqlite3_reset(s_);
            sqlite3_clear_bindings(s_);
        }
    }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool ready() const { return s_ != nullptr; }
    SqliteStatement& bind(int i, const std::string& text) {
        if (s_) sqlite3_bind_text64(s_, i, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        return *this;
    }
    SqliteStatement& bind(int i, std::int64_t v) {
        if (s_) sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    SqliteStatement& bind(int i, int v) { return bind(i, std::int64_t(v)); }
    int step() { return s_ ? sqlite3_step(s_) : SQLITE_ERROR; }
    sqlite3_stmt* get() const { return s_; }
    std::string text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
        return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s_, col))) : std::string();
    }
    std::int64_t integer(int col) const { return sqlite3_column_int64(s_, col); }

private:
    sqlite3_stmt* s_ = nullptr;
};

}  // namespace record
