#pragma once
// Wakes the long-polls waiting on a key (a match, or an account waiting in the queue) when
// something is stored for it, in this process or, through the store's listener, in another.
// A poll registers before it reads the store, so a wake between its read and its wait is kept.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace live_server {

class Notifier {
public:
    class Watch {
    public:
        Watch(Notifier& n, std::string key);
        ~Watch();
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;
        // True when the key was woken since the watch began (or since the last wait that said so);
        // false at the deadline.
        bool wait(std::chrono::steady_clock::time_point deadline);

    private:
        Notifier& n_;
        std::string key_;
        std::uint64_t seen_ = 0;
    };

    void wake(const std::string& key);
    // Every key: what was stored meanwhile may have gone unannounced (a listener made again).
    void wakeAll();

private:
    struct Slot {
        std::condition_variable cv;
        std::uint64_t version = 0;
        int watchers = 0;
    };
    std::mutex mutex_;
    std::unordered_map<std::string, std::unique_ptr<Slot>> slots_;
};

}  // namespace live_server
