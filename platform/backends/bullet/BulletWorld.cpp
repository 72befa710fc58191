#include "platform/backends/bullet/BulletWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/physics/ColliderSet.h"
#include "platform/physics/PlanarWorld.h"

namespace engine {
namespace {

// Broadphase groups: triggers take no part in Bullet's pairs at all (their overlaps are computed
// exactly by shapeq), static solids meet only dynamic solids.
constexpr int kGroupDynamic = btBroadphaseProxy::DefaultFilter;
constexpr int kGroupStatic = btBroadphaseProxy::StaticFilter;
constexpr int kGroupTrigger = btBroadphaseProxy::SensorTrigger;

constexpr float kTouchDistance = 1e-4f;        // a contact this close counts as touching
constexpr float kIgnoredDistance = 1e30f;      // beyond Bullet's processing threshold: not solved
using planar::kRestitutionThreshold;
constexpr int kSolverIterations = 20;
constexpr float kGenericUnbounded = 1000.0f;
constexpr float kProbeRadius = 1e-4f;          // the generic ray's sphere
constexpr int kPoolSize = 64;

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

using planar::keyA;
using planar::keyB;
using planar::pairKey;

// Binary search, so the vector must already be in ascending order; on an unsorted one it can miss
// a key that is there.
inline bool contains(const std::vector<std::uint64_t>& sorted, std::uint64_t k) {
    return std::binary_search(sorted.begin(), sorted.end(), k);
}
// Keeps the order that contains() relies on and leaves out duplicates, so a pair found in several
// substeps is stored once.
inline void insertSorted(std::vector<std::uint64_t>& sorted, std::uint64_t k) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), k);
    if (it == sorted.end() || *it != k) sorted.insert(it, k);
}

// One slot of bodies_, whose index is the BodyId. A removed body keeps its slot with alive false,
// so ids are not handed out twice. The rigid body holds a plain pointer to btShape; rb is declared
// after it and so is destroyed first.
struct Body {
    bool alive = false;
    std::string name;
    std::string tag;
    std::uintptr_t user = 0;
    // As described by the caller; the minimum sizes are applied where the Bullet shape and the
    // cast arrays are built from it.
    ShapeDesc shape;
    bool dynamic = false;
    float mass = 1.0f;
    float damping = 0.0f;
    bool trigger = false;
    MaterialId material = kDefaultMaterial;
    bool enabled = true;
    float heading = 0.0f;
    // Sum of the addForce calls since the last full step, which uses it once and clears it.
    Vec3 force{};
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btRigidBody> rb;
    // Whether rb is registered with Bullet's world; a disabled body keeps its rb but is not
    // registered.
    bool inWorld = false;
    // Where the last collision pass saw it, and whether it had moved since the pass before.
    btTransform seenPose;
    int seenProxy = -1;  // the unique id of its broadphase proxy then (a new proxy is a new box)
    bool moved = true;
};

// Hashes the raw bits and not the values, so 0.0 and -0.0 give different results.
inline std::uint64_t fnvBits(std::uint64_t h, const float* f, int n) {
    for (int i = 0; i < n; ++i) {
        std::uint32_t b;
        std::memcpy(&b, &f[i], sizeof b);
        h = (h ^ b) * 1099511628211ull;
    }
    return h;
}

// Bit for bit: a step that moved nothing leaves every bit as it was.
inline bool samePoseBits(const btTransform& a, const btTransform& b) {
    // Only x, y and z of each row are compared, as the fourth float of a btVector3 is padding that
    // may differ between equal poses. Unlike samePose, this tells 0.0 from -0.0.
    const btMatrix3x3 &ra = a.getBasis(), &rb = b.getBasis();
    return std::memcmp(ra[0].m_floats, rb[0].m_floats, 3 * sizeof(btScalar)) == 0 &&
           std::memcmp(ra[1].m_floats, rb[1].m_floats, 3 * sizeof(btScalar)) == 0 &&
           std::memcmp(ra[2].m_floats, rb[2].m_floats, 3 * sizeof(btScalar)) == 0 &&
           std::memcmp(a.getOrigin().m_floats, b.getOrigin().m_floats, 3 * sizeof(btScalar)) == 0;
}

class BulletWorldImpl;

// Bullet's world, trimmed to what pieces sliding on a board need. Bodies only translate (rotation
// is locked and owned by the game), the owner sets velocities itself (no gravity, no Bullet
// damping), nothing sleeps (a board at rest skips whole steps instead, see BulletWorld.h), and
// just before the contacts are solved the owner fixes up the
// contact points (average materials, no partial speculative impulses), records contact events and
// hands over the manifolds that need solving; they are solved as one group, without islands.
// The dispatcher knows its world, so that the narrow phase can pass over pairs at rest.
class OwnedDispatcher : public btCollisionDispatcher {
public:
    // The owner is still being constructed when this runs, so its pointer may only be stored here,
    // not used.
    OwnedDispatcher(btCollisionConfiguration* c, BulletWorldImpl* owner) : btCollisionDispatcher(c), owner(owner) {
        setNearCallback(nearCallback);
    }
    BulletWorldImpl* owner;

private:
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
};

// Replaces stages of Bullet's own substep. Collision detection begins with updateAabbs, which
// leads to collisionPass; then solveConstraints lets the owner prepare the contacts and solves
// them; integrateTransforms moves the bodies last, with the velocities the solver left.
class SteppedWorld : public btDiscreteDynamicsWorld {
public:
    SteppedWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                 BulletWorldImpl* owner)
        : btDiscreteDynamicsWorld(d, b, s, c), owner_(owner) {}

    void solveConstraints(btContactSolverInfo& info) override;
    void updateAabbs() override;
    // Refilled in each substep. The manifolds belong to the dispatcher, so the pointers must not
    // be used after the substep that collected them.
    std::vector<btPersistentManifold*> toSolve;

protected:
    // Damping was already applied in step(), and integrateTransforms writes the interpolation pose
    // itself, so there is nothing left to predict.
    void predictUnconstraintMotion(btScalar) override {}
    // Bullet would integrate every body's motion to look for continuous-collision candidates;
    // with CCD off it only resets the hit fractions.
    void createPredictiveContacts(btScalar) override {
        releasePredictiveContacts();
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
    }
    // Islands serve sleeping and split solving; here nothing sleeps and the manifolds are solved
    // as one group.
    void calculateSimulationIslands() override {}
    void updateActivationState(btScalar) override {}
    // Moves only the origin and leaves the basis alone, so a box keeps the heading the game gave
    // it. It starts from the current world transform, because the solver has already put its
    // split-impulse push-out there.
    void integrateTransforms(btScalar dt) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject()) continue;
            btTransform t = body->getWorldTransform();
            t.setOrigin(t.getOrigin() + body->getLinearVelocity() * dt);
            body->setWorldTransform(t);
            // The interpolation pose is kept equal to the real one, as moveTo also does, so Bullet
            // code reading either sees the same place.
            body->setInterpolationWorldTransform(t);
        }
    }

private:
    BulletWorldImpl* owner_;
};

class BulletWorldImpl final : public PhysicsWorld {
public:
    BulletWorldImpl() { build(); }

    ~BulletWorldImpl() override { tearDown(); }

    void reset() override {
        tearDown();
        bodies_.clear();
        materials_.clear();
        groundMaterial_ = kDefaultMaterial;
        groundGravity_ = 0.0f;
        events_.clear();
        contacts_.clear();
        triggers_.clear();
        stepOverlaps_.clear();
        changes_ = 0;
        settled_ = skipped_ = false;
        cacheDirty_ = structureDirty_ = true;
        build();
    }

    // ---- materials ----
    MaterialId createMaterial(const PhysicsMaterial& m) override {
        materials_.push_back(m);
        return MaterialId(materials_.size() - 1);
    }
    // An unknown id changes nothing. Bodies store only the id and the properties are looked up
    // while stepping, so a new value also reaches contacts that already exist.
    void setMaterial(MaterialId id, const PhysicsMaterial& m) override {
        if (id >= 0 && std::size_t(id) < materials_.size()) materials_[id] = m;
        wake();
    }
    PhysicsMaterial material(MaterialId id) const override { return mat(id); }
    // The gravity here only scales the friction between bodies and ground in step(); Bullet's own
    // gravity stays zero. With zero or less, bodies slide without ground friction.
    void setGround(MaterialId material, float gravity) override {
        groundMaterial_ = material;
        groundGravity_ = gravity;
        wake();
    }

    // ---- bodies ----
    BodyId addBody(const BodyDesc& d) override {
        // Slots are only appended, so the index is a fresh id even after removals.
        BodyId id = BodyId(bodies_.size());
        bodies_.emplace_back();
        // The reference holds only until bodies_ grows again. The shape and the rigid body are
        // separate heap objects, so the pointers Bullet keeps survive a reallocation of the
        // vector.
        Body& b = bodies_.back();
        b.alive = true;
        b.name = d.name;
        b.tag = d.tag;
        b.user = d.user;
        b.shape = d.shape;
        b.dynamic = d.dynamic;
        // Keeps the mass above zero, since step() divides by it and Bullet takes a zero mass to
        // mean a static body. Written as a comparison, it also turns a NaN into the minimum.
        b.mass = d.mass > 1e-6f ? d.mass : 1e-6f;
        b.damping = d.linearDamping;
        b.trigger = d.isTrigger;
        b.material = d.material;
        b.enabled = d.enabled;
        b.heading = d.headingDeg;

        const float r = std::max(d.shape.radius, 1e-4f);
        switch (d.shape.kind) {
            case ShapeKind::Capsule:
                // Bullet measures a capsule between the centres of its caps, the descriptor from
                // end to end: height 1.8 with radius 0.3 gives 1.2. A height below two radii gives
                // 0, which is a sphere.
                b.btShape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, d.shape.height - 2.0f * r));
                break;
            case ShapeKind::Sphere:
                b.btShape = std::make_unique<btSphereShape>(r);
                break;
            case ShapeKind::Box: {
                Vec3 h = d.shape.halfExtents;
                auto box = std::make_unique<btBoxShape>(btVector3(std::max(h.x, 1e-4f), std::max(h.y, 1e-4f), std::max(h.z, 1e-4f)));
                box->setMargin(0.0f);  // exact corners
                b.btShape = std::move(box);
                break;
            }
        }
        // Mass 0 makes the body static for Bullet. There is no motion state, so poses are read
        // from and written to the world transform directly. The zero inertia gives contacts
        // nothing to turn the body with.
        btRigidBody::btRigidBodyConstructionInfo ci(b.dynamic ? b.mass : 0.0f, nullptr, b.btShape.get(), btVector3(0, 0, 0));
        // transformOf reads the shape and heading of b, so both must be filled in before this
        // line.
        ci.m_startWorldTransform = transformOf(b, d.position);
        ci.m_friction = 0.0f;
        ci.m_restitution = 0.0f;
        ci.m_linearDamping = 0.0f;
        ci.m_angularDamping = 0.0f;
        b.rb = std::make_unique<btRigidBody>(ci);
        // The way back from a Bullet object to its slot in bodies_; collisionPass, pairAtRest,
        // prepareContacts and castGeneric all depend on it.
        b.rb->setUserIndex(id);
        b.rb->setAngularFactor(0.0f);
        if (b.dynamic) {
            // Motion is confined to the horizontal plane: the solver cannot push a body up or
            // down.
            b.rb->setLinearFactor(btVector3(1, 0, 1));
            // Keeps isActive() true for dynamic bodies even at rest, so collisionPass goes on
            // filing their boxes.
            b.rb->setActivationState(DISABLE_DEACTIVATION);
            b.rb->setSleepingThresholds(0.0f, 0.0f);
            b.rb->setFlags(b.rb->getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
        } else {
            b.rb->setLinearFactor(btVector3(0, 0, 0));
        }
        applyTriggerFlag(b);
        // A body added disabled has its Bullet objects ready but takes part in nothing until
        // setEnabled.
        if (b.enabled) addToWorld(b);
        structureDirty_ = true;
        wake();
        return id;
    }

    // The order matters: the body leaves Bullet's world before it is freed, and rb goes before the
    // shape it points to. The body's pairs are dropped without exit events, while events already
    // queued keep its id.
    void removeBody(BodyId id) override {
        Body* b = get(id);
        if (!b) return;
        if (b->inWorld) removeFromWorld(*b);
        forgetPairs(id);
        b->rb.reset();
        b->btShape.reset();
        b->alive = false;
        b->enabled = false;
        b->name.clear();
        b->tag.clear();
        structureDirty_ = true;
        wake();
    }

    // Disabling drops the body's pairs without an exit event. If it is enabled again while still
    // overlapping something, that pair is new and reports an enter.
    void setEnabled(BodyId id, bool enabled) override {
        Body* b = get(id);
        if (!b || b->enabled == enabled) return;
        b->enabled = enabled;
        if (enabled) {
            addToWorld(*b);
        } else {
            removeFromWorld(*b);
            forgetPairs(id);
        }
        structureDirty_ = true;
        wake();
    }
    bool enabled(BodyId id) const override {
        const Body* b = get(id);
        return b && b->enabled;
    }

    // The reference points into bodies_, so it must not be kept across addBody, which may move the
    // slots; an unknown id gives the shared empty string.
    const std::string& name(BodyId id) const override {
        const Body* b = get(id);
        return b ? b->name : empty_;
    }
    const std::string& tag(BodyId id) const override {
        const Body* b = get(id);
        return b ? b->tag : empty_;
    }
    void setTag(BodyId id, const std::string& tag) override {
        if (Body* b = get(id)) b->tag = tag;
    }
    std::uintptr_t user(BodyId id) const override {
        const Body* b = get(id);
        return b ? b->user : 0;
    }

    // The position is that of the body without its shape offset; transformOf adds the offset to
    // get the collider's centre.
    void setPosition(BodyId id, Vec3 p) override {
        Body* b = get(id);
        if (!b) return;
        moveTo(*b, transformOf(*b, p));
    }
    bool lastStepSkipped() const override { return skipped_; }
    Vec3 position(BodyId id) const override {
        const Body* b = get(id);
        if (!b) return {};
        // transformOf adds the offset along the world's axes whatever the heading, so plain
        // subtraction undoes it.
        return toVec(b->rb->getWorldTransform().getOrigin()) - b->shape.offset;
    }
    void setHeading(BodyId id, float headingDeg) override {
        Body* b = get(id);
        if (!b) return;
        const bool turned = b->heading != headingDeg;
        b->heading = headingDeg;
        // Capsules and spheres look the same from every heading, so only a box needs a new
        // transform. A turned box also needs the full cache rebuild, because refreshPositions
        // updates centres and not the stored sine, cosine and extents.
        if (b->shape.kind == ShapeKind::Box) {
            moveTo(*b, transformOf(*b, position(id)));
            if (turned) structureDirty_ = true;
        }
    }
    Vec3 velocity(BodyId id) const override {
        const Body* b = get(id);
        if (!b || !b->dynamic) return {};
        return toVec(b->rb->getLinearVelocity());
    }
    void setVelocity(BodyId id, Vec3 v) override {
        Body* b = get(id);
        if (!b || !b->dynamic) return;
        // The vertical part is dropped, as bodies only slide.
        const btVector3 nv(v.x, 0.0f, v.z);
        const btVector3& was = b->rb->getLinearVelocity();
        // Waking only on a real difference lets the owner set the same velocity each frame without
        // ending the skipped steps. The reference shows the body's own velocity, so the comparison
        // must come before the new value is stored.
        if (nv.x() != was.x() || nv.y() != was.y() || nv.z() != was.z()) wake();
        b->rb->setLinearVelocity(nv);
    }
    void addForce(BodyId id, Vec3 force) override {
        Body* b = get(id);
        if (!b || !b->dynamic) return;
        // Forces add up until the next full step. Only x and z move the body, though a purely
        // vertical force still wakes the board.
        b->force += force;
        if (force.x != 0.0f || force.y != 0.0f || force.z != 0.0f) wake();
    }
    void setMass(BodyId id, float mass) override {
        Body* b = get(id);
        if (!b) return;
        b->mass = mass > 1e-6f ? mass : 1e-6f;
        // A static body merely remembers the number; handing it to Bullet would make the body
        // dynamic. The zero inertia keeps rotation locked.
        if (b->dynamic) b->rb->setMassProps(b->mass, btVector3(0, 0, 0));
        wake();
    }
    float mass(BodyId id) const override {
        const Body* b = get(id);
        return b ? b->mass : 0.0f;
    }
    void setLinearDamping(BodyId id, float damping) override {
        Body* b = get(id);
        if (!b || b->damping == damping) return;
        b->damping = damping;
        wake();
    }
    // The pair lists are left alone here; the next step() sorts out pairs whose kind changed, with
    // an exit event for those that were trigger pairs.
    void setTrigger(BodyId id, bool trigger) override {
        Body* b = get(id);
        if (!b || b->trigger == trigger) return;
        b->trigger = trigger;
        applyTriggerFlag(*b);
        if (b->inWorld) {  // new broadphase group: re-insert so Bullet rebuilds its pairs
            removeFromWorld(*b);
            addToWorld(*b);
        }
        structureDirty_ = true;
        wake();
    }
    bool isTrigger(BodyId id) const override {
        const Body* b = get(id);
        return b && b->trigger;
    }
    void setBodyMaterial(BodyId id, MaterialId m) override {
        Body* b = get(id);
        if (!b || b->material == m) return;
        b->material = m;
        wake();
    }

    // ---- stepping ----
    void step(float dt) override {
        if (!(dt > 0.0f)) return;
        ++stats_.steps;
        if (settled_ && skipWhenSettled_ && skipRestingStep()) return;
        skipped_ = false;
        changes_ = 0;

        startVel_.assign(bodies_.size(), Vec3{});
        startPose_.resize(bodies_.size());
        bool still = true;  // nothing moves at the start and no force is pending
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            const Body& b = bodies_[i];
            if (!b.alive) continue;
            if (b.force.x != 0.0f || b.force.y != 0.0f || b.force.z != 0.0f) still = false;
            if (!b.enabled || !b.dynamic) continue;
            startVel_[i] = toVec(b.rb->getLinearVelocity());
            if (startVel_[i].x != 0.0f || startVel_[i].y != 0.0f || startVel_[i].z != 0.0f) still = false;
            startPose_[i] = b.rb->getWorldTransform();
        }
        if (still) contactsBefore_ = contacts_;

        // Pairs whose kind changed since the last step (setTrigger).
        {
            std::size_t w = 0;
            for (std::uint64_t k : triggers_) {
                if (isTriggerPair(keyA(k), keyB(k))) triggers_[w++] = k;
                else emit(ContactKind::TriggerExit, k);
            }
            triggers_.resize(w);
            w = 0;
            for (std::uint64_t k : contacts_)
                if (isCollisionPair(keyA(k), keyB(k))) contacts_[w++] = k;
            contacts_.resize(w);
        }

        // Ground friction and damping on the velocity the body has, then this step's force.
        const PhysicsMaterial ground = mat(groundMaterial_);
        float maxSpeed = 0.0f;
        for (Body& b : bodies_) {
            if (!b.alive) continue;
            if (!b.enabled || !b.dynamic) {
                b.force = Vec3{};
                continue;
            }
            btVector3 v = b.rb->getLinearVelocity();
            v.setY(0.0f);
            if (!b.trigger && groundGravity_ > 0.0f) {
                const PhysicsMaterial m = mat(b.material);
                const float mud = 0.5f * (m.dynamicFriction + ground.dynamicFriction);
                const float mus = 0.5f * (m.staticFriction + ground.staticFriction);
                const float speed = v.length();
                if (speed > 0.0f) {
                    const float left = planar::speedAfterGround(speed, mud, mus, groundGravity_, dt);
                    if (left == 0.0f) v.setValue(0, 0, 0);
                    else v *= left / speed;
                }
            }
            if (b.damping > 0.0f) v *= std::exp(-b.damping * dt);
            if (b.force.x != 0.0f || b.force.z != 0.0f) v += btVector3(b.force.x, 0.0f, b.force.z) * (dt / b.mass);
            b.force = Vec3{};
            b.rb->setLinearVelocity(v);
            maxSpeed = std::max(maxSpeed, v.length());
        }

        const int n = planar::substepsFor(maxSpeed, dt);
        substepDt_ = dt / float(n);
        stats_.lastSubsteps = n;
        stats_.substeps += n;
        stepOverlaps_.clear();
        for (int s = 0; s < n; ++s) {
            world_->stepSimulation(substepDt_, 0, substepDt_);
            triggerPass();
        }

        for (std::uint64_t k : triggers_)
            emit(contains(stepOverlaps_, k) ? ContactKind::TriggerStay : ContactKind::TriggerExit, k);
        triggers_.swap(stepOverlaps_);

        // A step that started still and changed nothing at all will do exactly the same next time.
        settled_ = still && changes_ == 0 && contacts_ == contactsBefore_ && nothingMoved();
    }

    // Appends to what out already holds, in the order the events arose, and empties the queue so
    // each event is handed over once.
    void drainEvents(std::vector<ContactEvent>& out) override {
        out.insert(out.end(), events_.begin(), events_.end());
        events_.clear();
    }

    // ---- casts ----
    std::optional<CastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance) const override {
        // A ray is a sphere cast of radius zero.
        return castFast(origin, 0.0f, direction, maxDistance);
    }
    std::optional<CastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance) const override {
        return castFast(origin, std::max(radius, 0.0f), direction, maxDistance);
    }

    std::optional<CastHit> castGeneric(Vec3 origin, float radius, Vec3 direction, float maxDistance) const;
    PhysicsStats stats() const override { return stats_; }
    void setSkipsSettledSteps(bool on) override { skipWhenSettled_ = on; }

    // Folds the broadphase trees, stage lists, counters, pair order and contact points into one
    // number. Order matters throughout, so two worlds holding the same objects in a differently
    // shaped tree give different digests.
    std::uint64_t internalsDigest() const {
        std::uint64_t h = 1469598103934665603ull;
        auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
        const btDbvtBroadphase& bp = *broadphase_;
        // Proxies are identified by their unique id, not by address, so the digest does not depend
        // on where memory was allocated.
        auto uid = [](const void* proxy) { return std::uint64_t(static_cast<const btBroadphaseProxy*>(proxy)->m_uniqueId); };
        std::vector<const btDbvtNode*> stack;
        for (const btDbvt& set : bp.m_sets) {
            mix(std::uint64_t(set.m_leaves));
            // The position from which incremental optimisation continues, so it influences how the
            // tree is shaped later.
            mix(set.m_opath);
            stack.clear();
            if (set.m_root) stack.push_back(set.m_root);
            while (!stack.empty()) {
                const btDbvtNode* n = stack.back();
                stack.pop_back();
                if (n->isleaf()) {
                    mix(uid(n->data));
                } else {
                    // A mark for an inner node. Without it, trees of different shape with the same
                    // sequence of leaves would hash alike.
                    mix(0xABCDull);
                    // The second child is pushed first so that the first one is visited first.
                    stack.push_back(n->childs[1]);
                    stack.push_back(n->childs[0]);
                }
            }
        }
        for (const btDbvtProxy* stage : bp.m_stageRoots) {
            // A mark between the lists; otherwise moving a proxy from the end of one stage to the
            // start of the next would go unnoticed.
            mix(0x5747ull);
            for (const btDbvtProxy* p = stage; p; p = p->links[1]) mix(uid(p));
        }
        mix(std::uint64_t(bp.m_stageCurrent));
        mix(std::uint64_t(bp.m_fixedleft));
        mix(std::uint64_t(bp.m_pid));
        mix(std::uint64_t(bp.m_cid));
        const btBroadphasePairArray& pairs = broadphase_->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            mix(uid(pairs[i].m_pProxy0));
            mix(uid(pairs[i].m_pProxy1));
        }
        for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
                mix(std::uint64_t(m->getBody0()->getUserIndex()));
            mix(std::uint64_t(m->getBody1()->getUserIndex()));
            mix(std::uint64_t(m->getNumContacts()));
            // The points as the narrow phase left them (their ages aside).
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                const btVector3* vs[] = {&pt.m_localPointA, &pt.m_localPointB, &pt.m_positionWorldOnA,
                                         &pt.m_positionWorldOnB, &pt.m_normalWorldOnB};
                for (const btVector3* v : vs) h = fnvBits(h, v->m_floats, 3);
                h = fnvBits(h, &pt.m_distance1, 1);
            }
        }
        return h;
    }

    // Called by SteppedWorld before each substep's contacts are solved; appends the manifolds
    // that have a point to solve.
    void prepareContacts(std::vector<btPersistentManifold*>& toSolve);

private:
    bool nothingMoved() const {
        // Looks at the same bodies for which step() recorded a start pose: alive, enabled and
        // dynamic. Others have no valid entry in startPose_.
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            const Body& b = bodies_[i];
            if (!b.alive || !b.enabled || !b.dynamic) continue;
            const btVector3& v = b.rb->getLinearVelocity();
            if (v.x() != 0.0f || v.y() != 0.0f || v.z() != 0.0f) return false;
            if (!samePose(b.rb->getWorldTransform(), startPose_[i])) return false;
        }
        return true;
    }

public:
    // Bullet's refiling of a proxy whose box did not change: the current stage, at the front.
    void refile(btDbvtProxy* p) {
        btDbvtBroadphase& bp = *broadphase_;
        // Counted as Bullet counts a box update, since the ratio worked out at the end of a
        // broadphase round depends on it.
        ++bp.m_updates_call;
        // The old list has to be looked up before p->stage is overwritten. Here links[0] is the
        // previous proxy and links[1] the next.
        btDbvtProxy*& from = bp.m_stageRoots[p->stage];
        if (p->links[0]) p->links[0]->links[1] = p->links[1];
        else from = p->links[1];
        if (p->links[1]) p->links[1]->links[0] = p->links[0];
        // Read only after unlinking, because the proxy may already be in the current stage and
        // both names then refer to the same list head.
        btDbvtProxy*& to = bp.m_stageRoots[bp.m_stageCurrent];
        p->stage = bp.m_stageCurrent;
        p->links[0] = nullptr;
        p->links[1] = to;
        if (to) to->links[0] = p;
        to = p;
    }

    // Start of each substep's collision detection, in place of Bullet's pass over the boxes: notes
    // which bodies moved since the last pass; a body that did not keeps its box (only refiled).
    void collisionPass(btCollisionObjectArray& objects, bool forceAll) {
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject* o = objects[i];
            Body& b = bodies_[std::size_t(o->getUserIndex())];
            const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            const int id = proxy ? proxy->m_uniqueId : -1;
            // Counts as moved without a proxy, with a different proxy than last time, or with any
            // changed bit in the pose. moveTo clears seenProxy to force this answer.
            b.moved = id < 0 || b.seenProxy != id || !samePoseBits(o->getWorldTransform(), b.seenPose);
            b.seenPose = o->getWorldTransform();
            b.seenProxy = id;
            // Bullet puts static bodies to sleep when they are added, so they normally stop here.
            // Their boxes are refreshed by moveTo instead.
            if (!(forceAll || o->isActive())) continue;
            auto* p = static_cast<btDbvtProxy*>(o->getBroadphaseHandle());
            // A proxy at STAGECOUNT lies in the fixed tree, not in a stage list, so refiling would
            // not do: Bullet has to bring it back itself.
            if (skipWhenSettled_ && !b.moved && p && p->stage != btDbvtBroadphase::STAGECOUNT) refile(p);
            else world_->updateSingleAabb(o);
        }
    }
    // A pair of bodies that stayed where they were has the same contacts as at its last pass.
    bool pairAtRest(const btBroadphasePair& pair) const {
        // Without an algorithm the narrow phase has not yet handled this pair, so there are no
        // earlier contacts to keep and it must run.
        if (!skipWhenSettled_ || !pair.m_algorithm) return false;
        const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        // The flags come from this substep's collisionPass, which runs before the narrow phase
        // asks.
        return !bodies_[std::size_t(a->getUserIndex())].moved && !bodies_[std::size_t(b->getUserIndex())].moved;
    }
    // The contact distances prepareContacts changed for the solver go back to what the narrow
    // phase found, as a pair passed over later must find them.
    void restoreDistances() {
        // The pointers lead into Bullet's manifolds and are good only until the next collision
        // detection, so this must run within the same substep as prepareContacts.
        for (auto& [p, d] : changedDistances_) p->m_distance1 = d;
        changedDistances_.clear();
    }

private:
    // The step of a settled board: every body stays as it is, resting trigger overlaps report
    // their stay, and the broadphase ages exactly as Bullet's own step would age it with nothing
    // moving (its tree is reshaped a little every step, and later pairs are found in tree order).
    // False when that cannot be done here: then the step runs.
    bool skipRestingStep() {
        btDbvtBroadphase& bp = *broadphase_;
        // The stages form a ring. An inactive proxy in the next stage would have to move into the
        // fixed tree, which is not reproduced here; the check below therefore returns before
        // anything has been altered.
        const int next = (bp.m_stageCurrent + 1) % btDbvtBroadphase::STAGECOUNT;
        // Bullet's step files every active proxy under the current stage, then moves the proxies
        // of the next stage, those not refiled for a whole round, into the fixed tree.
        for (btDbvtProxy* p = bp.m_stageRoots[next]; p; p = p->links[1])
            if (!static_cast<const btCollisionObject*>(p->m_clientObject)->isActive()) return false;
        // Refiling, in the order of Bullet's own pass over the objects (each goes to the front).
        const btCollisionObjectArray& objects = world_->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            if (!objects[i]->isActive()) continue;
            if (auto* p = static_cast<btDbvtProxy*>(objects[i]->getBroadphaseHandle())) refile(p);
        }
        // m_dupdates is a percentage of the leaves, in whole numbers and plus one, so even a small
        // tree gets one pass: 250 leaves at 1 percent give 3.
        bp.m_sets[0].optimizeIncremental(1 + (bp.m_sets[0].m_leaves * bp.m_dupdates) / 100);
        if (bp.m_fixedleft) {
            // Work left on the fixed tree counts down by the passes made and stops at zero, after
            // which that tree is left alone.
            const int count = 1 + (bp.m_sets[1].m_leaves * bp.m_fupdates) / 100;
            bp.m_sets[1].optimizeIncremental(1 + (bp.m_sets[1].m_leaves * bp.m_fupdates) / 100);
            bp.m_fixedleft = std::max(0, bp.m_fixedleft - count);
        }
        bp.m_stageCurrent = next;
        ++bp.m_pid;
        bp.m_newpairs = 1;
        bp.m_needcleanup = false;
        // The ratio must be taken before the counters are halved below; halving lets older updates
        // fade out of later ratios.
        bp.m_updates_ratio = bp.m_updates_call > 0 ? float(bp.m_updates_done) / float(bp.m_updates_call) : 0.0f;
        bp.m_updates_done /= 2;
        bp.m_updates_call /= 2;

        skipped_ = true;
        ++stats_.skippedSteps;
        // startVel_ still holds the last full step, which began with everything at rest, so these
        // events carry zero velocities. Stays do not raise changes_.
        for (std::uint64_t k : triggers_) emit(ContactKind::TriggerStay, k);
        return true;
    }

    // Bullet's world as a new one is. Its pools start small (Bullet's default of 4096 manifolds
    // and algorithms took a fifth of an off-screen break to clear) and grow when a board needs more.
    void build() {
        btDefaultCollisionConstructionInfo ci;
        ci.m_defaultMaxPersistentManifoldPoolSize = kPoolSize;
        ci.m_defaultMaxCollisionAlgorithmPoolSize = kPoolSize;
        config_ = std::make_unique<btDefaultCollisionConfiguration>(ci);
        dispatcher_ = std::make_unique<OwnedDispatcher>(config_.get(), this);
        broadphase_ = std::make_unique<btDbvtBroadphase>();
        solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
        world_ = std::make_unique<SteppedWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get(), this);
        world_->setGravity(btVector3(0, 0, 0));
        world_->setForceUpdateAllAabbs(false);  // static AABBs are refreshed when moved
        btContactSolverInfo& si = world_->getSolverInfo();
        si.m_numIterations = kSolverIterations;
        si.m_restitutionVelocityThreshold = kRestitutionThreshold;
        si.m_splitImpulse = 1;
        si.m_splitImpulsePenetrationThreshold = 1e30f;  // penetration is always removed by pseudo-velocities
        si.m_solverMode = SOLVER_SIMD;                   // no warm starting: impacts, not stacks
        si.m_linearSlop = 0.0f;
        world_->getDispatchInfo().m_useContinuous = false;
        materials_.push_back(PhysicsMaterial{});
    }
    void tearDown() {
        for (Body& b : bodies_)
            if (b.inWorld) world_->removeRigidBody(b.rb.get());
        bodies_.clear();
        world_.reset();
        solver_.reset();
        broadphase_.reset();
        dispatcher_.reset();
        config_.reset();
    }

    static btTransform transformOf(const Body& b, Vec3 position) {
        btTransform t;
        t.setIdentity();
        t.setOrigin(toBt(position + b.shape.offset));
        // Only boxes are turned, as the heading makes no difference to round shapes. The offset
        // above is added unrotated.
        if (b.shape.kind == ShapeKind::Box) t.setRotation(btQuaternion(btVector3(0, 1, 0), b.heading * kDeg2Rad));
        return t;
    }

    void moveTo(Body& b, const btTransform& t) {
        // Putting a body where it already is does not wake the board, so the owner may repeat a
        // position every frame.
        if (!samePose(b.rb->getWorldTransform(), t)) wake();
        b.seenProxy = -1;  // its box is Bullet's to work out again
        b.rb->setWorldTransform(t);
        b.rb->setInterpolationWorldTransform(t);
        // Done at once because collisionPass leaves sleeping static bodies alone; their boxes
        // would otherwise stay at the old place.
        if (b.inWorld) world_->updateSingleAabb(b.rb.get());
        cacheDirty_ = true;
    }
    static bool samePose(const btTransform& a, const btTransform& b) {
        // Compares values, so 0.0 equals -0.0 here, while a NaN equals nothing and counts as a
        // change.
        auto same = [](const btVector3& x, const btVector3& y) { return x.x() == y.x() && x.y() == y.y() && x.z() == y.z(); };
        const btMatrix3x3 &ra = a.getBasis(), &rb = b.getBasis();
        return same(a.getOrigin(), b.getOrigin()) && same(ra[0], rb[0]) && same(ra[1], rb[1]) && same(ra[2], rb[2]);
    }
    // Something changed that a step could act on: the next step runs.
    void wake() { settled_ = false; }

    void applyTriggerFlag(Body& b) {
        int f = b.rb->getCollisionFlags();
        // This flag makes hasContactResponse() false, and prepareContacts passes over manifolds
        // with such a body.
        if (b.trigger) f |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        else f &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        b.rb->setCollisionFlags(f);
    }

    void addToWorld(Body& b) {
        if (b.inWorld) return;
        // Bullet pairs two bodies only if each one's mask includes the other's group. Static
        // bodies accept only dynamic ones, so two of them do not pair, and a trigger's empty mask
        // rules out all pairs.
        int group, mask;
        if (b.trigger) { group = kGroupTrigger; mask = 0; }
        else if (b.dynamic) { group = kGroupDynamic; mask = kGroupDynamic | kGroupStatic; }
        else { group = kGroupStatic; mask = kGroupDynamic; }
        world_->addRigidBody(b.rb.get(), group, mask);
        if (b.dynamic) b.rb->setGravity(btVector3(0, 0, 0));
        b.inWorld = true;
    }
    void removeFromWorld(Body& b) {
        if (!b.inWorld) return;
        world_->removeRigidBody(b.rb.get());
        b.inWorld = false;
    }

    // Removes the pairs silently, without events. remove_if keeps the remaining keys in order, so
    // the lists stay sorted.
    void forgetPairs(BodyId id) {
        auto drop = [id](std::vector<std::uint64_t>& v) {
            v.erase(std::remove_if(v.begin(), v.end(), [id](std::uint64_t k) { return keyA(k) == id || keyB(k) == id; }), v.end());
        };
        drop(contacts_);
        drop(triggers_);
        drop(stepOverlaps_);
    }

    // Null for a negative, too large or removed id, which the public methods treat as nothing to
    // do. The pointer holds only until addBody enlarges bodies_.
    Body* get(BodyId id) {
        if (id < 0 || std::size_t(id) >= bodies_.size() || !bodies_[id].alive) return nullptr;
        return &bodies_[id];
    }
    const Body* get(BodyId id) const {
        if (id < 0 || std::size_t(id) >= bodies_.size() || !bodies_[id].alive) return nullptr;
        return &bodies_[id];
    }
    PhysicsMaterial mat(MaterialId id) const {
        // An unknown id falls back to the first material, so callers need no check of their own.
        if (id < 0 || std::size_t(id) >= materials_.size()) return materials_[0];
        return materials_[id];
    }

    // At least one body must be a trigger and at least one dynamic; removed or disabled bodies
    // make no pair. isCollisionPair demands that neither is a trigger, so a pair cannot be of both
    // kinds.
    bool isTriggerPair(BodyId a, BodyId b) const {
        const Body* x = get(a);
        const Body* y = get(b);
        return x && y && x->enabled && y->enabled && (x->trigger || y->trigger) && (x->dynamic || y->dynamic);
    }
    bool isCollisionPair(BodyId a, BodyId b) const {
        const Body* x = get(a);
        const Body* y = get(b);
        return x && y && x->enabled && y->enabled && !x->trigger && !y->trigger && (x->dynamic || y->dynamic);
    }

    void emit(ContactKind kind, std::uint64_t key) {
        // A stay is no change: a body resting inside a trigger does not keep the board from
        // settling.
        if (kind != ContactKind::TriggerStay) ++changes_;
        BodyId a = keyA(key), b = keyB(key);
        // startVel_ has the size bodies_ had at the last full step; an id beyond it gets a zero
        // velocity.
        auto vel = [this](BodyId id) { return std::size_t(id) < startVel_.size() ? startVel_[id] : Vec3{}; };
        events_.push_back(ContactEvent{kind, a, b, vel(a), vel(b)});
    }

    // The enabled colliders, in id order.
    void rebuildCache() const {
        colliders_.clear();
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            const Body& b = bodies_[i];
            if (!b.alive || !b.enabled) continue;
            colliders_.add({BodyId(i), &b.shape, toVec(b.rb->getWorldTransform().getOrigin()), b.heading, b.trigger, b.dynamic});
        }
        colliders_.changed();
        cacheDirty_ = false;
        structureDirty_ = false;
    }
    // Only positions changed since the last rebuild: the same entries, moved.
    void refreshPositions() const {
        for (std::size_t e = 0, n = colliders_.size(); e < n; ++e)
            colliders_.moveTo(e, toVec(bodies_[std::size_t(colliders_.idAt(e))].rb->getWorldTransform().getOrigin()));
        colliders_.changed();
        cacheDirty_ = false;
    }
    void ensureCache() const {
        if (structureDirty_) rebuildCache();
        else if (cacheDirty_) refreshPositions();
    }

    // After each substep: which trigger pairs overlap now.
    void triggerPass() {
        cacheDirty_ = true;  // the substep moved the bodies
        ensureCache();
        colliders_.forEachTriggerOverlap([this](BodyId t, BodyId o) {
            const std::uint64_t k = pairKey(t, o);
            if (contains(stepOverlaps_, k)) return;
            insertSorted(stepOverlaps_, k);
            if (!contains(triggers_, k)) emit(ContactKind::TriggerEnter, k);
        });
    }

    std::optional<CastHit> castFast(Vec3 o, float r, Vec3 dir, float maxT) const {
        ensureCache();
        return colliders_.cast(o, r, dir, maxT);
    }

    // The order of these members matters: they are destroyed in reverse, so the world goes before
    // the solver, broadphase, dispatcher and configuration it points to.
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<OwnedDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;  // aged by hand in skipped steps
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<SteppedWorld> world_;
    std::vector<Body> bodies_;
    std::vector<PhysicsMaterial> materials_;
    MaterialId groundMaterial_ = kDefaultMaterial;
    float groundGravity_ = 0.0f;

    std::vector<ContactEvent> events_;
    std::vector<Vec3> startVel_;
    // Filled only for enabled dynamic bodies; other entries may be left from earlier steps and
    // must not be read.
    std::vector<btTransform> startPose_;
    std::vector<std::uint64_t> contactsBefore_;
    int changes_ = 0;               // events of this step other than stays
    bool settled_ = false;          // the last step changed nothing, nor has anything since
    bool skipped_ = false;          // the last step was skipped
    bool skipWhenSettled_ = true;
    float substepDt_ = 0.0f;
    std::vector<std::uint64_t> contacts_;      // solid pairs in contact (sorted)
    std::vector<std::uint64_t> triggers_;      // trigger pairs overlapping after the last step (sorted)
    std::vector<std::uint64_t> stepOverlaps_;  // trigger pairs overlapping in this step (sorted)
    // Working lists of prepareContacts, kept as members so their memory is reused between
    // substeps.
    std::vector<std::uint64_t> present_, touching_, merged_;
    // Points whose distance was altered for the solver, with the original value; empty again once
    // solveConstraints has finished.
    std::vector<std::pair<btManifoldPoint*, float>> changedDistances_;

    mutable bool cacheDirty_ = true;      // positions moved
    mutable bool structureDirty_ = true;  // colliders added, removed, switched or turned
    mutable ColliderSet colliders_;

    PhysicsStats stats_;
    // name() and tag() return references, so an unknown id needs a string that lives as long as
    // the world.
    const std::string empty_;
};

void SteppedWorld::solveConstraints(btContactSolverInfo& info) {
    toSolve.clear();
    // Runs even when nothing needs solving, because it also keeps the contact list and sends the
    // enter events.
    owner_->prepareContacts(toSolve);
    if (!toSolve.empty()) {
        m_constraintSolver->prepareSolve(0, int(toSolve.size()));
        m_constraintSolver->solveGroup(nullptr, 0, toSolve.data(), int(toSolve.size()), nullptr, 0, info, m_debugDrawer,
                                       m_dispatcher1);
        m_constraintSolver->allSolved(info, m_debugDrawer);
    }
    // Must follow the solver, and is needed even when it was not called: prepareContacts may have
    // altered distances of points that were left out.
    owner_->restoreDistances();
}

void SteppedWorld::updateAabbs() { owner_->collisionPass(m_collisionObjects, m_forceUpdateAllAabbs); }

void OwnedDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    // Passing over the pair leaves its manifold as the last narrow phase filled it, so the
    // contacts of resting bodies persist.
    if (static_cast<OwnedDispatcher&>(d).owner->pairAtRest(pair)) return;
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

void BulletWorldImpl::prepareContacts(std::vector<btPersistentManifold*>& toSolve) {
    const float dt = substepDt_;
    present_.clear();
    touching_.clear();
    const int nm = dispatcher_->getNumManifolds();
    for (int i = 0; i < nm; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* oa = m->getBody0();
        const btCollisionObject* ob = m->getBody1();
        if (!oa->hasContactResponse() || !ob->hasContactResponse()) continue;
        const Body& A = bodies_[oa->getUserIndex()];
        const Body& B = bodies_[ob->getUserIndex()];
        const PhysicsMaterial ma = mat(A.material), mb = mat(B.material);
        const float restitution = 0.5f * (ma.bounciness + mb.bounciness);
        const float friction = 0.5f * (ma.dynamicFriction + mb.dynamicFriction);
        const btVector3 va = A.dynamic ? A.rb->getLinearVelocity() : btVector3(0, 0, 0);
        const btVector3 vb = B.dynamic ? B.rb->getLinearVelocity() : btVector3(0, 0, 0);
        bool touching = false, solve = false;
        for (int j = 0; j < np; ++j) {
            btManifoldPoint& p = m->getContactPoint(j);
            p.m_combinedRestitution = restitution;
            p.m_combinedFriction = friction;
            p.m_combinedRollingFriction = 0.0f;
            p.m_combinedSpinningFriction = 0.0f;
            const float d = p.getDistance();
            if (d <= 0.0f) {
                touching = solve = true;
                continue;
            }
            // Not yet touching. Bullet would apply a partial impulse to such a point and lose the
            // bounce; instead, a point that closes within this substep is an impact now (full
            // restitution, at most a contact threshold early) and any other point is left alone.
            const float approach = -p.m_normalWorldOnB.dot(va - vb);
            // The distance is recorded before either branch overwrites it, so restoreDistances can
            // put it back.
            changedDistances_.emplace_back(&p, d);
            if (approach * dt >= d) {
                p.m_distance1 = 0.0f;
                touching = solve = true;
            } else {
                p.m_distance1 = kIgnoredDistance;
                // Close enough to count as touching for the contact list and the enter event,
                // though there is nothing to solve.
                if (d <= kTouchDistance) touching = true;
            }
        }
        // One point worth solving brings in the whole manifold; its other points stay out through
        // their large distance.
        if (solve) toSolve.push_back(m);
        const std::uint64_t k = pairKey(oa->getUserIndex(), ob->getUserIndex());
        // Any remaining point keeps the pair present, touching or not; this is what lets an
        // existing contact continue below.
        present_.push_back(k);
        if (touching) touching_.push_back(k);
    }
    std::sort(present_.begin(), present_.end());
    std::sort(touching_.begin(), touching_.end());
    touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());
    // contacts_ must still be the old list here, or no pair would look new.
    for (std::uint64_t k : touching_)
        if (!contains(contacts_, k)) emit(ContactKind::CollisionEnter, k);
    // In contact from now on: the touching pairs, and those still in contact that kept a point.
    merged_.clear();
    // A known pair stays in contact while its manifold has a point, even if a small gap opens, so
    // a slight bounce does not send a second enter. Contacts that end send no event.
    for (std::uint64_t k : contacts_)
        if (contains(present_, k)) merged_.push_back(k);
    const std::size_t mid = merged_.size();
    merged_.insert(merged_.end(), touching_.begin(), touching_.end());
    // Both halves are already sorted, so merging is enough: 3, 7 and 5, 7 become 3, 5, 7, 7, and
    // the next line removes the second 7.
    std::inplace_merge(merged_.begin(), merged_.begin() + std::ptrdiff_t(mid), merged_.end());
    merged_.erase(std::unique(merged_.begin(), merged_.end()), merged_.end());
    contacts_.swap(merged_);
}

// Answers a cast through Bullet's own queries instead of the flat arrays. It first collects the
// colliders overlapping the start and then sweeps a sphere past them, so like castFast it does not
// report what it starts in.
std::optional<CastHit> BulletWorldImpl::castGeneric(Vec3 origin, float radius, Vec3 direction, float maxDistance) const {
    const float dl = direction.magnitude();
    if (!(dl > 1e-12f) || !(maxDistance >= 0.0f)) return std::nullopt;
    const Vec3 u = direction / dl;
    const float len = std::isinf(maxDistance) ? kGenericUnbounded : maxDistance;
    radius = std::max(radius, 0.0f);

    // Colliders that overlap the start: a contact test with a sphere of the cast's radius.
    std::vector<const btCollisionObject*> excluded;
    {
        const float probe = std::max(radius, kProbeRadius);
        btSphereShape sphere(probe);
        // A temporary object that is not added to the world; it exists only for the contact test.
        btCollisionObject obj;
        obj.setCollisionShape(&sphere);
        btTransform t;
        t.setIdentity();
        t.setOrigin(toBt(origin));
        obj.setWorldTransform(t);
        struct OverlapCallback : btCollisionWorld::ContactResultCallback {
            std::vector<const btCollisionObject*>* out = nullptr;
            const btCollisionObject* self = nullptr;
            float limit = 0.0f;
            // Accepting every proxy lets the test find triggers too, which the group masks would
            // leave out.
            bool needsCollision(btBroadphaseProxy*) const override { return true; }
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                     const btCollisionObjectWrapper* w1, int, int) override {
                if (cp.getDistance() < limit) {
                    // Bullet may report the two objects in either order, so the one that is not
                    // the probe is picked.
                    const btCollisionObject* other = w0->getCollisionObject() == self ? w1->getCollisionObject() : w0->getCollisionObject();
                    if (std::find(out->begin(), out->end(), other) == out->end()) out->push_back(other);
                }
                return 0;
            }
        } cb;
        cb.out = &excluded;
        cb.self = &obj;
        // For a ray the limit is -0.0001: the probe of that radius must sink in by more than its
        // own radius, which means its centre is inside.
        cb.limit = radius - probe;  // 0 for a sphere; for a ray the point must lie inside
        world_->contactTest(&obj, cb);
    }
    auto isExcluded = [&excluded](const void* o) {
        return std::find(excluded.begin(), excluded.end(), static_cast<const btCollisionObject*>(o)) != excluded.end();
    };

    // The sweep; a ray sweeps a sphere of the probe's radius (Bullet's convex ray tests are off by
    // millimetres on capsules, or miss boxes without margin).
    const btVector3 from = toBt(origin), to = toBt(origin + u * len);
    struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
        using ClosestConvexResultCallback::ClosestConvexResultCallback;
        const decltype(isExcluded)* excl = nullptr;
        // Takes the place of the group filter, so triggers can be hit as well; only colliders
        // overlapping the start are passed over.
        bool needsCollision(btBroadphaseProxy* proxy) const override { return !(*excl)(proxy->m_clientObject); }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool world) override {
            if ((*excl)(r.m_hitCollisionObject)) return 1.0f;
            return ClosestConvexResultCallback::addSingleResult(r, world);
        }
    } cb(from, to);
    cb.excl = &isExcluded;
    // For a ray this sphere has a small radius, so a head-on hit is reported about 0.0001 early.
    btSphereShape sphere(std::max(radius, kProbeRadius));
    btTransform tf, tt;
    tf.setIdentity();
    tf.setOrigin(from);
    tt.setIdentity();
    tt.setOrigin(to);
    world_->convexSweepTest(&sphere, tf, tt, cb, 0.0f);
    if (!cb.hasHit()) return std::nullopt;
    const btCollisionObject* hitObj = cb.m_hitCollisionObject;
    const btVector3 point = cb.m_hitPointWorld, normal = cb.m_hitNormalWorld;
    const float fraction = cb.m_closestHitFraction;
    if (!hitObj) return std::nullopt;
    CastHit hit;
    hit.body = hitObj->getUserIndex();
    hit.point = toVec(point);
    hit.normal = toVec(normal).normalized();
    // The fraction refers to the length actually swept: with an infinite maxDistance, a fraction
    // of 0.25 is a distance of 250.
    hit.distance = fraction * len;
    return hit;
}

}  // namespace

std::unique_ptr<PhysicsWorld> createBulletWorld() { return std::make_unique<BulletWorldImpl>(); }

std::optional<CastHit> sphereCastGeneric(const PhysicsWorld& world, Vec3 origin, float radius, Vec3 direction, float maxDistance) {
    // Any other kind of PhysicsWorld has no Bullet queries to ask and gives no hit.
    const auto* w = dynamic_cast<const BulletWorldImpl*>(&world);
    if (!w) return std::nullopt;
    return w->castGeneric(origin, radius, direction, maxDistance);
}

std::optional<CastHit> raycastGeneric(const PhysicsWorld& world, Vec3 origin, Vec3 direction, float maxDistance) {
    const auto* w = dynamic_cast<const BulletWorldImpl*>(&world);
    if (!w) return std::nullopt;
    return w->castGeneric(origin, 0.0f, direction, maxDistance);
}

std::uint64_t bulletInternalsDigest(const PhysicsWorld& world) {
    const auto* w = dynamic_cast<const BulletWorldImpl*>(&world);
    // Another kind of world yields 0, so a zero digest says nothing about its state.
    return w ? w->internalsDigest() : 0;
}

}  // namespace engine
