#pragma once
// Live matches for the service's accounts: the queue of each room, the matches judged by the
// referee, their event logs and long-polls, the clock's own decisions and the weekly leaderboard.
// Every change is stored before it is answered; a match lives in the store, never only here, so a
// restart (or another process on the same PostgreSQL) takes it up where it stood.
#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/live/LiveStore.h"
#include "platform/live/LiveTypes.h"
#include "server/LiveMatch.h"
#include "server/Notifier.h"

namespace live_server {

class LiveService {
public:
    using Clock = std::function<std::int64_t()>;
    struct Settings {
        std::int64_t queueEntryMs = 15000;  // a queue entry lapses unless asked again within this
        int longestWaitMs = 20000;          // the longest a long-poll is held
        std::int64_t touchEveryMs = 5000;   // how often a player's presence is written
        bool sweepByItself = true;          // false: only sweep() decides the clock (a test clock)
    };

    LiveService(live::LiveStore& store, const Referee& referee, Clock clock, Settings settings);
    ~LiveService();
    LiveService(const LiveService&) = delete;
    LiveService& operator=(const LiveService&) = delete;

    live::Reply<std::vector<live::RoomInfo>> rooms();
    live::Reply<live::QueueState> enqueue(const std::string& uid, int room, live::Variant variant);
    live::Reply<live::Ack> leaveQueue(const std::string& uid);
    // Waits up to `waitMs` for a match while the account is waiting.
    live::Reply<live::QueueState> queueState(const std::string& uid, int waitMs);

    live::Reply<live::MatchView> view(const std::string& uid, const std::string& matchId);
    // The events after `after`, waiting up to `waitMs` for one when there are none yet.
    live::Reply<std::vector<live::Event>> events(const std::string& uid, const std::string& matchId, int after, int waitMs);
    live::Reply<std::vector<live::Event>> shoot(const std::string& uid, const std::string& matchId, int turn,
                                                const live::Shot& shot);
    // `smiley` >= 0, or a line of the game's own.
    live::Reply<live::Event> chat(const std::string& uid, const std::string& matchId, int smiley, const std::string& line);

    live::Reply<live::Leaderboard> leaderboard(const std::string& uid);

    // Decides what the clock has made due (turns run out, players away). Runs by itself every
    // fraction of a second unless told not to; a test clock calls it after each step.
    void sweep();
    // Another process stored something for this key ("*": for any key).
    void wake(const std::string& key) { key == "*" ? notifier_.wakeAll() : notifier_.wake(key); }

    std::int64_t now() const { return clock_(); }

private:
    template <class T>
    live::Reply<T> answer(live::Outcome o, std::string message = {}) const;
    // Runs `change` on the match under its lock, stores what it made, and tries again from the
    // stored match when another process moved it meanwhile.
    template <class T, class Change>
    live::Reply<T> onMatch(const std::string& uid, const std::string& matchId, Change change);
    bool load(const std::string& matchId, LiveMatch& m, std::int64_t& version, live::Outcome& failure);
    void touch(const std::string& matchId, int player, std::int64_t now);
    std::mutex& lockOf(const std::string& matchId);
    void sweepLoop();

    live::LiveStore& store_;
    const Referee& referee_;
    Clock clock_;
    Settings settings_;
    Notifier notifier_;
    std::array<std::mutex, 64> matchLocks_;

    std::mutex touchMutex_;
    std::unordered_map<std::string, std::int64_t> touched_;  // match and player -> last written

    std::mutex sweepMutex_;
    std::condition_variable sweepWake_;
    bool stopping_ = false;
    std::thread sweeper_;
};

// The ISO week (Monday 00:00 UTC to the next Monday) that holds `ms`, and its name ("2026-W45").
struct Week {
    std::int64_t from = 0;
    std::int64_t to = 0;
    std::string name;
};
Week weekOf(std::int64_t ms);

}  // namespace live_server
