#pragma once
// The physics world on Box2D: the board is a plane, so its pieces are discs and boxes in 2D.
// Box2D's headers stay inside Box2DWorld.cpp.
//
// Bodies, materials, ground friction, damping, the step's force, substeps, events, the settled
// board and the casts are PlanarWorld's (platform/physics/PlanarWorld.h); Box2D only solves the
// solid pieces' contacts in each substep:
// - Box2D sees only the solid bodies, in the x-z plane (Box2D's x, y = our x, z), scaled by 8:
//   Box2D's built-in tolerances are for objects of about a metre, and a man of radius 0.13 is then
//   1.04. Eight is a power of two, so positions and speeds go back and forth to the bit. At that
//   scale Box2D keeps at most 0.0006 units of overlap (its slop) and boxes carry a skin of 0.00125,
//   taken off their half extents so their faces stand where they are meant to.
// - Each substep is one Box2D step without warm starting. Pieces are Box2D's bullets: without its
//   continuous collision a piece would run up to a substep's travel into a cushion before being
//   pushed out, and a man rolling along one past a hole would leave the hole's trigger and enter
//   it again. Bodies still for half a second sleep, as Box2D lets them (a rebuilt world wakes them
//   all, so that is no history either).
// - Each contact takes the averages of the two materials (refreshed every substep) and restitution
//   holds down to 0.01 units/s. A pair is touching when Box2D solves its contact.
// - Whenever the set of solid bodies changes (added, removed, enabled, disabled, made a trigger
//   or solid), the Box2D world is built again from our bodies, in id order, at the next step: so
//   what Box2D does next depends only on the bodies, never on the world's history, and a shot
//   played in a reused or a new world, or in the match, plays out the same.
#include <memory>

#include "platform/physics/PhysicsWorld.h"

namespace engine {

std::unique_ptr<PhysicsWorld> createBox2DWorld();

}  // namespace engine
