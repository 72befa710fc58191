#pragma once
// What every backend of the board's plane does the same way, written once: the bodies and their
// materials, ground friction and damping, the step's force, substeps bounded by travel, contact and
// trigger events, the settled board that is not stepped, and the casts (ColliderSet).
//
// - Dynamic bodies move in the x-z plane only. Each step, before the force of addForce is added,
//   an enabled, solid, dynamic body that moves loses dynamic ground friction x gravity of speed
//   (never reversing; a body slower than what static friction holds in one step stops) and is
//   damped by exp(-damping x step); damping applies to dynamic triggers too. So a body at rest
//   gains exactly |force| x step / mass.
// - A step is cut into equal substeps so that no body travels more than 0.02 units in one (at
//   most 16); events still refer to the whole step.
// - A solid pair enters contact when the solver reports it touching in a substep and stays in
//   contact until its gap opens beyond 0.02 units.
// - Trigger overlaps are computed exactly after every substep: a pair that overlapped in any
//   substep of a step counts for that step. A trigger pair that stops being one because one side
//   became solid ends with TriggerExit in the next step; a collision pair that stops being one
//   simply ends. Disabling or removing forgets silently.
// - A step that started with nothing moving and no force pending, and changed nothing (not a bit
//   of a position, no event but the stays of resting trigger overlaps, the same contacts), makes
//   the next steps skipped until something changes; a skipped step reports the same stays.
// - Not thread-safe: one world per thread; const casts refresh a cache.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/physics/ColliderSet.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

namespace planar {

constexpr float kMaxTravelPerSubstep = 0.02f;  // < a third of a man's radius
constexpr int kMaxSubsteps = 16;
constexpr float kRestitutionThreshold = 0.01f;  // relative speed below which a contact is inelastic
constexpr float kContactBreak = 0.02f;          // a contact ends once its gap opens beyond this

// The substeps a step of dt needs when the fastest body moves at maxSpeed.
int substepsFor(float maxSpeed, float dt);

// The speed left after a step of ground friction: 0 once static friction holds the body.
// `mud`, `mus`: the pair's averaged dynamic and static frictions.
inline float speedAfterGround(float speed, float mud, float mus, float gravity, float dt) {
    const float dec = (mud > 0.0f ? mud : 0.0f) * gravity * dt;
    const float held = (mus > 0.0f ? mus : 0.0f) * gravity * dt;
    const float hold = dec > held ? dec : held;
    return speed <= hold ? 0.0f : speed - dec;
}

inline std::uint64_t pairKey(BodyId a, BodyId b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b);
}
inline BodyId keyA(std::uint64_t k) { return BodyId(k >> 32); }
inline BodyId keyB(std::uint64_t k) { return BodyId(k & 0xffffffffu); }

}  // namespace planar

class PlanarWorld : public PhysicsWorld {
public:
    void reset() final;

    MaterialId createMaterial(const PhysicsMaterial& m) final;
    void setMaterial(MaterialId id, const PhysicsMaterial& m) final;
    PhysicsMaterial material(MaterialId id) const final { return mat(id); }
    void setGround(MaterialId material, float gravity) final;

    BodyId addBody(const BodyDesc& desc) final;
    void removeBody(BodyId id) final;
    void setEnabled(BodyId id, bool enabled) final;
    bool enabled(BodyId id) const final;

    const std::string& name(BodyId id) const final;
    const std::string& tag(BodyId id) const final;
    void setTag(BodyId id, const std::string& tag) final;
    std::uintptr_t user(BodyId id) const final;

    void setPosition(BodyId id, Vec3 p) final;
    Vec3 position(BodyId id) const final;
    void setHeading(BodyId id, float headingDeg) final;
    Vec3 velocity(BodyId id) const final;
    void setVelocity(BodyId id, Vec3 v) final;
    void addForce(BodyId id, Vec3 force) final;
    void setMass(BodyId id, float mass) final;
    float mass(BodyId id) const final;
    void setLinearDamping(BodyId id, float damping) final;
    void setTrigger(BodyId id, bool trigger) final;
    bool isTrigger(BodyId id) const final;
    void setBodyMaterial(BodyId id, MaterialId m) final;

    void step(float dt) final;
    bool lastStepSkipped() const final { return skipped_; }
    PhysicsStats stats() const final { return stats_; }
    void setSkipsSettledSteps(bool skip) final { skipWhenSettled_ = skip; }
    void drainEvents(std::vector<ContactEvent>& out) final;

    std::optional<CastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance) const final;
    std::optional<CastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance) const final;

protected:
    // What every step reads comes first, within one cache line; names and tags after it.
    struct alignas(64) Body {
        bool alive = false;
        bool dynamic = false;
        bool trigger = false;
        bool enabled = true;
        MaterialId material = kDefaultMaterial;
        float mass = 1.0f;
        float damping = 0.0f;
        Vec3 centre{};  // the shape's centre: the position plus the offset
        Vec3 velocity{};
        Vec3 force{};
        float heading = 0.0f;
        float cosH = 1.0f, sinH = 0.0f;  // of the heading
        ShapeDesc shape;
        std::uintptr_t user = 0;
        std::string name;
        std::string tag;
        // In the solver's contacts: alive, enabled and solid.
        bool solid() const { return alive && enabled && !trigger; }
        bool moves() const { return alive && enabled && dynamic; }
    };

    PlanarWorld();

    // The solver's part. Whatever it keeps of the bodies it hears of through these; it may make
    // itself again from bodies_ whenever solidsChanged() was called.
    virtual void solidsChanged() {}           // added, removed, enabled, disabled, trigger or solid
    virtual void poseChanged(BodyId) {}       // teleported or turned
    virtual void velocityChanged(BodyId) {}   // by setVelocity or the step's friction and force
    virtual void massChanged(BodyId) {}
    virtual void solverReset() {}
    // Once a step, after friction and force, before its substeps; the fastest body's speed then.
    virtual void beginStep(float /*dt*/, float /*maxSpeed*/) {}
    // Moves every enabled dynamic body (triggers too) through one substep of h, reporting each
    // solid pair it finds touching with touched().
    virtual void substep(float h) = 0;

    void touched(BodyId a, BodyId b) { touching_.push_back(planar::pairKey(a, b)); }
    const PhysicsMaterial& mat(MaterialId id) const {
        if (id < 0 || std::size_t(id) >= materials_.size()) return materials_[0];
        return materials_[std::size_t(id)];
    }
    // The gap between two solids in the plane (two boxes by their bounding circles).
    float gap(BodyId a, BodyId b) const;
    Body* get(BodyId id) {
        return id < 0 || std::size_t(id) >= bodies_.size() || !bodies_[std::size_t(id)].alive ? nullptr
                                                                                              : &bodies_[std::size_t(id)];
    }
    const Body* get(BodyId id) const {
        return id < 0 || std::size_t(id) >= bodies_.size() || !bodies_[std::size_t(id)].alive ? nullptr
                                                                                              : &bodies_[std::size_t(id)];
    }

    std::vector<Body> bodies_;

private:
    void wake() { settled_ = false; }
    void structureChanged();
    void contactPass();
    void triggerPass();
    void collectOverlap(BodyId t, BodyId o);
    bool nothingMoved() const;
    void forgetPairs(BodyId id);
    bool isTriggerPair(BodyId a, BodyId b) const;
    bool isCollisionPair(BodyId a, BodyId b) const;
    void emit(ContactKind kind, std::uint64_t key);
    void ensureCache() const;

    std::vector<PhysicsMaterial> materials_;
    MaterialId groundMaterial_ = kDefaultMaterial;
    float groundGravity_ = 0.0f;

    std::vector<ContactEvent> events_;
    std::vector<Vec3> startVel_, startCentre_;
    std::vector<std::uint64_t> contacts_;      // solid pairs in contact (sorted)
    std::vector<std::uint64_t> contactsBefore_;
    std::vector<std::uint64_t> touching_;      // pairs the solver found touching in this substep
    std::vector<std::uint64_t> merged_;
    std::vector<std::uint64_t> triggers_;      // trigger pairs overlapping after the last step (sorted)
    std::vector<std::uint64_t> stepOverlaps_;  // trigger pairs overlapping in this step (sorted)
    std::vector<std::uint64_t> overlapsNow_;   // trigger pairs overlapping after the last substep (sorted)
    std::vector<std::uint64_t> found_;
    std::vector<Vec3> passCentre_;             // where the last trigger pass saw each body
    std::vector<char> passMoved_;
    std::vector<std::size_t> passDynamic_;     // the dynamic bodies among the colliders, in id order
    std::uint64_t triggerMoves_ = 1;           // counts the passes in which a trigger moved or was placed
    std::vector<std::uint64_t> clearFor_;      // a body's clearance holds while triggerMoves_ is this
    std::vector<Vec3> clearAt_;                // where it was found clear of every trigger
    std::vector<float> clear2_;                // the square of half that clearance
    std::vector<int> entryOf_;                 // a body's entry in colliders_, or -1
    bool passFresh_ = false;                   // entryOf_ and overlapsNow_ hold for the colliders
    bool kindsChanged_ = true;                 // a body's solid, trigger or enabled flag changed since the last step
    bool placed_ = false;                      // a body was teleported since the last pass
    float dampingFor_ = -1.0f, dampingDt_ = 0.0f, dampingFactor_ = 1.0f;
    int changes_ = 0;
    bool settled_ = false;
    bool skipped_ = false;
    bool skipWhenSettled_ = true;

    mutable bool cacheDirty_ = true;
    mutable bool structureDirty_ = true;
    mutable ColliderSet colliders_;
    PhysicsStats stats_;
    const std::string empty_;
};

}  // namespace engine
