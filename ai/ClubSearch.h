#pragma once
// The level "Club": the first search's pocket shots from its baseline samples, and the cuts a
// player sees from the same samples (the striker sent to where it must meet a man for the man to
// run into a hole), each given the power its man needs to reach the hole (from the board's
// friction and the bounce of the contact) and checked for where the striker runs on after the
// contact (with the physics casts). It takes the surest shot that keeps the striker on the board,
// and aims it with a steady but human hand.
#include "ai/ComputerSearch.h"
#include "ai/ShotGeometry.h"

namespace ai {

struct ClubChoice {
    bool found = false;
    bool pocketShot = false;
    float x = 0;
    float headingDeg = 0;
    float thrust = 0;
};

// How far the hand strays: the aim in degrees and the power as a share, one standard deviation.
struct ClubHand {
    float aimDegrees = 0.45f;
    float power = 0.04f;
};

class ClubSearch {
public:
    // `lists` and `found` are the first search's (valid men, and what its probes found at every
    // sample); `baselineZ` the striker's baseline. Draws the hand's error from engine::Random.
    // `holes` are the pockets' centres.
    static ClubChoice choose(const SearchBoard& b, const ValidLists& lists, const Candidates& found, const Mechanics& k,
                             float baselineZ, float pieceY, const std::vector<engine::Vec3>& holes,
                             const ClubHand& hand = {});

    // Where a striker leaving `from` along `dir` at speed `v` runs after it meets the man that the
    // cast finds first: true when it would drop into a hole. For tests.
    static bool strikerDrops(const SearchBoard& b, const Mechanics& k, engine::Vec3 from, engine::Vec3 dir, float v);
};

}  // namespace ai
