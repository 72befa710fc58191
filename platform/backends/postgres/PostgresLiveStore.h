#pragma once
// Live matches in the record's PostgreSQL database, shared by every service process on it: the
// queue is taken with SELECT ... FOR UPDATE SKIP LOCKED, so two processes never pair the same
// entry; a stored event is announced with NOTIFY, and each process LISTENs on a connection of its
// own to wake its long-polls for another process's events.
#include <atomic>
#include <memory>
#include <thread>

#include "platform/backends/postgres/PostgresRecordStore.h"
#include "platform/live/LiveStore.h"

namespace live {

class PostgresLiveStore : public LiveStore {
public:
    static std::unique_ptr<PostgresLiveStore> open(record::PostgresRecordStore& record, std::string& error);
    ~PostgresLiveStore() override;

    StoreStatus enqueue(const QueueAsk& ask, const MakeMatch& make, QueueAnswer& out) override;
    StoreStatus leaveQueue(const std::string& uid) override;
    StoreStatus queueState(const std::string& uid, std::int64_t now, QueueAnswer& out) override;
    StoreStatus loadMatch(const std::string& id, MatchRecord& out) override;
    Saved saveMatch(const MatchChange& change, std::int64_t awayMs) override;
    StoreStatus touch(const std::string& id, int player, std::int64_t now, std::int64_t awayMs) override;
    StoreStatus touchAll(std::int64_t now, std::int64_t awayMs) override;
    StoreStatus events(const std::string& id, int afterSeq, int limit, std::vector<EventRecord>& out) override;
    StoreStatus dueMatches(std::int64_t now, int limit, std::vector<std::string>& out) override;
    StoreStatus roomCounts(std::int64_t now, std::array<int, 4>& out) override;
    StoreStatus leaderboard(std::int64_t from, std::int64_t to, int limit, std::vector<LeaderRow>& out) override;
    StoreStatus leaderRow(const std::string& uid, std::int64_t from, std::int64_t to, LeaderRow& out, int& rank) override;
    void listen(std::function<void(const std::string& key)> wake) override;

private:
    explicit PostgresLiveStore(record::PostgresRecordStore& record) : record_(record) {}
    void listenLoop(std::function<void(const std::string&)> wake);

    record::PostgresRecordStore& record_;
    std::atomic<bool> stopping_{false};
    std::thread listener_;
};

}  // namespace live
