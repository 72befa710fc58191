#pragma once
// The geometry and the mechanics a player reasons with: straight lines past the other pieces,
// where the striker must meet a man to send it toward a hole, how fast a piece must leave to
// arrive somewhere under the board's friction, and what a contact hands on. Plain functions on
// plain data, for the computer's levels that plan.
#include <vector>

#include "ai/BoardModel.h"

namespace ai {

// How pieces move on this board: the slowing of a sliding piece, the contact numbers, and the
// force that gives the striker a speed. From the board model and the materials of the moment.
struct Mechanics {
    float strikerDecel = 0.981f;  // ground friction, units/s^2
    float manDecel = 0.981f;
    float damping = 1.0f;          // exponential, per second
    float strikerMass = 2.4f;
    float manMass = 1.8f;
    float strikerManBounce = 0.5f;
    float strikerCushionBounce = 0.55f;
    float manCushionBounce = 0.65f;
    float step = 1.0f / 300.0f;
    float maxThrust = 18000.0f;
    float minThrust = 200.0f;

    static Mechanics of(const BoardModel& model, const BoardState& board);
    // How far a piece leaving at speed v slides, and its speed after sliding d (0: it stopped).
    float reach(float v, float decel) const;
    float speedAfter(float v, float d, float decel) const;
    // The speed to leave with so as to arrive at distance d with speed `arrive`.
    float launchSpeed(float d, float arrive, float decel) const;
    float thrustFor(float strikerSpeed) const { return strikerSpeed * strikerMass / step; }
    float speedOf(float thrust) const { return thrust * step / strikerMass; }
    // A man's speed from a striker arriving at speed v, with cos(cut) the share along the contact.
    float manSpeedFrom(float v, float cosCut) const;
};

struct Disc {
    engine::Vec3 c;
    float r;
    int man;  // index in the match, or -1
};

// The solid men of the board as discs.
std::vector<Disc> discsOf(const BoardState& board, float manRadius);
// Does a disc of radius r moving from a to b pass clear of every disc but `skip` (a man index)?
bool clearPath(engine::Vec3 a, engine::Vec3 b, float r, const std::vector<Disc>& discs, int skip = -1, int skip2 = -1);

// A cut: the striker, moving from `from`, meets the man at `man` so that the man leaves toward
// `hole`. `ghost` is where the striker's centre is at contact; cosCut the share of the striker's
// way along the line of centres (1: straight on).
struct Cut {
    engine::Vec3 ghost;
    engine::Vec3 aim;  // unit vector from `from` to `ghost`
    float cosCut = 0;
    float strikerWay = 0;  // from `from` to `ghost`
    float manWay = 0;      // from the man to the hole
};
Cut cutFor(engine::Vec3 from, engine::Vec3 man, engine::Vec3 hole, float strikerRadius, float manRadius);

// The thrust that sends a man through a cut into its hole, arriving with `arrive` to spare; 0
// when even the strongest shot would not do.
float thrustForCut(const Mechanics& mech, const Cut& c, float arrive);

// How good a player's chances are from this board, on their own baseline: the best few of the
// clean cuts open to them (1 for a man sitting straight before a hole, 0 for none).
struct Chances {
    float best = 0;
    float second = 0;
};
Chances chancesFor(const BoardModel& model, const BoardState& board, int player, const std::vector<int>& targets);

}  // namespace ai
