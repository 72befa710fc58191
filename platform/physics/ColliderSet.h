#pragma once
// The enabled colliders of a world as flat arrays, for what every backend answers the same way:
// the exact ray and sphere casts and the trigger overlaps (ShapeQueries.h). A backend fills it in
// id order when its colliders change and moves the entries when only positions did.
//
// Casts: a start touching a collider counts as a hit at distance 0 only when the cast moves into
// it; exact ties go to the lower id. The same cast on an unchanged set is answered from a small
// memory (searches try the same shot twice, and a resting board is probed frame after frame).
// Not thread-safe: casts are const but fill that memory.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeQueries.h"

namespace engine {

class ColliderSet {
public:
    struct Source {
        BodyId id = kNoBody;
        const ShapeDesc* shape = nullptr;
        Vec3 centre{};  // of the shape (the body's position plus its offset)
        float headingDeg = 0.0f;
        bool trigger = false;
        bool dynamic = false;
    };

    void clear();
    void add(const Source& s);
    // Ends a refill or a round of moves: casts see the new set.
    void changed() { ++generation_; }

    std::size_t size() const { return entries_.size(); }
    BodyId idAt(std::size_t entry) const { return entries_[entry].id; }
    void moveTo(std::size_t entry, Vec3 centre);

    std::optional<CastHit> cast(Vec3 origin, float radius, Vec3 direction, float maxDistance) const;

    // Calls f(triggerId, otherId) once for every overlapping pair with a trigger on one side and
    // a dynamic body on either, in a fixed order (trigger entries in id order, then the others).
    template <class F>
    void forEachTriggerOverlap(F&& f) const {
        for (int ti : triggerEntries_) {
            const Entry& t = entries_[std::size_t(ti)];
            for (const Entry& o : entries_) {
                if (o.id == t.id) continue;
                if (o.trigger && o.id < t.id) continue;  // trigger pairs once
                if (!t.dynamic && !o.dynamic) continue;
                const float dx = o.cx - t.cx, dz = o.cz - t.cz, rr = o.bound + t.bound;
                if (dx * dx + dz * dz >= rr * rr) continue;
                if (!overlap(t, o)) continue;
                f(t.id, o.id);
            }
        }
    }

    // The same pairs, those of one entry alone (a pair may come twice when both sides are
    // triggers).
    template <class F>
    void forEachTriggerOverlapOf(std::size_t entry, F&& f) const {
        const Entry& m = entries_[entry];
        auto test = [&](const Entry& t, const Entry& o) {
            if (!t.dynamic && !o.dynamic) return;
            const float dx = o.cx - t.cx, dz = o.cz - t.cz, rr = o.bound + t.bound;
            if (dx * dx + dz * dz >= rr * rr) return;
            if (overlap(t, o)) f(t.id, o.id);
        };
        if (m.trigger)
            for (const Entry& o : entries_)
                if (o.id != m.id) test(m, o);
        for (int ti : triggerEntries_) {
            const Entry& t = entries_[std::size_t(ti)];
            if (t.id != m.id) test(t, m);
        }
    }

    // The same for an entry that is not a trigger, returning how far it is from touching any
    // trigger's bounds: while it has moved less than that and no trigger has moved, it overlaps
    // none. Zero or below when it may touch one.
    template <class F>
    float forEachTriggerOverlapOfSolid(std::size_t entry, F&& f) const {
        const Entry& m = entries_[entry];
        float least = INFINITY;
        for (int ti : triggerEntries_) {
            const Entry& t = entries_[std::size_t(ti)];
            const float dx = m.cx - t.cx, dz = m.cz - t.cz, rr = m.bound + t.bound;
            const float d2 = dx * dx + dz * dz;
            least = std::min(least, std::sqrt(d2) - rr);
            if (d2 >= rr * rr || (!t.dynamic && !m.dynamic)) continue;
            if (overlap(t, m)) f(t.id, m.id);
        }
        return least;
    }

private:
    struct Entry {
        bool box;
        int index;  // into rounds_ or boxes_
        BodyId id;
        bool trigger;
        bool dynamic;
        float cx, cz, bound;
    };
    struct CastMemo {
        std::uint64_t generation = 0;
        float key[8];
        std::optional<CastHit> hit;
    };
    static constexpr std::size_t kCastMemo = 512;

    bool overlap(const Entry& a, const Entry& b) const;
    std::optional<CastHit> castUncached(Vec3 o, float r, Vec3 dir, float maxT) const;

    std::vector<Entry> entries_;
    std::vector<int> triggerEntries_;
    std::vector<shapeq::Round> rounds_;
    struct RoundArrays {
        std::vector<float> cx, cy, cz, radius, halfSeg;
    } soa_;
    std::vector<shapeq::Box> boxes_;
    std::uint64_t generation_ = 1;
    mutable std::vector<float> bound_;
    mutable std::array<CastMemo, kCastMemo> memo_{};
};

}  // namespace engine
