#pragma once
// The physics world on Bullet. Bullet's headers stay inside BulletWorld.cpp.
//
// What the backend does beyond PhysicsWorld.h's comments (ground friction and substeps by the
// rules of platform/physics/PlanarWorld.h, which the other backends are built on; this one keeps
// its own bookkeeping, as its settled board ages Bullet's broadphase):
// - Dynamic bodies move in the x-z plane only (y and all rotation locked). There is no world
//   gravity: each step, before the force of addForce is added, an enabled, solid, dynamic body
//   that moves loses dynamic ground friction x gravity of speed (never reversing; a body slower
//   than what static friction holds in one step stops) and is damped by exp(-damping x step).
//   Damping applies to dynamic triggers too; ground friction only to solid bodies. So a body at
//   rest gains exactly |force| x step / mass.
// - A step is cut into equal substeps so that no body travels more than 0.02 units in one
//   substep (at most 16 substeps, enough up to 96 units/s), so nothing tunnels; events still
//   refer to the whole step. Bullet's own CCD is off: it zeroes restitution.
// - Contacts combine bounciness and dynamic friction by average, refreshed every substep (so
//   setMaterial acts at once). A contact point found before the bodies touch is solved as an
//   impact if they close within the substep (full restitution) and ignored otherwise (Bullet
//   would apply a partial impulse and lose the bounce). Restitution holds down to a relative
//   speed of 0.01 units/s. Contact friction uses the dynamic frictions only. Overlaps are
//   removed by split impulses (position only, no energy).
// - Trigger overlaps are computed exactly (ShapeQueries.h) after every substep: a pair that
//   overlapped in any substep of a step counts for that step. A trigger pair that stops being
//   one because one side became solid ends with TriggerExit in the next step; a collision pair
//   that stops being one simply ends. Disabling or removing forgets silently.
// - Casts are analytic over a flat array of the enabled colliders (no allocation once warm); a
//   start touching a collider counts as a hit at distance 0 only when the cast moves into it.
//   Exact ties are resolved deterministically.
// - A settled board is not stepped: when a step started with every body still and no force
//   pending, and changed nothing (no body moved by so much as a bit, no event but the stays of
//   resting trigger overlaps, the same contacts), the next steps are skipped until something is
//   changed: a force, a velocity, a teleport, a flag, a body added or removed. A skipped step
//   reports the same stays and ages Bullet's broadphase as a real one would, so a match plays
//   exactly as if every step had run. Casts repeated on an unchanged world are answered from
//   memory.
// - Not thread-safe: one world per thread; const casts refresh a cache.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "platform/physics/PhysicsWorld.h"

namespace engine {

std::unique_ptr<PhysicsWorld> createBulletWorld();

// The same casts answered by Bullet's generic queries: a contact test for the start overlap, then
// convexSweepTest (a ray sweeps a sphere of radius 1e-4). Slow, and only as exact as Bullet's
// conservative advancement (a few millimetres on grazing hits); for tests and benchmarks that
// hold the fast casts against them. `world` must come from createBulletWorld(). An unbounded
// cast sweeps 1000 units.
std::optional<CastHit> sphereCastGeneric(const PhysicsWorld& world, Vec3 origin, float radius, Vec3 direction,
                                         float maxDistance = std::numeric_limits<float>::infinity());
std::optional<CastHit> raycastGeneric(const PhysicsWorld& world, Vec3 origin, Vec3 direction,
                                      float maxDistance = 100.0f);

// A fingerprint of Bullet's own bookkeeping (the broadphase trees and stages, the pairs and the
// contact manifolds, in their order), for tests that hold two worlds to the same history.
std::uint64_t bulletInternalsDigest(const PhysicsWorld& world);

}  // namespace engine
