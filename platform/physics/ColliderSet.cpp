/*
 * Answers sphere casts and overlap tests from dense arrays, one of rounds and one of boxes, with
 * an entry per collider pointing into the right one. The numbers of the rounds are held a second
 * time in soa_, index for index, for the fast pass of a cast. After clear and add, or after
 * moveTo, the caller must call changed(): it raises the generation, without which a cast may be
 * answered from the memory of the old set.
 */
#include "platform/physics/ColliderSet.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

void ColliderSet::clear() {
    entries_.clear();
    triggerEntries_.clear();
    rounds_.clear();
    soa_.cx.clear();
    soa_.cy.clear();
    soa_.cz.clear();
    soa_.radius.clear();
    soa_.halfSeg.clear();
    boxes_.clear();
}

void ColliderSet::add(const Source& s) {
    const ShapeDesc& shape = *s.shape;
    const Vec3 c = s.centre;
    Entry e{};
    e.id = s.id;
    e.trigger = s.trigger;
    e.dynamic = s.dynamic;
    e.cx = c.x;
    e.cz = c.z;
    const float r = std::max(shape.radius, 1e-4f);
    if (shape.kind == ShapeKind::Box) {
        shapeq::Box g{};
        g.cx = c.x; g.cy = c.y; g.cz = c.z;
        g.hx = std::max(shape.halfExtents.x, 1e-4f);
        g.hy = std::max(shape.halfExtents.y, 1e-4f);
        g.hz = std::max(shape.halfExtents.z, 1e-4f);
        const float h = s.headingDeg * kDeg2Rad;
        g.cosH = std::cos(h);
        g.sinH = std::sin(h);
        g.boundR = std::sqrt(g.hx * g.hx + g.hz * g.hz);
        // Half widths of the axis-aligned box around the turned one: hx 2 and hz 1 at 90 degrees
        // give ex 1 and ez 2.
        g.ex = std::fabs(g.cosH) * g.hx + std::fabs(g.sinH) * g.hz;
        g.ez = std::fabs(g.sinH) * g.hx + std::fabs(g.cosH) * g.hz;
        g.id = e.id;
        e.box = true;
        e.index = int(boxes_.size());
        e.bound = g.boundR;
        boxes_.push_back(g);
    } else {
        shapeq::Round g{};
        g.cx = c.x; g.cy = c.y; g.cz = c.z;
        g.radius = r;
        // Half the core segment, caps left out: height 2 and radius 0.5 give 0.5. A capsule
        // shorter than its two caps becomes a sphere.
        g.halfSeg = shape.kind == ShapeKind::Capsule ? std::max(0.0f, 0.5f * shape.height - r) : 0.0f;
        g.id = e.id;
        e.box = false;
        e.index = int(rounds_.size());
        e.bound = r;
        rounds_.push_back(g);
        soa_.cx.push_back(g.cx);
        soa_.cy.push_back(g.cy);
        soa_.cz.push_back(g.cz);
        soa_.radius.push_back(g.radius);
        soa_.halfSeg.push_back(g.halfSeg);
    }
    if (e.trigger) triggerEntries_.push_back(int(entries_.size()));
    entries_.push_back(e);
}

// Moves the centre alone; a new heading, size or trigger flag needs a refill. The entry is a place
// in the order of adding, not a body id.
void ColliderSet::moveTo(std::size_t entry, Vec3 c) {
    Entry& e = entries_[entry];
    e.cx = c.x;
    e.cz = c.z;
    if (e.box) {
        shapeq::Box& g = boxes_[std::size_t(e.index)];
        g.cx = c.x; g.cy = c.y; g.cz = c.z;
    } else {
        const std::size_t i = std::size_t(e.index);
        shapeq::Round& g = rounds_[i];
        g.cx = c.x; g.cy = c.y; g.cz = c.z;
        soa_.cx[i] = g.cx;
        soa_.cy[i] = g.cy;
        soa_.cz[i] = g.cz;
    }
}

bool ColliderSet::overlap(const Entry& a, const Entry& b) const {
    if (!a.box && !b.box) return shapeq::overlap(rounds_[std::size_t(a.index)], rounds_[std::size_t(b.index)]);
    if (!a.box) return shapeq::overlap(rounds_[std::size_t(a.index)], boxes_[std::size_t(b.index)]);
    if (!b.box) return shapeq::overlap(rounds_[std::size_t(b.index)], boxes_[std::size_t(a.index)]);
    return shapeq::overlap(boxes_[std::size_t(a.index)], boxes_[std::size_t(b.index)]);
}

// A slot answers only if the generation and all eight numbers match; another query hashing to it
// overwrites it. Misses are remembered too, as an empty hit. Slots start at generation 0 and the
// set at 1, so an unused slot never answers.
std::optional<CastHit> ColliderSet::cast(Vec3 o, float r, Vec3 dir, float maxT) const {
    const float key[8] = {o.x, o.y, o.z, r, dir.x, dir.y, dir.z, maxT};
    std::uint32_t bits[8];
    std::memcpy(bits, key, sizeof bits);
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::uint32_t b : bits) h = (h ^ b) * 0x100000001B3ull;
    // The modulo keeps the nine lowest bits, while multiplying carries differences only upwards
    // and floats such as 1.0 end in zeros, so higher bits are folded down first.
    CastMemo& m = memo_[(h ^ (h >> 29)) % kCastMemo];
    if (m.generation == generation_ && std::memcmp(m.key, key, sizeof key) == 0) return m.hit;
    std::optional<CastHit> hit = castUncached(o, r, dir, maxT);
    m.generation = generation_;
    std::memcpy(m.key, key, sizeof key);
    m.hit = hit;
    return hit;
}

std::optional<CastHit> ColliderSet::castUncached(Vec3 o, float r, Vec3 dir, float maxT) const {
    const float len = dir.magnitude();
    // Negated comparisons, so that a NaN length or distance is turned away too.
    if (!(len > 1e-12f) || !(maxT >= 0.0f)) return std::nullopt;
    const float ux = dir.x / len, uy = dir.y / len, uz = dir.z / len;
    const float a = ux * ux + uz * uz;
    const float sqrtA = std::sqrt(a);
    float best = maxT;
    int bi = -1;
    bool isBox = false;
    // Rounds in two passes. A branchless (vectorised) pass over flat arrays gives each a lower
    // bound of the travel at which the cast could touch it: where it enters the round's grown
    // column if aimed at its axis; infinite when the cast misses the column or overlaps the
    // round at the start. Then the exact test runs nearest bound first, and only where the
    // bound beats the best hit so far.
    const std::size_t n = rounds_.size();
    bound_.resize(n);
    if (a > 1e-12f) {
        const float* cx = soa_.cx.data();
        const float* cy = soa_.cy.data();
        const float* cz = soa_.cz.data();
        const float* rad = soa_.radius.data();
        const float* hs = soa_.halfSeg.data();
        float* lb = bound_.data();
        const float invA = 1.0f / a;
        const float ox = o.x, oy = o.y, oz = o.z;
        for (std::size_t i = 0; i < n; ++i) {
            const float mx = ox - cx[i], mz = oz - cz[i], my = oy - cy[i];
            const float R = rad[i] + r;
            const float c = mx * mx + mz * mz - R * R;
            const float b = mx * ux + mz * uz;
            const float dy = my - std::min(std::max(my, -hs[i]), hs[i]);
            // Plain & and | evaluate both sides, which keeps branches out of the loop. A negative
            // c means the start is inside the column already; otherwise the cast must head inwards
            // and its line must meet the column.
            const bool enters = (c < 0.0f) | ((b < 0.0f) & (b * b - a * c >= 0.0f));
            const bool clear = c + dy * dy >= 0.0f;
            // The exact entry subtracts sqrt(b * b - a * c), which is at most R * sqrtA, so this
            // may come early but not late. For a flat cast with the axis 5 ahead and 0.6 aside and
            // R 1, the bound is 4 and the true entry 4.2.
            const float t = std::max(0.0f, (-b - R * sqrtA) * invA);
            lb[i] = (enters & clear) ? t : INFINITY;
        }
    } else {
        // A vertical cast has no horizontal travel to divide by, so every round goes to the exact
        // test.
        std::fill(bound_.begin(), bound_.end(), 0.0f);
    }
    auto tryRound = [&](std::size_t i) {
        const float t = shapeq::cast(rounds_[i], o.x, o.y, o.z, ux, uy, uz, a, sqrtA, r, best);
        // Before any hit a distance equal to maxT still counts; after one, only a strictly nearer
        // round replaces it.
        if (t >= 0.0f && (t < best || (bi < 0 && t <= best))) {
            best = t;
            bi = int(i);
        }
    };
    std::size_t first = n;
    float firstBound = INFINITY;
    for (std::size_t i = 0; i < n; ++i) {
        if (bound_[i] < firstBound) {
            firstBound = bound_[i];
            first = i;
        }
    }
    if (first < n && firstBound <= best) {
        tryRound(first);
        for (std::size_t i = 0; i < n; ++i)
            if (i != first && bound_[i] <= best) tryRound(i);
    }
    int face = -1;
    const float inv[3] = {ux != 0.0f ? 1.0f / ux : INFINITY, uy != 0.0f ? 1.0f / uy : INFINITY,
                          uz != 0.0f ? 1.0f / uz : INFINITY};
    for (std::size_t i = 0, nb = boxes_.size(); i < nb; ++i) {
        const float te = shapeq::boundsEntry(boxes_[i], o.x, o.y, o.z, inv, r);
        // A box whose bounds are entered beyond the best hit cannot win. The exact box test is not
        // given best, so its distance is compared again below.
        if (te < 0.0f || te > best) continue;
        int fa = -1;
        const float t = shapeq::cast(boxes_[i], o.x, o.y, o.z, ux, uy, uz, r, &fa);
        if (t >= 0.0f && (t < best || (bi < 0 && t <= best))) {
            // From here bi counts into boxes_, so isBox must change with it, or the hit would be
            // read from rounds_.
            best = t;
            bi = int(i);
            isBox = true;
            face = fa;
        }
    }
    if (bi < 0) return std::nullopt;
    CastHit hit;
    hit.distance = best;
    const float cx = o.x + ux * best, cy = o.y + uy * best, cz = o.z + uz * best;
    if (isBox) {
        hit.body = boxes_[std::size_t(bi)].id;
        shapeq::contact(boxes_[std::size_t(bi)], cx, cy, cz, face, hit.point, hit.normal);
    } else {
        hit.body = rounds_[std::size_t(bi)].id;
        shapeq::contact(rounds_[std::size_t(bi)], cx, cy, cz, hit.point, hit.normal);
    }
    return hit;
}

}  // namespace engine
