#pragma once
// The service's clock for tests (--test-clock): it starts where it is told and moves only when a
// test asks it to, through a route on the loopback that exists only with the option. Then no
// test waits a real minute for a turn to run out or a player to be away.
#include <atomic>
#include <cstdint>

namespace live_server {

class TestClock {
public:
    explicit TestClock(std::int64_t startMs) : now_(startMs) {}
    std::int64_t now() const { return now_.load(); }
    std::int64_t advance(std::int64_t ms) { return now_ += ms; }

private:
    std::atomic<std::int64_t> now_;
};

}  // namespace live_server
