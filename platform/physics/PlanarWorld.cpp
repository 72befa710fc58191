/*
 * Keeps the bodies in one vector indexed by id and advances them one step at a time, leaving the
 * motion itself to a derived solver. A step first turns friction, damping and force into
 * velocities, then alternates substep(), contactPass() and triggerPass(), and last compares the
 * pair lists with those of the step before to queue events for drainEvents(). Pairs travel as
 * 64-bit keys in sorted vectors, and the searches and merges rely on that order. Setters change
 * the body first and then raise flags: wake() ends skipping, while the dirty flags tell the casts
 * and the trigger pass what to rebuild.
 */
#include "platform/physics/PlanarWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

using planar::keyA;
using planar::keyB;
using planar::pairKey;

namespace {

// Binary search, so the vector must already be sorted; touching_ may be searched only after
// contactPass() has sorted it.
inline bool contains(const std::vector<std::uint64_t>& sorted, std::uint64_t k) {
    return std::binary_search(sorted.begin(), sorted.end(), k);
}
inline void insertSorted(std::vector<std::uint64_t>& sorted, std::uint64_t k) {
    auto it = std::lower_bound(sorted.begin(), sorted.end(), k);
    // Inserting an absent key at its lower bound keeps the list sorted and free of duplicates, so
    // a pair seen in several substeps is stored once.
    if (it == sorted.end() || *it != k) sorted.insert(it, k);
}
// Evaluated whole rather than short-circuited: these run for every body every substep, and the
// branches of && cost more than the compares.
inline bool sameBits(Vec3 a, Vec3 b) { return (a.x == b.x) & (a.y == b.y) & (a.z == b.z); }
// Compares by value: -0.0f counts as zero, but NaN does not, so a body with a NaN velocity keeps
// the world from settling.
inline bool isZero(Vec3 v) { return (v.x == 0.0f) & (v.y == 0.0f) & (v.z == 0.0f); }

}  // namespace

int planar::substepsFor(float maxSpeed, float dt) {
    // At speed 3 and dt 1/60 the travel is 0.05, and 0.05 / 0.02 = 2.5 gives 3 substeps. A world
    // at rest gives 0, which the clamp lifts to 1 so that the contact and trigger passes still
    // run. From 0.32 units of travel on, the count stays at 16.
    const int n = int(std::ceil(maxSpeed * dt / kMaxTravelPerSubstep));
    return std::clamp(n, 1, kMaxSubsteps);
}

// mat() falls back to entry 0 for an id out of range, so the list must hold at least one material;
// reset() restores it the same way.
PlanarWorld::PlanarWorld() { materials_.push_back(PhysicsMaterial{}); }

// Ids start again at 0 afterwards, so an id kept from before would name a new body. The counters
// in stats_ and the skipWhenSettled_ choice survive.
void PlanarWorld::reset() {
    bodies_.clear();
    materials_.assign(1, PhysicsMaterial{});
    groundMaterial_ = kDefaultMaterial;
    groundGravity_ = 0.0f;
    events_.clear();
    contacts_.clear();
    triggers_.clear();
    stepOverlaps_.clear();
    overlapsNow_.clear();
    settled_ = skipped_ = false;
    structureDirty_ = true;
    passFresh_ = false;
    cacheDirty_ = true;
    solverReset();
}

// ---- materials ----

MaterialId PlanarWorld::createMaterial(const PhysicsMaterial& m) {
    materials_.push_back(m);
    return MaterialId(materials_.size() - 1);
}
void PlanarWorld::setMaterial(MaterialId id, const PhysicsMaterial& m) {
    if (id >= 0 && std::size_t(id) < materials_.size()) materials_[std::size_t(id)] = m;
    wake();
}
void PlanarWorld::setGround(MaterialId material, float gravity) {
    groundMaterial_ = material;
    groundGravity_ = gravity;
    wake();
}

// ---- bodies ----

BodyId PlanarWorld::addBody(const BodyDesc& d) {
    // The id is the index. Removed bodies keep their slot until reset(), so other ids stay valid
    // and none is reused.
    const BodyId id = BodyId(bodies_.size());
    // Growing the vector may move every body, so a pointer from get() or a reference from name()
    // or tag() must not be held across this call.
    Body& b = bodies_.emplace_back();
    b.alive = true;
    b.name = d.name;
    b.tag = d.tag;
    b.user = d.user;
    b.shape = d.shape;
    b.dynamic = d.dynamic;
    // The floor keeps dt / mass finite in step(). A NaN mass fails the comparison and becomes 1e-6
    // as well.
    b.mass = d.mass > 1e-6f ? d.mass : 1e-6f;
    b.damping = d.linearDamping;
    b.trigger = d.isTrigger;
    b.material = d.material;
    b.enabled = d.enabled;
    b.heading = d.headingDeg;
    b.cosH = std::cos(b.heading * kDeg2Rad);
    b.sinH = std::sin(b.heading * kDeg2Rad);
    // The offset is added without turning it by the heading, so setHeading() leaves the centre in
    // place and position() can simply subtract it.
    b.centre = d.position + d.shape.offset;
    structureChanged();
    return id;
}
void PlanarWorld::removeBody(BodyId id) {
    Body* b = get(id);
    if (!b) return;
    // Dropped before the next step looks at changed kinds; a trigger pair left in the list would
    // be reported there as TriggerExit.
    forgetPairs(id);
    b->alive = false;
    b->enabled = false;
    b->name.clear();
    b->tag.clear();
    structureChanged();
}
void PlanarWorld::setEnabled(BodyId id, bool enabled) {
    Body* b = get(id);
    if (!b || b->enabled == enabled) return;
    b->enabled = enabled;
    if (!enabled) forgetPairs(id);
    structureChanged();
}
bool PlanarWorld::enabled(BodyId id) const {
    const Body* b = get(id);
    return b && b->enabled;
}

const std::string& PlanarWorld::name(BodyId id) const {
    const Body* b = get(id);
    return b ? b->name : empty_;
}
const std::string& PlanarWorld::tag(BodyId id) const {
    const Body* b = get(id);
    return b ? b->tag : empty_;
}
void PlanarWorld::setTag(BodyId id, const std::string& tag) {
    if (Body* b = get(id)) b->tag = tag;
}
std::uintptr_t PlanarWorld::user(BodyId id) const {
    const Body* b = get(id);
    return b ? b->user : 0;
}

void PlanarWorld::setPosition(BodyId id, Vec3 p) {
    Body* b = get(id);
    if (!b) return;
    const Vec3 c = p + b->shape.offset;
    // Placing a body where it already stands does not wake the world, so a caller may repeat the
    // same position every frame and still let it settle.
    if (sameBits(c, b->centre)) return;
    wake();
    b->centre = c;
    cacheDirty_ = true;
    // Makes the next trigger pass look at static bodies too; otherwise it checks the dynamic ones
    // alone.
    placed_ = true;
    poseChanged(id);
}
Vec3 PlanarWorld::position(BodyId id) const {
    const Body* b = get(id);
    return b ? b->centre - b->shape.offset : Vec3{};
}
void PlanarWorld::setHeading(BodyId id, float headingDeg) {
    Body* b = get(id);
    if (!b || b->heading == headingDeg) return;
    b->heading = headingDeg;
    b->cosH = std::cos(headingDeg * kDeg2Rad);
    b->sinH = std::sin(headingDeg * kDeg2Rad);
    // For other shapes the heading does not affect the gap or the overlaps here, so nothing has to
    // wake or be rebuilt.
    if (b->shape.kind != ShapeKind::Box) return;
    // moveTo() passes on just a centre, so a turned box needs its collider entry made again.
    // kindsChanged_ stays as it is because no pair changes its kind.
    structureDirty_ = true;
    passFresh_ = false;
    wake();
    poseChanged(id);
}
Vec3 PlanarWorld::velocity(BodyId id) const {
    const Body* b = get(id);
    return b && b->dynamic ? b->velocity : Vec3{};
}
void PlanarWorld::setVelocity(BodyId id, Vec3 v) {
    Body* b = get(id);
    if (!b || !b->dynamic) return;
    const Vec3 nv{v.x, 0.0f, v.z};
    if (sameBits(nv, b->velocity)) return;
    wake();
    b->velocity = nv;
    velocityChanged(id);
}
void PlanarWorld::addForce(BodyId id, Vec3 force) {
    Body* b = get(id);
    if (!b || !b->dynamic) return;
    // Calls add up until step() turns the sum into velocity.
    b->force += force;
    if (!isZero(force)) wake();
}
void PlanarWorld::setMass(BodyId id, float mass) {
    Body* b = get(id);
    if (!b) return;
    b->mass = mass > 1e-6f ? mass : 1e-6f;
    wake();
    massChanged(id);
}
float PlanarWorld::mass(BodyId id) const {
    const Body* b = get(id);
    return b ? b->mass : 0.0f;
}
void PlanarWorld::setLinearDamping(BodyId id, float damping) {
    Body* b = get(id);
    if (!b || b->damping == damping) return;
    b->damping = damping;
    wake();
}
void PlanarWorld::setTrigger(BodyId id, bool trigger) {
    Body* b = get(id);
    if (!b || b->trigger == trigger) return;
    b->trigger = trigger;
    structureChanged();
}
bool PlanarWorld::isTrigger(BodyId id) const {
    const Body* b = get(id);
    return b && b->trigger;
}
void PlanarWorld::setBodyMaterial(BodyId id, MaterialId m) {
    Body* b = get(id);
    if (!b || b->material == m) return;
    b->material = m;
    wake();
}

// Call this after the body has been changed, since the solver may rebuild from bodies_ once
// solidsChanged() is called.
void PlanarWorld::structureChanged() {
    structureDirty_ = true;
    kindsChanged_ = true;
    passFresh_ = false;
    wake();
    solidsChanged();
}

// ---- stepping ----

void PlanarWorld::step(float dt) {
    // Written as a negation so that NaN is refused along with zero and negative steps; nothing is
    // consumed or reported then.
    if (!(dt > 0.0f)) return;
    ++stats_.steps;
    if (settled_ && skipWhenSettled_) {
        skipped_ = true;
        ++stats_.skippedSteps;
        // triggers_ still holds the overlaps of the last full step, and startVel_ holds its zero
        // velocities, so the repeated stays carry the same data.
        for (std::uint64_t k : triggers_) emit(ContactKind::TriggerStay, k);
        return;
    }
    skipped_ = false;
    changes_ = 0;

    // One pass over the bodies: what the step started from, then ground friction and damping on
    // the velocity the body has, then this step's force.
    startVel_.assign(bodies_.size(), Vec3{});
    // Entries of bodies that cannot move may be stale; nothingMoved() skips those bodies.
    startCentre_.resize(bodies_.size());
    bool still = true;  // nothing moves at the start and no force is pending
    const PhysicsMaterial ground = mat(groundMaterial_);
    float maxSpeed2 = 0.0f;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Body& b = bodies_[i];
        if (!b.alive) continue;
        const bool forced = !isZero(b.force);
        still &= !forced;
        if (!b.enabled || !b.dynamic) {
            b.force = Vec3{};
            continue;
        }
        // Taken before friction and force, so events report the velocity the step started with.
        startVel_[i] = b.velocity;
        startCentre_[i] = b.centre;
        const bool moving = !isZero(b.velocity);
        still &= !moving;
        const bool pushed = (b.force.x != 0.0f) | (b.force.z != 0.0f);
        if (!moving && !pushed) continue;
        Vec3 v{b.velocity.x, 0.0f, b.velocity.z};
        if (!b.trigger && groundGravity_ > 0.0f) {
            const PhysicsMaterial& m = mat(b.material);
            // With averages of 0.5 dynamic and 0.8 static, gravity 10 and dt 0.02, the loss is 0.1
            // and the hold is 0.16. A speed of 0.15 becomes 0, while 0.5 becomes 0.4 and the
            // vector is scaled by 0.8, which keeps its direction.
            const float mud = 0.5f * (m.dynamicFriction + ground.dynamicFriction);
            const float mus = 0.5f * (m.staticFriction + ground.staticFriction);
            const float speed = v.magnitude();
            if (speed > 0.0f) {
                const float left = planar::speedAfterGround(speed, mud, mus, groundGravity_, dt);
                if (left == 0.0f) v = Vec3{};
                else v *= left / speed;
            }
        }
        if (b.damping > 0.0f) {
            // The last exponential is kept, so a run of bodies with equal damping costs one exp().
            // The initial dampingFor_ of -1 cannot equal a positive damping, so the first use
            // computes it.
            if (b.damping != dampingFor_ || dt != dampingDt_) {
                dampingFor_ = b.damping;
                dampingDt_ = dt;
                dampingFactor_ = std::exp(-b.damping * dt);
            }
            v *= dampingFactor_;
        }
        if (pushed) v += Vec3{b.force.x, 0.0f, b.force.z} * (dt / b.mass);
        b.force = Vec3{};
        b.velocity = v;
        velocityChanged(BodyId(i));
        maxSpeed2 = std::max(maxSpeed2, v.sqrMagnitude());
    }
    // Copied before changed pairs are dropped below, so that losing one counts as a change. If the
    // step did not start still, the copy is stale, but the test of `still` comes first and it is
    // not compared.
    if (still) contactsBefore_ = contacts_;

    // Pairs whose kind changed since the last step (setTrigger, setEnabled, removeBody).
    if (kindsChanged_) {
        kindsChanged_ = false;
        // Compacts in place: the write index never passes the one being read, and the remaining
        // keys keep their sorted order.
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

    const float maxSpeed = std::sqrt(maxSpeed2);
    const int n = planar::substepsFor(maxSpeed, dt);
    const float h = dt / float(n);
    stats_.lastSubsteps = n;
    stats_.substeps += n;
    beginStep(dt, maxSpeed);
    // Gathers overlaps across all substeps, while triggers_ keeps the previous step's list for
    // comparison until the swap.
    stepOverlaps_.clear();
    for (int s = 0; s < n; ++s) {
        touching_.clear();
        substep(h);
        contactPass();
        triggerPass();
    }

    // Goes through the previous step's pairs alone; new ones were announced by triggerPass(). A
    // pair that overlaps in just the second of three substeps enters in this step and, if it stays
    // apart, exits in the next.
    for (std::uint64_t k : triggers_)
        emit(contains(stepOverlaps_, k) ? ContactKind::TriggerStay : ContactKind::TriggerExit, k);
    triggers_.swap(stepOverlaps_);

    // A step that started still and changed nothing at all will do exactly the same next time.
    settled_ = still && changes_ == 0 && contacts_ == contactsBefore_ && nothingMoved();
}

void PlanarWorld::drainEvents(std::vector<ContactEvent>& out) {
    // Appends to what the caller's vector already holds. Events pile up over steps until drained.
    out.insert(out.end(), events_.begin(), events_.end());
    events_.clear();
}

// The pairs reported touching in the substep enter; those in contact stay so until their gap opens.
void PlanarWorld::contactPass() {
    if (touching_.empty() && contacts_.empty()) return;
    // The solver may report a pair more than once, and the searches and the merge below need
    // sorted keys without repeats.
    std::sort(touching_.begin(), touching_.end());
    touching_.erase(std::unique(touching_.begin(), touching_.end()), touching_.end());
    for (std::uint64_t k : touching_)
        if (!contains(contacts_, k)) emit(ContactKind::CollisionEnter, k);
    merged_.clear();
    // Keeps pairs the solver did not report but whose gap is still small. Without this, a resting
    // pair reported on and off would raise CollisionEnter again each time.
    for (std::uint64_t k : contacts_)
        if (!contains(touching_, k) && gap(keyA(k), keyB(k)) <= planar::kContactBreak) merged_.push_back(k);
    // The kept pairs and the touching pairs are two sorted runs with no key in common, so one
    // merge gives a sorted list without duplicates.
    const std::size_t mid = merged_.size();
    merged_.insert(merged_.end(), touching_.begin(), touching_.end());
    std::inplace_merge(merged_.begin(), merged_.begin() + std::ptrdiff_t(mid), merged_.end());
    contacts_.swap(merged_);
}

// Indexes bodies_ directly, so both ids must exist. The result is negative when the outlines
// overlap.
float PlanarWorld::gap(BodyId ia, BodyId ib) const {
    const Body& a = bodies_[std::size_t(ia)];
    const Body& b = bodies_[std::size_t(ib)];
    auto reach = [](const Body& x) {
        if (x.shape.kind != ShapeKind::Box) return std::max(x.shape.radius, 1e-4f);
        // Half extents of 3 and 4 reach 5. The circle encloses the box, so the gap between two
        // boxes is never overestimated and their contact may last longer than the true distance
        // suggests.
        return std::sqrt(x.shape.halfExtents.x * x.shape.halfExtents.x + x.shape.halfExtents.z * x.shape.halfExtents.z);
    };
    const Body* round = a.shape.kind == ShapeKind::Box ? &b : &a;
    const Body* other = round == &a ? &b : &a;
    if (round->shape.kind != ShapeKind::Box && other->shape.kind == ShapeKind::Box) {
        const float c = other->cosH, s = other->sinH;
        const float wx = round->centre.x - other->centre.x, wz = round->centre.z - other->centre.z;
        // Turns the offset into the box's own axes, where the box is a plain rectangle around the
        // origin.
        const float lx = wx * c - wz * s, lz = wx * s + wz * c;
        // What clamping removes is the distance outside: 1.5 against a half extent of 1 leaves
        // 0.5, and a point within the extent leaves 0. A centre inside the box thus gives minus
        // the radius.
        const float dx = lx - std::clamp(lx, -other->shape.halfExtents.x, other->shape.halfExtents.x);
        const float dz = lz - std::clamp(lz, -other->shape.halfExtents.z, other->shape.halfExtents.z);
        return std::sqrt(dx * dx + dz * dz) - reach(*round);
    }
    const float dx = a.centre.x - b.centre.x, dz = a.centre.z - b.centre.z;
    return std::sqrt(dx * dx + dz * dz) - reach(a) - reach(b);
}

// The solver can shift a body that started at rest, so the final centres are compared with the
// starting ones as well as the velocities with zero.
bool PlanarWorld::nothingMoved() const {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        const Body& b = bodies_[i];
        if (!b.moves()) continue;
        if (!isZero(b.velocity) || !sameBits(b.centre, startCentre_[i])) return false;
    }
    return true;
}

void PlanarWorld::forgetPairs(BodyId id) {
    auto drop = [id](std::vector<std::uint64_t>& v) {
        // remove_if keeps the order of the remaining keys, so the lists stay sorted.
        v.erase(std::remove_if(v.begin(), v.end(), [id](std::uint64_t k) { return keyA(k) == id || keyB(k) == id; }),
                v.end());
    };
    drop(contacts_);
    drop(triggers_);
    drop(stepOverlaps_);
    drop(overlapsNow_);
}

// Two bodies that are not dynamic form no pair, here or in isCollisionPair(). The two tests
// disagree on the trigger flags, so a pair is at most one of the two kinds.
bool PlanarWorld::isTriggerPair(BodyId a, BodyId b) const {
    const Body* x = get(a);
    const Body* y = get(b);
    return x && y && x->enabled && y->enabled && (x->trigger || y->trigger) && (x->dynamic || y->dynamic);
}
bool PlanarWorld::isCollisionPair(BodyId a, BodyId b) const {
    const Body* x = get(a);
    const Body* y = get(b);
    return x && y && x->enabled && y->enabled && !x->trigger && !y->trigger && (x->dynamic || y->dynamic);
}

void PlanarWorld::emit(ContactKind kind, std::uint64_t key) {
    // A stay is what a resting world repeats, so it must not prevent settling; any other event
    // does.
    if (kind != ContactKind::TriggerStay) ++changes_;
    // The key puts the smaller id first, so the first body of a trigger event is not necessarily
    // the trigger.
    const BodyId a = keyA(key), b = keyB(key);
    auto vel = [this](BodyId id) { return std::size_t(id) < startVel_.size() ? startVel_[std::size_t(id)] : Vec3{}; };
    events_.push_back(ContactEvent{kind, a, b, vel(a), vel(b)});
}

// ---- casts and triggers ----

std::optional<CastHit> PlanarWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance) const {
    ensureCache();
    return colliders_.cast(origin, 0.0f, direction, maxDistance);
}
std::optional<CastHit> PlanarWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance) const {
    ensureCache();
    // A negative radius is treated as zero, which makes the call a raycast.
    return colliders_.cast(origin, std::max(radius, 0.0f), direction, maxDistance);
}

void PlanarWorld::ensureCache() const {
    // A changed structure rebuilds every entry, while changed positions just move the existing
    // ones. The rebuild must win when both flags are set, because the old entries may no longer
    // match the bodies.
    if (structureDirty_) {
        colliders_.clear();
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            const Body& b = bodies_[i];
            // The shape's address points into bodies_, which addBody() may move; the structure
            // flag it raises forces these entries to be made again before use.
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

void PlanarWorld::collectOverlap(BodyId t, BodyId o) { found_.push_back(pairKey(t, o)); }

// After a substep: which trigger pairs overlap now. Only a pair with a side that moved can have
// changed, so only those are looked at again, unless the colliders were made anew.
void PlanarWorld::triggerPass() {
    found_.clear();
    const std::size_t n = bodies_.size();
    // Separate from structureDirty_ because a cast between two steps may already have rebuilt the
    // colliders and cleared that flag, while the per-body arrays here would still describe the old
    // entries.
    if (!passFresh_) {
        ensureCache();
        passFresh_ = true;
        entryOf_.assign(n, -1);
        for (std::size_t e = 0; e < colliders_.size(); ++e) entryOf_[std::size_t(colliders_.idAt(e))] = int(e);
        passCentre_.resize(n);
        for (std::size_t i = 0; i < n; ++i) passCentre_[i] = bodies_[i].centre;
        ++triggerMoves_;
        // triggerMoves_ starts at 1 and counts up, so 0 marks a body without a known clearance.
        clearFor_.assign(n, 0);
        clearAt_.resize(n);
        clear2_.resize(n);
        passDynamic_.clear();
        for (std::size_t i = 0; i < n; ++i)
            if (bodies_[i].dynamic && entryOf_[i] >= 0) passDynamic_.push_back(i);
        colliders_.forEachTriggerOverlap([this](BodyId t, BodyId o) { collectOverlap(t, o); });
    } else {
        passMoved_.assign(n, 0);
        bool any = false, triggerMoved = false;
        auto look = [&](std::size_t i) {
            const Body& b = bodies_[i];
            if (entryOf_[i] < 0 || sameBits(b.centre, passCentre_[i])) return;
            passCentre_[i] = b.centre;
            passMoved_[i] = 1;
            colliders_.moveTo(std::size_t(entryOf_[i]), b.centre);
            any = true;
            triggerMoved |= b.trigger;
        };
        // Within a step only dynamic bodies move; anything may have been placed before it.
        if (placed_) {
            // Any placement counts as a trigger move, which discards every stored clearance
            // without finding out what was placed.
            ++triggerMoves_;
            for (std::size_t i = 0; i < n; ++i) look(i);
        } else {
            for (std::size_t i : passDynamic_) look(i);
        }
        if (any || cacheDirty_) colliders_.changed();
        cacheDirty_ = false;
        // Pairs with neither side moved carry over untested. The rest are left out here and found
        // again below if they still overlap.
        for (std::uint64_t k : overlapsNow_)
            if (!passMoved_[std::size_t(keyA(k))] && !passMoved_[std::size_t(keyB(k))]) found_.push_back(k);
        if (any) {
            // A solid piece that has moved less than half its clearance since it was last found
            // clear of every trigger, none of which has moved, still overlaps none.
            if (triggerMoved) ++triggerMoves_;
            for (std::size_t i = 0; i < n; ++i) {
                if (!passMoved_[i]) continue;
                const Body& b = bodies_[i];
                const std::size_t e = std::size_t(entryOf_[i]);
                if (!b.trigger && clearFor_[i] == triggerMoves_) {
                    // Measured from where the clearance was found, not added up over passes. A
                    // clearance of 0.4 stores 0.25 x 0.16 = 0.04, so the body is skipped while it
                    // is less than 0.2 away from that spot.
                    const float dx = b.centre.x - clearAt_[i].x, dz = b.centre.z - clearAt_[i].z;
                    if (dx * dx + dz * dz < clear2_[i]) continue;
                }
                clearFor_[i] = 0;
                // A moved trigger is tested afresh each time; clearances are kept for solid bodies
                // alone.
                if (b.trigger) {
                    colliders_.forEachTriggerOverlapOf(e, [this](BodyId t, BodyId o) { collectOverlap(t, o); });
                    continue;
                }
                const float c =
                    colliders_.forEachTriggerOverlapOfSolid(e, [this](BodyId t, BodyId o) { collectOverlap(t, o); });
                // Just a positive result is stored as a clearance; otherwise the body is tested
                // again the next time it moves.
                if (!(c > 0.0f)) continue;
                clearFor_[i] = triggerMoves_;
                clearAt_[i] = b.centre;
                clear2_[i] = 0.25f * c * c;
            }
        }
    }
    placed_ = false;
    std::sort(found_.begin(), found_.end());
    // A pair whose two sides both moved can be found from each of them.
    found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    overlapsNow_.swap(found_);
    for (std::uint64_t k : overlapsNow_) {
        // Seen in an earlier substep of this step, so its TriggerEnter, if due, has already been
        // sent.
        if (contains(stepOverlaps_, k)) continue;
        insertSorted(stepOverlaps_, k);
        if (!contains(triggers_, k)) emit(ContactKind::TriggerEnter, k);
    }
}

}  // namespace engine
