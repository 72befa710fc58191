#pragma once
// The two storages of the record, for tests that run the same against both: a SQLite file in the
// test's folder, or a PostgreSQL server the test starts for itself.
#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backends/postgres/PostgresRecordStore.h"
#include "platform/backends/sqlite/SqliteRecordStore.h"
#include "tests/cloud/CloudHarness.h"

namespace cloud_testing {

enum class Backend { Sqlite, Postgres };

class BackendSetup {
public:
    bool prepare(Backend backend, const fs::path& folder, std::string& error) {
        backend_ = backend;
        file_ = folder / "record.db";
        if (backend == Backend::Sqlite) return true;
        postgres_ = std::make_unique<PostgresServer>();
        return postgres_->start(folder, error);
    }

    // What tivolan-cloud is started with to keep its record here.
    std::vector<std::string> serviceArgs() const {
        return {"--db", backend_ == Backend::Sqlite ? file_.string() : postgres_->address()};
    }
    std::vector<std::string> serviceEnv() const {
        if (backend_ == Backend::Sqlite) return {};
        return {"PGPASSWORD=" + postgres_->password()};
    }
    // The same storage, opened in the test's own process.
    std::unique_ptr<record::RecordStore> openStore(std::string& error) const {
        if (backend_ == Backend::Sqlite) return record::SqliteRecordStore::open(file_.string(), {}, error);
        return record::PostgresRecordStore::open(postgres_->conninfo(), error);
    }
    Backend backend() const { return backend_; }
    // Runs statements on the storage itself, as an older program of ours would have; empty when
    // they ran, else the storage's message.
    std::string sql(const std::string& statements) const {
        std::string error;
        if (backend_ == Backend::Sqlite) {
            sqlite3* db = nullptr;
            char* message = nullptr;
            if (sqlite3_open(file_.c_str(), &db) != SQLITE_OK ||
                sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
                error = message ? message : sqlite3_errmsg(db);
            sqlite3_free(message);
            sqlite3_close(db);
            return error;
        }
        PGconn* pg = PQconnectdb(postgres_->conninfo().c_str());
        PGresult* r = PQexec(pg, statements.c_str());
        ExecStatusType s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) error = PQerrorMessage(pg);
        PQclear(r);
        PQfinish(pg);
        return error;
    }
    // The storage's own password, for tests that look for it where it must never be.
    std::string password() const { return postgres_ ? postgres_->password() : std::string(); }

private:
    Backend backend_ = Backend::Sqlite;
    fs::path file_;
    std::unique_ptr<PostgresServer> postgres_;
};

}  // namespace cloud_testing
