#pragma once
// The engine's rigid-body world, as the game needs it: pieces slide on a flat board (the x-z plane,
// y up) under ground friction, collide with each other and the cushions, and fall into trigger
// volumes. A backend (our own plane solver, Bullet, Box2D) implements it; the object layer drives it through
// Collider/Rigidbody, and the computer's off-screen shots drive it directly.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace engine {

using BodyId = std::int32_t;
constexpr BodyId kNoBody = -1;
using MaterialId = std::int32_t;
constexpr MaterialId kDefaultMaterial = 0;  // bounciness 0, frictions 0.6 / 0.6, made by every world

// Bounciness and frictions of a pair are each the average of the two materials.
struct PhysicsMaterial {
    float bounciness = 0.0f;
    float staticFriction = 0.6f;
    float dynamicFriction = 0.6f;
};

enum class ShapeKind { Capsule, Box, Sphere };

struct ShapeDesc {
    ShapeKind kind = ShapeKind::Capsule;
    float radius = 0.5f;         // capsule and sphere
    float height = 2.0f;         // capsule: whole height with both caps, along world y
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box, in the body's frame
    Vec3 offset{};               // centre of the shape relative to the body position (world axes)
};

struct BodyDesc {
    std::string name;
    std::string tag;
    Vec3 position{};
    float headingDeg = 0.0f;  // turn about +y; only boxes care
    ShapeDesc shape;
    bool dynamic = false;     // false: a fixed collider (cushion, pocket)
    float mass = 1.0f;        // dynamic only
    float linearDamping = 0.0f;
    bool isTrigger = false;
    MaterialId material = kDefaultMaterial;
    bool enabled = true;
    std::uintptr_t user = 0;  // the owner's handle, handed back untouched
};

enum class ContactKind { CollisionEnter, TriggerEnter, TriggerStay, TriggerExit };

// One event concerns both bodies; the object layer tells each side about the other.
// Velocities are those the bodies had at the start of the step in which the event arose.
struct ContactEvent {
    ContactKind kind;
    BodyId a = kNoBody;
    BodyId b = kNoBody;
    Vec3 velocityA{};
    Vec3 velocityB{};
};

// Counters of a world's work, for benchmarks and tests.
struct PhysicsStats {
    long long steps = 0;
    long long substeps = 0;
    int lastSubsteps = 0;
    long long skippedSteps = 0;  // of the steps, those skipped on a settled board
};

struct CastHit {
    BodyId body = kNoBody;
    Vec3 point{};
    Vec3 normal{};
    float distance = 0.0f;
};

class PhysicsWorld {
public:
    virtual ~PhysicsWorld() = default;

    // Back to what a new world is: no bodies (the next one gets id 0 again), the default material
    // alone, no ground. What is built on it then plays to the bit as in a new world; only the
    // memory the world had made for itself is kept.
    virtual void reset() = 0;

    virtual MaterialId createMaterial(const PhysicsMaterial& m) = 0;
    // Changes every body using the material, from the next step on.
    virtual void setMaterial(MaterialId id, const PhysicsMaterial& m) = 0;
    virtual PhysicsMaterial material(MaterialId id) const = 0;
    // The board surface under every dynamic body: its material and the gravity pressing on it.
    virtual void setGround(MaterialId material, float gravity) = 0;

    virtual BodyId addBody(const BodyDesc& desc) = 0;
    virtual void removeBody(BodyId id) = 0;
    // A disabled body takes no part in steps, events or casts; its pairs are forgotten silently.
    virtual void setEnabled(BodyId id, bool enabled) = 0;
    virtual bool enabled(BodyId id) const = 0;

    virtual const std::string& name(BodyId id) const = 0;
    virtual const std::string& tag(BodyId id) const = 0;
    virtual void setTag(BodyId id, const std::string& tag) = 0;
    virtual std::uintptr_t user(BodyId id) const = 0;

    // Teleports; velocity is kept.
    virtual void setPosition(BodyId id, Vec3 p) = 0;
    virtual Vec3 position(BodyId id) const = 0;
    virtual void setHeading(BodyId id, float headingDeg) = 0;
    virtual Vec3 velocity(BodyId id) const = 0;
    virtual void setVelocity(BodyId id, Vec3 v) = 0;
    // A continuous force for the next step only: the speed gained is |force| x step / mass.
    virtual void addForce(BodyId id, Vec3 force) = 0;
    virtual void setMass(BodyId id, float mass) = 0;
    virtual float mass(BodyId id) const = 0;
    virtual void setLinearDamping(BodyId id, float damping) = 0;
    virtual void setTrigger(BodyId id, bool trigger) = 0;
    virtual bool isTrigger(BodyId id) const = 0;
    virtual void setBodyMaterial(BodyId id, MaterialId m) = 0;

    // Advances by one fixed step and queues the step's events.
    virtual void step(float dt) = 0;
    // True when the last step had nothing to do and was skipped: no body moved in the step before
    // and nothing was changed since (no force, teleport, velocity, flag or body added or removed).
    // Every body kept its pose exactly; resting trigger overlaps still report their stay.
    virtual bool lastStepSkipped() const { return false; }
    virtual PhysicsStats stats() const { return {}; }
    // Settled boards skip their steps unless told not to (tests compare the two).
    virtual void setSkipsSettledSteps(bool) {}
    // Moves the queued events into `out` (appending) in the order they arose.
    virtual void drainEvents(std::vector<ContactEvent>& out) = 0;

    // First collider along the ray within maxDistance; triggers count; a collider that contains
    // the origin is never reported.
    virtual std::optional<CastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = 100.0f) const = 0;
    // First collider touched by a sphere swept along the direction; triggers count; a collider
    // that already overlaps the sphere at the origin is never reported.
    virtual std::optional<CastHit> sphereCast(Vec3 origin, float radius, Vec3 direction,
                                              float maxDistance = std::numeric_limits<float>::infinity()) const = 0;
};

}  // namespace engine
