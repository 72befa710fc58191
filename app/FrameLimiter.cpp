#include "app/FrameLimiter.h"

#include <thread>

namespace app {

FrameLimiter::FrameLimiter(Clock::duration period)
    : FrameLimiter(period, [] { return Clock::now(); }, [](Clock::time_point t) { std::this_thread::sleep_until(t); }) {}

FrameLimiter::FrameLimiter(Clock::duration period, std::function<Clock::time_point()> now,
                           std::function<void(Clock::time_point)> sleepUntil)
    : period_(period), now_(std::move(now)), sleepUntil_(std::move(sleepUntil)) {}

void FrameLimiter::waitForNextFrame() {
    const Clock::time_point now = now_();
    if (!started_) {
        started_ = true;
        next_ = now;
    }
    next_ += period_;
    if (next_ <= now) {
        next_ = now;  // late: the next frame is due a whole period from now, not at once
        return;
    }
    sleepUntil_(next_);
}

}  // namespace app
