#pragma once
// The record in one SQLite file: the service's default storage and the game's embedded record.
// WAL with synchronous=FULL, so a change reported Ok is on disk. Changes go through one writer
// thread that commits whatever has queued up meanwhile as one transaction (each change in a
// savepoint of its own), so concurrent writers share a sync instead of waiting for one each;
// reads run on a pool of connections beside it.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/record/RecordStore.h"

namespace record {

class SqliteRecordStore : public RecordStore {
public:
    enum class OnDamage {
        Refuse,     // the service: a file it cannot use stops it
        MoveAside,  // the embedded record: a damaged file is kept aside and a new one begun
    };
    struct Options {
        OnDamage onDamage = OnDamage::Refuse;
        int busyTimeoutMs = 5000;
    };

    // Opens or makes the record file at `path`.
    // Refuse: nullptr when the file cannot be used now, with the reason in `message`.
    // MoveAside: never nullptr. A file that is not a valid record is renamed to
    // "<path>.damaged-<n>" and a new one takes its place; a file that cannot be opened now
    // (locked, unreadable) is tried again by every later call, which answers Unavailable until it
    // opens. `message` gets one line for the caller to print, or is cleared.
    static std::unique_ptr<SqliteRecordStore> open(const std::string& path, Options options, std::string& message);
    ~SqliteRecordStore() override;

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
    std::string describe() const override { return "sqlite " + path_; }

    struct Connection;
    // For the other tables of the same file (SqliteLiveStore): a change runs on the writer thread,
    // in a savepoint of its own inside the batch's transaction (undone alone unless Ok); a query
    // runs on a reader beside it.
    StoreStatus change(std::function<StoreStatus(Connection&)> run);
    StoreStatus query(const std::function<StoreStatus(Connection&)>& run);

private:
    struct WriteJob {
        std::function<StoreStatus(Connection&)> run;
        StoreStatus result = StoreStatus::Unavailable;
        bool done = false;
    };

    SqliteRecordStore(std::string path, Options options);
    // Opens the writer's connection and lays out the file once; false while it cannot.
    bool ensureOpen(std::string* message);
    void writerLoop();
    void commitBatch(std::vector<WriteJob*>& batch);

    const std::string path_;
    const Options options_;

    std::mutex openMutex_;
    std::unique_ptr<Connection> writer_;  // used by the writer thread alone once open
    bool open_ = false;

    std::mutex readersMutex_;
    std::vector<std::unique_ptr<Connection>> idleReaders_;

    std::mutex jobsMutex_;
    std::condition_variable jobsQueued_;
    std::condition_variable jobsDone_;
    std::deque<WriteJob*> jobs_;
    bool stopping_ = false;
    std::thread writerThread_;
};

}  // namespace record
