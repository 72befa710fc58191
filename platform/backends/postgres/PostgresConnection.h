#pragma once
// A connection of the record's PostgreSQL pool and a statement's result; shared by the record's
// store and the live matches kept in the same database.
#include <libpq-fe.h>

#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/postgres/PostgresRecordStore.h"

namespace record {

// A statement's result, cleared when it goes.
class PgResult {
public:
    explicit PgResult(PGresult* r) : r_(r) {}
    ~PgResult() { PQclear(r_); }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
    ExecStatusType status() const { return PQresultStatus(r_); }
    bool ok() const { return status() == PGRES_COMMAND_OK || status() == PGRES_TUPLES_OK; }
    int rows() const { return PQntuples(r_); }
    std::string text(int row, int col) const {
        return std::string(PQgetvalue(r_, row, col), static_cast<std::size_t>(PQgetlength(r_, row, col)));
    }
    bool null(int row, int col) const { return PQgetisnull(r_, row, col) != 0; }
    std::string affected() const { return PQcmdTuples(r_); }
    // The SQLSTATE of a failure ("23503" is a broken reference).
    std::string state() const {
        const char* s = PQresultErrorField(r_, PG_DIAG_SQLSTATE);
        return s ? s : "";
    }

private:
    PGresult* r_;
};

using Result = PgResult;

struct PostgresRecordStore::Connection {
    PGconn* pg = nullptr;
    ~Connection() { PQfinish(pg); }

    // A statement prepared with the connection, by name.
    Result run(const char* statement, std::initializer_list<std::string> params) {
        std::vector<const char*> values;
        values.reserve(params.size());
        for (const std::string& p : params) values.push_back(p.c_str());
        return Result(PQexecPrepared(pg, statement, int(values.size()), values.data(), nullptr, nullptr, 0));
    }
    // A statement of its own, parameters bound, never written into the text.
    Result exec(const char* sql, const std::vector<std::string>& params) {
        std::vector<const char*> values;
        values.reserve(params.size());
        for (const std::string& p : params) values.push_back(p.c_str());
        return Result(PQexecParams(pg, sql, int(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
    }
    bool broken() const { return PQstatus(pg) != CONNECTION_OK; }
};

// Lays out tables: `statements` in one transaction that first takes the advisory lock `lock`.
// No lock is waited for longer than a moment; while another session holds one, `say` hears it
// once (with the sessions in a transaction) and the layout is tried again, for about a minute,
// after which `error` says who holds the tables.
bool layOutTables(PGconn* pg, long long lock, const std::string& statements, const PostgresRecordStore::Notice& say,
                  std::string& error);

// One value of a query without parameters, or nothing when it failed or had no row.
std::optional<std::string> queryValue(PGconn* pg, const char* sql);

template <class Run>
inline StoreStatus PostgresRecordStore::withConnection(Run run) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<Connection> c;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            released_.wait(lock, [this] { return !idle_.empty() || opened_ < maxConnections_; });
            if (!idle_.empty()) {
                c = std::move(idle_.back());
                idle_.pop_back();
            } else {
                ++opened_;
            }
        }
        if (!c) {
            std::string error;
            c = connect(error);
            if (!c) {
                std::lock_guard<std::mutex> lock(mutex_);
                --opened_;
                released_.notify_one();
                return StoreStatus::Unavailable;
            }
        }
        std::optional<StoreStatus> outcome = run(*c);
        std::lock_guard<std::mutex> lock(mutex_);
        if (outcome) {
            idle_.push_back(std::move(c));
            released_.notify_one();
            return *outcome;
        }
        --opened_;  // dropped; the next attempt opens a fresh one
        released_.notify_one();
    }
    return StoreStatus::Unavailable;
}

}  // namespace record
