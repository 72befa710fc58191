#pragma once
// Paces a window's frames: at most one per period (60 a second), whether or not the display
// waits for its refresh. A frame that ran late is not made up for by a burst of quick ones.
#include <chrono>
#include <functional>

namespace app {

class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration kSixtyAFrame = std::chrono::microseconds(16667);

    explicit FrameLimiter(Clock::duration period = kSixtyAFrame);
    // For tests: a clock and a sleep of their own.
    FrameLimiter(Clock::duration period, std::function<Clock::time_point()> now,
                 std::function<void(Clock::time_point)> sleepUntil);

    // Call once a frame, after it is drawn: waits until the next frame is due.
    void waitForNextFrame();

private:
    Clock::duration period_;
    std::function<Clock::time_point()> now_;
    std::function<void(Clock::time_point)> sleepUntil_;
    Clock::time_point next_{};
    bool started_ = false;
};

}  // namespace app
