#pragma once
// A token bucket per caller: `perSecond` requests a second on average, up to `burst` at once.
// A caller not seen for a while costs nothing: full buckets are dropped from time to time.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

class RateLimiter {
public:
    RateLimiter(double perSecond, double burst);

    // True when `caller` may go on now (and one request is counted); otherwise false, and
    // `retryAfterSeconds` says when the next one would be allowed.
    bool allow(const std::string& caller, double& retryAfterSeconds);

private:
    using Clock = std::chrono::steady_clock;
    struct Bucket {
        double tokens = 0;
        Clock::time_point at;
    };
    void dropFull(Clock::time_point now);

    const double perSecond_;
    const double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::size_t callsSinceSweep_ = 0;
};
