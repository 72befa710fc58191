#pragma once
// The record's operations with every check an account's request needs: sign-in and sessions,
// the account's texts, the record's numbers. The record service carries them over HTTP; the
// game's embedded record calls them in-process, on its own file. Thread-safe, like the store.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/record/RecordStore.h"
#include "platform/record/RecordTypes.h"

namespace record {

// Milliseconds since the Unix epoch.
std::int64_t systemClockMs();

class RecordService {
public:
    struct Settings {
        std::int64_t sessionLifetimeMs = 30LL * 24 * 3600 * 1000;
        // Shared with the stand-in social provider; empty: social sign-in is refused.
        std::string socialSecret;
        // The remote configuration handed out by config().
        nlohmann::json config = defaultConfig();
    };
    using Clock = std::function<std::int64_t()>;

    // What the configuration holds when none is given: the game's own defaults.
    static nlohmann::json defaultConfig();

    RecordService(RecordStore& store, Settings settings, Clock clock = systemClockMs);

    Reply<Session> signInAnonymously();
    Reply<Session> signInWithCredential(std::string_view credential);
    // The account of a live session.
    Reply<std::string> authenticate(std::string_view token);
    Reply<Ack> signOut(std::string_view token);

    Reply<Account> account(const std::string& uid);
    Reply<Account> updateProfile(const std::string& uid, std::string_view displayName, std::string_view photoUrl);
    Reply<Account> updateEmail(const std::string& uid, std::string_view email);

    // `uid` is the signed-in account, `owner` the account whose record is named.
    Reply<Ack> write(const std::string& uid, const std::string& owner, std::vector<Entry> entries);
    Reply<Record> read(const std::string& uid, const std::string& owner);
    Reply<nlohmann::json> config();

    std::int64_t now() const { return clock_(); }

private:
    template <class T>
    Reply<T> answer(Status status, std::string message = {}) const;
    Reply<Session> startSession(Account account, std::int64_t now);
    void sweepSessions(std::int64_t now);

    RecordStore& store_;
    Settings settings_;
    Clock clock_;
    std::atomic<std::int64_t> lastSweep_{0};
};

}  // namespace record
