/*
 * Picks the clock the game reads, an installed one or else a shared system clock, and derives a
 * time of day that advances with the engine's unscaled time.
 */
#include "platform/WallClock.h"

#include <algorithm>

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
    // The clock's own range ends in 2262: a start near its end stops there instead of wrapping.
    using Duration = TimePoint::duration;
    const double since = std::max(0.0, Time::unscaledTime - startGameTime_);
    // Both sides are compared as seconds in double, because casting too large a count to the
    // clock's integer ticks would overflow before it could be checked.
    const double room = std::chrono::duration<double>(TimePoint::max() - start_).count();
    if (since >= room) return TimePoint::max();
    return start_ + std::chrono::duration_cast<Duration>(std::chrono::duration<double>(since));
}

}  // namespace engine
