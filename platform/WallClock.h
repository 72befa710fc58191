#pragma once
// The time of day as the game reads it (reward periods and their countdowns). The program
// installs the system clock or one that starts at a given moment; tests drive a manual one, so
// nothing the game measures depends on when a test happens to run.
#include <chrono>

namespace engine {

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~WallClock() = default;
    virtual TimePoint now() const = 0;

    // The clock in use; the system clock until the program installs another.
    static WallClock& current();
    static void install(WallClock* clock);  // not owned; nullptr restores the system clock
};

class SystemWallClock : public WallClock {
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
};

// Stands still until told to move.
class ManualWallClock : public WallClock {
public:
    explicit ManualWallClock(TimePoint start = {}) : now_(start) {}
    TimePoint now() const override { return now_; }
    void set(TimePoint t) { now_ = t; }
    template <class Rep, class Period> void advance(std::chrono::duration<Rep, Period> d) {
        now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(d);
    }

private:
    TimePoint now_;
};

// Starts at a given moment and then runs with the engine's unscaled clock, so a headless run that
// waits an hour of game time sees an hour pass, whatever the machine's own clock says.
class GameTimeWallClock : public WallClock {
public:
    explicit GameTimeWallClock(TimePoint start);
    TimePoint now() const override;

private:
    TimePoint start_;
    double startGameTime_;
};

}  // namespace engine
