#pragma once
// The physics world made for the board alone: discs and turned boxes in the x-z plane, solved by
// our own code (PlanarWorld.h holds what it shares with the other backends).
//
// - Every round collider (capsule, sphere) is a disc of its radius; boxes are their footprints.
//   Two boxes never collide (the board has no moving boxes).
// - Each substep, the pairs with a moving body among them that overlap or close their gap within
//   the substep are solved together as impacts, by impulses along the line of centres at the
//   moment the gap closes (up to 20 rounds over the contacts): a pair leaves with the averaged
//   bounciness times the speed it came in with (Newton's law, exactly, down to 0.01 units/s;
//   slower contacts are inelastic), and the averaged dynamic friction holds the sliding along a
//   contact within Coulomb's bound. Resting men pressed together (overlapping) take part in the
//   same solve, held apart without bounce, so a push runs through a packed cluster at once; a man
//   set moving meets those a gap away in the next substep. Bodies then move by their velocity, a
//   body struck part way through the substep by its old velocity until the gap closed, and
//   whatever overlaps by more than 0.0005 units is pushed apart without speed. A pair that
//   overlaps or closes counts as touching.
// - A body at rest (its velocity exactly zero, as ground friction leaves it) is not moved and is
//   only looked at when a moving body comes near. The pairs are listed among the bodies the
//   step's fastest one could reach, with a margin, and kept for the steps after until a body has
//   moved half of it.
// - Everything runs in id order: the same bodies play the same way whatever the world's history.
#include <memory>

#include "platform/physics/PhysicsWorld.h"

namespace engine {

std::unique_ptr<PhysicsWorld> createPlaneWorld();

}  // namespace engine
