#pragma once
// The physics world on Bullet. Bullet's headers stay inside BulletWorld.cpp.
//
// What the backend does beyond PhysicsWorld.h's comments:
// - Dynamic bodies move in the x-z plane only (y and all rotation locked). There is no world
//   gravity: each step, before the force of addForce is added, an enabled, solid, dynamic body
//   that moves loses dynamic ground friction x gravity of speed (never reversing; a body slower
//   than what static friction holds in one step stops) and is damped by exp(-damping x step).
//   Damping applies to dynamic triggers too; ground friction only to solid bodies.
// - A step is cut into equal substeps so that no body travels more than 0.04 units in one
//   substep (at most 16), so nothing tunnels; events still refer to the whole step.
// - Contacts combine bounciness and dynamic friction by average. Restitution holds down to a
//   relative speed of 0.01 units/s. Contact friction uses the dynamic frictions only.
// - A trigger pair that stops being one because one side became solid ends with TriggerExit; a
//   collision pair that stops being one simply ends. Disabling or removing forgets silently.
// - Casts are analytic over the enabled colliders (no allocation); a touching start counts as a
//   hit at distance 0 only when the cast moves into the collider.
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

// Counters of a Bullet world, for benchmarks and tests.
struct BulletWorldStats {
    long long steps = 0;
    long long substeps = 0;
    int lastSubsteps = 0;
};
BulletWorldStats bulletWorldStats(const PhysicsWorld& world);

}  // namespace engine
