/*
 * Keeps one process-wide pointer to the clock in use, falls back to a system clock built on first
 * use, and derives a game-driven time of day from the engine's unscaled seconds.
 */
#include "platform/WallClock.h"

#include "platform/Time.h"

namespace engine {

namespace {
SystemWallClock& systemClock() {
    static SystemWallClock c;
    return c;
}
WallClock*& installed() {
    static WallClock* c = nullptr;
    return c;
}
}  // namespace

WallClock& WallClock::current() { return installed() ? *installed() : systemClock(); }
void WallClock::install(WallClock* clock) { installed() = clock; }

GameTimeWallClock::GameTimeWallClock(TimePoint start) : start_(start), startGameTime_(Time::unscaledTime) {}

WallClock::TimePoint GameTimeWallClock::now() const {
    // Unscaled time 90 s past construction gives start_ plus 90 s.
    auto since = std::chrono::duration<double>(Time::unscaledTime - startGameTime_);
    return start_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(since);
}

}  // namespace engine
