#pragma once
// Live matches in the record's own SQLite file, through the record store's writer thread and
// readers, so that a match's money and its snapshot commit together with the record.
#include "platform/backends/sqlite/SqliteRecordStore.h"
#include "platform/live/LiveStore.h"

namespace live {

class SqliteLiveStore : public LiveStore {
public:
    // Lays out the live tables in the record's file if they are not there yet; nullptr, and the
    // reason, when that fails.
    static std::unique_ptr<SqliteLiveStore> open(record::SqliteRecordStore& record, std::string& error);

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

private:
    explicit SqliteLiveStore(record::SqliteRecordStore& record) : record_(record) {}
    record::SqliteRecordStore& record_;
};

}  // namespace live
