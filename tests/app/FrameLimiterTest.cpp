#include <gtest/gtest.h>

#include <vector>

#include "app/FrameLimiter.h"

using app::FrameLimiter;
using namespace std::chrono_literals;

namespace {
// A clock that only moves when the frame "works" or the limiter sleeps.
struct FakeTime {
    FrameLimiter::Clock::time_point now{};
    std::vector<FrameLimiter::Clock::time_point> frames;
    FrameLimiter limiter{10ms, [this] { return now; }, [this](FrameLimiter::Clock::time_point t) {
                             if (t > now) now = t;
                         }};
    void frame(FrameLimiter::Clock::duration work) {
        now += work;
        limiter.waitForNextFrame();
        frames.push_back(now);
    }
};
}  // namespace

TEST(FrameLimiter, QuickFramesWaitForTheirTurnAndLateOnesAreNotMadeUpFor) {
    FakeTime t;
    for (int i = 0; i < 5; ++i) t.frame(1ms);
    // One frame per period however quick the work.
    for (std::size_t i = 1; i < t.frames.size(); ++i) EXPECT_EQ(t.frames[i] - t.frames[i - 1], 10ms);

    // A 35 ms frame runs late; the frames after it keep the period instead of rushing.
    t.frame(35ms);
    const auto late = t.frames.back();
    t.frame(1ms);
    t.frame(1ms);
    EXPECT_EQ(t.frames[t.frames.size() - 2] - late, 10ms);
    EXPECT_EQ(t.frames.back() - t.frames[t.frames.size() - 2], 10ms);
}
