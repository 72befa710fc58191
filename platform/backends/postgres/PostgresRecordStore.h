#pragma once
// The record on a PostgreSQL server, for a service that grows past one machine: several service
// processes may share one database. A pool of connections, each with its statements prepared once;
// every change is one statement or one transaction, committed (and so durable, with the server's
// default synchronous commit) before it is reported Ok. A broken connection is reset and the call
// tried once more (every change here is safe to repeat).
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/record/RecordStore.h"

namespace record {

class PostgresRecordStore : public RecordStore {
public:
    // A line for the service's log (a start waiting on another session, say).
    using Notice = std::function<void(const std::string&)>;

    // `conninfo`: a libpq connection string or "postgresql://" address. A password is best given
    // by PGPASSWORD or a password file, not in the address; it is never printed either way.
    // nullptr when the server cannot be reached or its tables cannot be laid out; `error` says why.
    // Tables already laid out are left alone, so a start takes no lock a busy process holds; when
    // laying out must wait for another session, `say` hears it once and the start gives up after
    // about a minute.
    static std::unique_ptr<PostgresRecordStore> open(const std::string& conninfo, std::string& error,
                                                     Notice say = {}, int maxConnections = 32);
    ~PostgresRecordStore() override;

    StoreStatus createAccount(const std::string& uid, std::int64_t now) override;
    StoreStatus linkedAccount(const std::string& provider, const std::string& providerUser, const std::string& newUid,
                              std::int64_t now, Account& out) override;
    StoreStatus account(const std::string& uid, Account& out) override;
    StoreStatus updateProfile(const std::string& uid, const std::string& displayName,
                              const std::string& photoUrl) override;
    StoreStatus updateEmail(const std::string& uid, const std::string& email) override;
    StoreStatus addSession(const std::string& tokenHash, const std::string& uid, std::int64_t expiresAt) override;
    StoreStatus sessionAccount(const std::string& tokenHash, std::int64_t now, std::string& uid) override;
    StoreStatus removeSession(const std::string& tokenHash) override;
    StoreStatus removeExpiredSessions(std::int64_t now) override;
    StoreStatus write(const std::string& uid, const std::vector<Entry>& entries) override;
    StoreStatus read(const std::string& uid, Record& out) override;
    std::string describe() const override { return description_; }

    struct Connection;
    // Runs `run` on a pooled connection; once more on a fresh one if the connection broke (`run`
    // answers nothing then). For the other tables of the same database (PostgresLiveStore);
    // defined in PostgresConnection.h.
    template <class Run>
    StoreStatus withConnection(Run run);
    const std::string& conninfo() const { return conninfo_; }
    const Notice& notice() const { return say_; }

private:
    PostgresRecordStore(std::string conninfo, Notice say, int maxConnections);
    std::unique_ptr<Connection> connect(std::string& error);

    const std::string conninfo_;
    const Notice say_;
    const int maxConnections_;
    std::string description_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int opened_ = 0;
};

}  // namespace record
