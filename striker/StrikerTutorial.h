#pragma once
// The striker of the tutorial's practice board: placed, aimed and shot exactly like the match's,
// with a softer pull (2400 a unit, 14400 at most), but it plays in no match. Nothing hears of the
// end of its shot, so it stays where it stopped until the board puts it back (takeTurn); it keeps
// the tutorial pages out of it, and its computer only takes the first step of the search.
#include "striker/StrikerController.h"

class StrikerTutorial : public StrikerController {
public:
    static constexpr float THRUS_THRESTHOLD = 200.0f;
    static constexpr float MAX_THRUST = 14400.0f;

    StrikerTutorial() { thrustMultiplyer = 2400; }

    // The men it may aim at: every man on the board in freestyle, none in black-and-white.
    void isAIWorking() override;
    // Moves the striker to the next spot of the sweep and stops there; only a sweep already past
    // its last spot chooses and shoots.
    void isAIWorkingPhase1() override;
    void addToAI_ShotList(engine::Vec3 dir, float distance, float slider, bool isPocket);

private:
    void chooseAndShoot();
};
