#include "platform/backends/box2d/Box2DWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/physics/ColliderSet.h"

namespace engine {
namespace {

constexpr float kScale = 8.0f;  // Box2D metres per unit; a power of two
constexpr float kUnit = 1.0f / kScale;
constexpr float kMaxTravelPerSubstep = 0.02f;
constexpr int kMaxSubsteps = 16;
constexpr float kRestitutionThreshold = 0.01f;  // units/s
constexpr float kContactBreak = 0.02f;          // units
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

inline std::uint64_t pairKey(BodyId a, BodyId b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(std::uint32_t(a)) << 32) | std::uint32_t(b);
}
inline BodyId keyA(std::uint64_t k) { return BodyId(k >> 32); }
inline BodyId keyB(std::uint64_t k) { return BodyId(k & 0xffffffffu); }

inline bool contains(const std::vector<std::uint64_t>& sorted, std::uint64_t k) {
    return std::binary_search(sorted.begin(), sorted.end(), k);
}
inline void insertSorted(std::vector<std::uint64_t>& sorted, std::uint64_t k) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), k);
    if (it == sorted.end() || *it != k) sorted.insert(it, k);
}
inline bool sameBits(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
inline bool isZero(Vec3 v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

struct Body {
    bool alive = false;
    std::string name;
    std::string tag;
    std::uintptr_t user = 0;
    ShapeDesc shape;
    bool dynamic = false;
    float mass = 1.0f;
    float damping = 0.0f;
    bool trigger = false;
    MaterialId material = kDefaultMaterial;
    bool enabled = true;
    float heading = 0.0f;
    Vec3 centre{};  // the shape's centre: the position plus the offset
    Vec3 velocity{};
    Vec3 force{};
    b2Body* b2 = nullptr;  // while it is a solid body of the current Box2D world
};

class Box2DWorldImpl final : public PhysicsWorld, public b2ContactListener {
public:
    Box2DWorldImpl() { materials_.push_back(PhysicsMaterial{}); }

    void reset() override {
        dropBox2D();
        bodies_.clear();
        materials_.assign(1, PhysicsMaterial{});
        groundMaterial_ = kDefaultMaterial;
        groundGravity_ = 0.0f;
        events_.clear();
        contacts_.clear();
        triggers_.clear();
        stepOverlaps_.clear();
        settled_ = skipped_ = false;
        structureDirty_ = true;
        cacheDirty_ = true;
    }

    // ---- materials ----
    MaterialId createMaterial(const PhysicsMaterial& m) override {
        materials_.push_back(m);
        return MaterialId(materials_.size() - 1);
    }
    void setMaterial(MaterialId id, const PhysicsMaterial& m) override {
        if (id >= 0 && std::size_t(id) < materials_.size()) materials_[std::size_t(id)] = m;
        wake();
    }
    PhysicsMaterial material(MaterialId id) const override { return mat(id); }
    void setGround(MaterialId material, float gravity) override {
        groundMaterial_ = material;
        groundGravity_ = gravity;
        wake();
    }

    // ---- bodies ----
    BodyId addBody(const BodyDesc& d) override {
        const BodyId id = BodyId(bodies_.size());
        Body& b = bodies_.emplace_back();
        b.alive = true;
        b.name = d.name;
        b.tag = d.tag;
        b.user = d.user;
        b.shape = d.shape;
        b.dynamic = d.dynamic;
        b.mass = d.mass > 1e-6f ? d.mass : 1e-6f;
        b.damping = d.linearDamping;
        b.trigger = d.isTrigger;
        b.material = d.material;
        b.enabled = d.enabled;
        b.heading = d.headingDeg;
        b.centre = d.position + d.shape.offset;
        solidsChanged();
        return id;
    }
    void removeBody(BodyId id) override {
        Body* b = get(id);
        if (!b) return;
        forgetPairs(id);
        b->alive = false;
        b->enabled = false;
        b->name.clear();
        b->tag.clear();
        solidsChanged();
    }
    void setEnabled(BodyId id, bool enabled) override {
        Body* b = get(id);
        if (!b || b->enabled == enabled) return;
        b->enabled = enabled;
        if (!enabled) forgetPairs(id);
        solidsChanged();
    }
    bool enabled(BodyId id) const override {
        const Body* b = get(id);
        return b && b->enabled;
    }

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

    void setPosition(BodyId id, Vec3 p) override {
        Body* b = get(id);
        if (!b) return;
        const Vec3 c = p + b->shape.offset;
        if (!sameBits(c, b->centre)) wake();
        b->centre = c;
        if (b->b2) b->b2->SetTransform(toB2(c), angleOf(*b));
        cacheDirty_ = true;
    }
    Vec3 position(BodyId id) const override {
        const Body* b = get(id);
        return b ? b->centre - b->shape.offset : Vec3{};
    }
    void setHeading(BodyId id, float headingDeg) override {
        Body* b = get(id);
        if (!b || b->heading == headingDeg) return;
        b->heading = headingDeg;
        if (b->shape.kind != ShapeKind::Box) return;
        if (b->b2) b->b2->SetTransform(toB2(b->centre), angleOf(*b));
        structureDirty_ = true;
        wake();
    }
    Vec3 velocity(BodyId id) const override {
        const Body* b = get(id);
        return b && b->dynamic ? b->velocity : Vec3{};
    }
    void setVelocity(BodyId id, Vec3 v) override {
        Body* b = get(id);
        if (!b || !b->dynamic) return;
        const Vec3 nv{v.x, 0.0f, v.z};
        if (!sameBits(nv, b->velocity)) wake();
        b->velocity = nv;
        if (b->b2) b->b2->SetLinearVelocity(toB2(nv));
    }
    void addForce(BodyId id, Vec3 force) override {
        Body* b = get(id);
        if (!b || !b->dynamic) return;
        b->force += force;
        if (!isZero(force)) wake();
    }
    void setMass(BodyId id, float mass) override {
        Body* b = get(id);
        if (!b) return;
        b->mass = mass > 1e-6f ? mass : 1e-6f;
        if (b->b2 && b->dynamic) setMassOf(*b);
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
    void setTrigger(BodyId id, bool trigger) override {
        Body* b = get(id);
        if (!b || b->trigger == trigger) return;
        b->trigger = trigger;
        solidsChanged();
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
        if (settled_ && skipWhenSettled_) {
            skipped_ = true;
            ++stats_.skippedSteps;
            for (std::uint64_t k : triggers_) emit(ContactKind::TriggerStay, k);
            return;
        }
        skipped_ = false;
        changes_ = 0;

        startVel_.assign(bodies_.size(), Vec3{});
        startCentre_.resize(bodies_.size());
        bool still = true;  // nothing moves at the start and no force is pending
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            const Body& b = bodies_[i];
            if (!b.alive) continue;
            if (!isZero(b.force)) still = false;
            if (!b.enabled || !b.dynamic) continue;
            startVel_[i] = b.velocity;
            if (!isZero(b.velocity)) still = false;
            startCentre_[i] = b.centre;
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
            Vec3 v{b.velocity.x, 0.0f, b.velocity.z};
            if (!b.trigger && groundGravity_ > 0.0f) {
                const PhysicsMaterial m = mat(b.material);
                const float mud = 0.5f * (m.dynamicFriction + ground.dynamicFriction);
                const float mus = 0.5f * (m.staticFriction + ground.staticFriction);
                const float speed = v.magnitude();
                if (speed > 0.0f) {
                    const float dec = std::max(0.0f, mud) * groundGravity_ * dt;
                    const float hold = std::max(dec, std::max(0.0f, mus) * groundGravity_ * dt);
                    if (speed <= hold) v = Vec3{};
                    else v *= (speed - dec) / speed;
                }
            }
            if (b.damping > 0.0f) v *= std::exp(-b.damping * dt);
            if (b.force.x != 0.0f || b.force.z != 0.0f) v += Vec3{b.force.x, 0.0f, b.force.z} * (dt / b.mass);
            b.force = Vec3{};
            b.velocity = v;
            if (b.b2) b.b2->SetLinearVelocity(toB2(v));
            maxSpeed = std::max(maxSpeed, v.magnitude());
        }

        if (!box2d_) buildBox2D();
        int n = int(std::ceil(maxSpeed * dt / kMaxTravelPerSubstep));
        n = std::clamp(n, 1, kMaxSubsteps);
        const float h = dt / float(n);
        stats_.lastSubsteps = n;
        stats_.substeps += n;
        stepOverlaps_.clear();
        for (int s = 0; s < n; ++s) {
            touching_.clear();
            if (hasSolids_) box2d_->Step(h, kVelocityIterations, kPositionIterations);
            for (Body& b : bodies_) {
                if (!b.alive || !b.enabled || !b.dynamic) continue;
                if (b.b2) {
                    const b2Vec2 p = b.b2->GetPosition(), v = b.b2->GetLinearVelocity();
                    b.centre.x = p.x * kUnit;
                    b.centre.z = p.y * kUnit;
                    b.velocity.x = v.x * kUnit;
                    b.velocity.z = v.y * kUnit;
                } else {
                    b.centre = b.centre + b.velocity * h;
                }
            }
            contactPass();
            triggerPass();
        }

        for (std::uint64_t k : triggers_)
            emit(contains(stepOverlaps_, k) ? ContactKind::TriggerStay : ContactKind::TriggerExit, k);
        triggers_.swap(stepOverlaps_);

        // A step that started still and changed nothing at all will do exactly the same next time.
        settled_ = still && changes_ == 0 && contacts_ == contactsBefore_ && nothingMoved();
    }
    bool lastStepSkipped() const override { return skipped_; }
    PhysicsStats stats() const override { return stats_; }
    void setSkipsSettledSteps(bool skip) override { skipWhenSettled_ = skip; }

    void drainEvents(std::vector<ContactEvent>& out) override {
        out.insert(out.end(), events_.begin(), events_.end());
        events_.clear();
    }

    // ---- casts ----
    std::optional<CastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance) const override {
        ensureCache();
        return colliders_.cast(origin, 0.0f, direction, maxDistance);
    }
    std::optional<CastHit> sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance) const override {
        ensureCache();
        return colliders_.cast(origin, std::max(radius, 0.0f), direction, maxDistance);
    }

    // Box2D asks before solving every touching contact: the averaged materials, and a touch.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        const BodyId a = BodyId(contact->GetFixtureA()->GetBody()->GetUserData().pointer);
        const BodyId b = BodyId(contact->GetFixtureB()->GetBody()->GetUserData().pointer);
        const PhysicsMaterial ma = mat(bodies_[std::size_t(a)].material), mb = mat(bodies_[std::size_t(b)].material);
        contact->SetRestitution(0.5f * (ma.bounciness + mb.bounciness));
        contact->SetFriction(std::max(0.0f, 0.5f * (ma.dynamicFriction + mb.dynamicFriction)));
        contact->SetRestitutionThreshold(kRestitutionThreshold * kScale);
        touching_.push_back(pairKey(a, b));
    }

private:
    static b2Vec2 toB2(Vec3 v) { return b2Vec2(v.x * kScale, v.z * kScale); }
    // Our heading turns +z toward +x; Box2D's angle turns its x (our x) toward its y (our z).
    static float angleOf(const Body& b) { return b.shape.kind == ShapeKind::Box ? -b.heading * kDeg2Rad : 0.0f; }

    void wake() { settled_ = false; }
    // The solid bodies changed: Box2D's world is made again from ours at the next step.
    void solidsChanged() {
        dropBox2D();
        structureDirty_ = true;
        wake();
    }
    void dropBox2D() {
        for (Body& b : bodies_) b.b2 = nullptr;
        box2d_.reset();
    }

    void setMassOf(Body& b) {
        b2MassData md;
        md.mass = b.mass;
        md.center.SetZero();
        md.I = 0.0f;
        b.b2->SetMassData(&md);
    }

    void buildBox2D() {
        box2d_.emplace(b2Vec2(0.0f, 0.0f));
        box2d_->SetAllowSleeping(true);
        box2d_->SetWarmStarting(false);
        box2d_->SetContinuousPhysics(true);
        box2d_->SetAutoClearForces(false);
        box2d_->SetContactListener(this);
        hasSolids_ = false;
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            Body& b = bodies_[i];
            if (!b.alive || !b.enabled || b.trigger) continue;
            b2BodyDef def;
            def.type = b.dynamic ? b2_dynamicBody : b2_staticBody;
            def.position = toB2(b.centre);
            def.angle = angleOf(b);
            def.fixedRotation = true;
            def.allowSleep = true;
            def.bullet = b.dynamic;
            if (b.dynamic) def.linearVelocity = toB2(b.velocity);
            def.userData.pointer = std::uintptr_t(i);
            b.b2 = box2d_->CreateBody(&def);
            b2FixtureDef fd;
            fd.density = 0.0f;
            fd.friction = 0.0f;
            fd.restitution = 0.0f;
            fd.restitutionThreshold = kRestitutionThreshold * kScale;
            b2CircleShape circle;
            b2PolygonShape box;
            if (b.shape.kind == ShapeKind::Box) {
                // Box2D rounds a polygon by its skin: the faces stand where ours are.
                const float hx = std::max(b.shape.halfExtents.x * kScale - b2_polygonRadius, 0.5f * b2_linearSlop);
                const float hz = std::max(b.shape.halfExtents.z * kScale - b2_polygonRadius, 0.5f * b2_linearSlop);
                box.SetAsBox(hx, hz);
                fd.shape = &box;
            } else {
                circle.m_radius = std::max(b.shape.radius, 1e-4f) * kScale;
                fd.shape = &circle;
            }
            b.b2->CreateFixture(&fd);
            if (b.dynamic) setMassOf(b);
            hasSolids_ = true;
        }
    }

    // After a substep: the pairs Box2D found touching enter, and the ones in contact stay so until
    // their gap opens.
    void contactPass() {
        std::sort(touching_.begin(), touching_.end());
        touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());
        for (std::uint64_t k : touching_)
            if (!contains(contacts_, k)) emit(ContactKind::CollisionEnter, k);
        merged_.clear();
        for (std::uint64_t k : contacts_)
            if (!contains(touching_, k) && gap(keyA(k), keyB(k)) <= kContactBreak) merged_.push_back(k);
        const std::size_t mid = merged_.size();
        merged_.insert(merged_.end(), touching_.begin(), touching_.end());
        std::inplace_merge(merged_.begin(), merged_.begin() + std::ptrdiff_t(mid), merged_.end());
        contacts_.swap(merged_);
    }

    // The gap between two solids in the plane (boxes by their bounding circles).
    float gap(BodyId ia, BodyId ib) const {
        const Body& a = bodies_[std::size_t(ia)];
        const Body& b = bodies_[std::size_t(ib)];
        auto reach = [](const Body& x) {
            if (x.shape.kind != ShapeKind::Box) return std::max(x.shape.radius, 1e-4f);
            return std::sqrt(x.shape.halfExtents.x * x.shape.halfExtents.x + x.shape.halfExtents.z * x.shape.halfExtents.z);
        };
        const Body* round = a.shape.kind == ShapeKind::Box ? &b : &a;
        const Body* other = round == &a ? &b : &a;
        if (round->shape.kind != ShapeKind::Box && other->shape.kind == ShapeKind::Box) {
            const float h = other->heading * kDeg2Rad, c = std::cos(h), s = std::sin(h);
            const float wx = round->centre.x - other->centre.x, wz = round->centre.z - other->centre.z;
            const float lx = wx * c - wz * s, lz = wx * s + wz * c;
            const float dx = lx - std::clamp(lx, -other->shape.halfExtents.x, other->shape.halfExtents.x);
            const float dz = lz - std::clamp(lz, -other->shape.halfExtents.z, other->shape.halfExtents.z);
            return std::sqrt(dx * dx + dz * dz) - reach(*round);
        }
        const float dx = a.centre.x - b.centre.x, dz = a.centre.z - b.centre.z;
        return std::sqrt(dx * dx + dz * dz) - reach(a) - reach(b);
    }

    bool nothingMoved() const {
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            const Body& b = bodies_[i];
            if (!b.alive || !b.enabled || !b.dynamic) continue;
            if (!isZero(b.velocity) || !sameBits(b.centre, startCentre_[i])) return false;
        }
        return true;
    }

    void forgetPairs(BodyId id) {
        auto drop = [id](std::vector<std::uint64_t>& v) {
            v.erase(std::remove_if(v.begin(), v.end(), [id](std::uint64_t k) { return keyA(k) == id || keyB(k) == id; }), v.end());
        };
        drop(contacts_);
        drop(triggers_);
        drop(stepOverlaps_);
    }

    Body* get(BodyId id) {
        if (id < 0 || std::size_t(id) >= bodies_.size() || !bodies_[std::size_t(id)].alive) return nullptr;
        return &bodies_[std::size_t(id)];
    }
    const Body* get(BodyId id) const {
        if (id < 0 || std::size_t(id) >= bodies_.size() || !bodies_[std::size_t(id)].alive) return nullptr;
        return &bodies_[std::size_t(id)];
    }
    PhysicsMaterial mat(MaterialId id) const {
        if (id < 0 || std::size_t(id) >= materials_.size()) return materials_[0];
        return materials_[std::size_t(id)];
    }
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
        if (kind != ContactKind::TriggerStay) ++changes_;
        const BodyId a = keyA(key), b = keyB(key);
        auto vel = [this](BodyId id) { return std::size_t(id) < startVel_.size() ? startVel_[std::size_t(id)] : Vec3{}; };
        events_.push_back(ContactEvent{kind, a, b, vel(a), vel(b)});
    }

    void ensureCache() const {
        if (structureDirty_) {
            colliders_.clear();
            for (std::size_t i = 0; i < bodies_.size(); ++i) {
                const Body& b = bodies_[i];
                if (b.alive && b.enabled) colliders_.add({BodyId(i), &b.shape, b.centre, b.heading, b.trigger, b.dynamic});
            }
        } else if (cacheDirty_) {
            for (std::size_t e = 0, n = colliders_.size(); e < n; ++e)
                colliders_.moveTo(e, bodies_[std::size_t(colliders_.idAt(e))].centre);
        } else {
            return;
        }
        colliders_.changed();
        structureDirty_ = cacheDirty_ = false;
    }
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

    std::vector<Body> bodies_;
    std::vector<PhysicsMaterial> materials_;
    MaterialId groundMaterial_ = kDefaultMaterial;
    float groundGravity_ = 0.0f;
    std::optional<b2World> box2d_;
    bool hasSolids_ = false;

    std::vector<ContactEvent> events_;
    std::vector<Vec3> startVel_, startCentre_;
    std::vector<std::uint64_t> contacts_;      // solid pairs in contact (sorted)
    std::vector<std::uint64_t> contactsBefore_;
    std::vector<std::uint64_t> touching_;      // pairs Box2D solved as touching in this substep
    std::vector<std::uint64_t> merged_;
    std::vector<std::uint64_t> triggers_;      // trigger pairs overlapping after the last step (sorted)
    std::vector<std::uint64_t> stepOverlaps_;  // trigger pairs overlapping in this step (sorted)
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

}  // namespace

std::unique_ptr<PhysicsWorld> createBox2DWorld() { return std::make_unique<Box2DWorldImpl>(); }

}  // namespace engine
