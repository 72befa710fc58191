/*
 * Gives each caller a bucket of tokens that refills with time up to burst; a call costs one token
 * and is refused when less than one is left.
 */
#include "server/RateLimiter.h"

#include <algorithm>

RateLimiter::RateLimiter(double perSecond, double burst) : perSecond_(perSecond), burst_(std::max(1.0, burst)) {}

void RateLimiter::dropFull(Clock::time_point now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        double seconds = std::chrono::duration<double>(now - it->second.at).count();
        // A full bucket equals the one a new caller gets, so dropping it forgets nothing.
        if (it->second.tokens + seconds * perSecond_ >= burst_)
            it = buckets_.erase(it);
        else
            ++it;
    }
}

bool RateLimiter::allow(const std::string& caller, double& retryAfterSeconds) {
    Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> lock(mutex_);
    if (++callsSinceSweep_ >= 4096 && buckets_.size() >= 1024) {
        callsSinceSweep_ = 0;
        dropFull(now);
    }
    auto [it, added] = buckets_.try_emplace(caller, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!added) {
        double seconds = std::chrono::duration<double>(now - b.at).count();
        b.tokens = std::min(burst_, b.tokens + seconds * perSecond_);
        b.at = now;
    }
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return true;
    }
    // The time until one whole token: at 2 per second, 0.5 tokens means 0.25 seconds.
    retryAfterSeconds = perSecond_ > 0 ? (1.0 - b.tokens) / perSecond_ : 86400.0;
    return false;
}
