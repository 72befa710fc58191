#pragma once
// The striker of the tutorial's practice board: placed, aimed and shot exactly like the match's,
// with a softer pull (2400 a unit, 14400 at most), but it plays in no match. Nothing hears of the
// end of its shot, so it stays where it stopped until the board puts it back (takeTurn), and the
// tutorial pages do not hear of its shots.
#include "striker/StrikerController.h"

class StrikerTutorial : public StrikerController {
public:
    static constexpr float THRUS_THRESTHOLD = 200.0f;
    static constexpr float MAX_THRUST = 14400.0f;

    StrikerTutorial() { thrustMultiplyer = 2400; }
};
