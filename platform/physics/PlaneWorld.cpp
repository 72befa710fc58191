#include "platform/physics/PlaneWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/physics/PlanarWorld.h"

namespace engine {
namespace {

constexpr int kSolverIterations = 20;
constexpr float kBaseMargin = 0.08f;   // how much nearer than touching a listed pair may be
constexpr float kSlop = 0.0005f;       // overlap left alone
constexpr float kNoImpact = 1e30f;
constexpr int kPushIterations = 4;
constexpr float kSettledImpulse = 1e-9f;

class PlaneWorldImpl final : public PlanarWorld {
private:
    // A solid as the solver sees it; positions and velocities stay in bodies_.
    struct Solid {
        BodyId id = kNoBody;
        bool box = false;
        bool dynamic = false;
        float invMass = 0.0f;
        float radius = 0.0f;              // disc
        float hx = 0, hz = 0, c = 1, s = 0;  // box: half extents and the turn's cosine and sine
        float ex = 0, ez = 0;             // half extents of the world-aligned bounds
    };
    struct Pair {
        int a, b;  // solids, a < b
    };
    struct Contact {
        int a, b;
        float nx, nz;       // from b to a
        float massN;        // 1 / (invMass a + invMass b)
        float target;       // the separating speed it must leave with
        float friction;
        float accN = 0, accT = 0;
    };

    void solidsChanged() override { dirty_ = true; }
    void solverReset() override { dirty_ = true; }
    // A placed disc is looked at with its neighbours in the next step, moving or not.
    void poseChanged(BodyId id) override {
        if (bodies_[std::size_t(id)].shape.kind == ShapeKind::Box) dirty_ = true;
        else placed_.push_back(id);
    }
    void massChanged(BodyId) override { dirty_ = true; }

    void rebuild() {
        solids_.clear();
        movers_.clear();
        for (std::size_t i = 0; i < bodies_.size(); ++i)
            if (bodies_[i].moves()) movers_.push_back(i);
        slotOf_.assign(bodies_.size(), -1);
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            const Body& b = bodies_[i];
            if (!b.solid()) continue;
            Solid s;
            s.id = BodyId(i);
            s.dynamic = b.dynamic;
            s.invMass = b.dynamic ? 1.0f / b.mass : 0.0f;
            if (b.shape.kind == ShapeKind::Box) {
                s.box = true;
                s.hx = std::max(b.shape.halfExtents.x, 1e-4f);
                s.hz = std::max(b.shape.halfExtents.z, 1e-4f);
                const float h = b.heading * kDeg2Rad;
                s.c = std::cos(h);
                s.s = std::sin(h);
                s.ex = std::fabs(s.c) * s.hx + std::fabs(s.s) * s.hz;
                s.ez = std::fabs(s.s) * s.hx + std::fabs(s.c) * s.hz;
            } else {
                s.radius = std::max(b.shape.radius, 1e-4f);
                s.ex = s.ez = s.radius;
            }
            slotOf_[i] = int(solids_.size());
            solids_.push_back(s);
        }
        ex_.clear();
        ez_.clear();
        radius_.clear();
        for (const Solid& s : solids_) {
            ex_.push_back(s.ex);
            ez_.push_back(s.ez);
            radius_.push_back(s.radius);
        }
        awake_.assign(solids_.size(), 0);
        impactAt_.assign(solids_.size(), kNoImpact);
        before_.assign(solids_.size(), Vec3{});
        hit_.clear();
        listed_ = false;
        dirty_ = false;
        fullCheck_ = true;
    }

    Vec3& centre(int s) { return bodies_[std::size_t(solids_[std::size_t(s)].id)].centre; }
    Vec3& vel(int s) { return bodies_[std::size_t(solids_[std::size_t(s)].id)].velocity; }

    void beginStep(float dt, float maxSpeed) override {
        if (dirty_) rebuild();
        const int n = int(solids_.size());
        // How far a body may get in this step: a body at rest can be knocked to twice the speed
        // that hit it.
        reach_ = 2.0f * maxSpeed * dt + 2.0f * kSlop;
        checkAll_ = fullCheck_ || !placed_.empty();
        bool valid = !checkAll_ && listed_;
        for (int i = 0; valid && i < n; ++i) {
            if (!solids_[std::size_t(i)].dynamic) continue;
            const Vec3 c = centre(i);
            const Vec3 at = listedAt_[std::size_t(i)];
            const float dx = c.x - at.x, dz = c.z - at.z;
            const float half = 0.5f * margin_ - reach_;
            if (half < 0.0f || dx * dx + dz * dz > half * half) valid = false;
        }
        if (!valid) listPairs();
        placed_.clear();
        fullCheck_ = false;
    }

    // Every pair that could meet before any of its bodies has moved half the margin: kept for
    // the steps after, until one has.
    void listPairs() {
        const int n = int(solids_.size());
        margin_ = 4.0f * reach_ + kBaseMargin;
        pairs_.clear();
        listedAt_.resize(std::size_t(n));
        lx_.resize(std::size_t(n));
        lz_.resize(std::size_t(n));
        for (int i = 0; i < n; ++i) {
            const Vec3 c = centre(i);
            listedAt_[std::size_t(i)] = c;
            lx_[std::size_t(i)] = c.x;
            lz_[std::size_t(i)] = c.z;
        }
        const float* xs = lx_.data();
        const float* zs = lz_.data();
        const float* ex = ex_.data();
        const float* ez = ez_.data();
        const float* rad = radius_.data();
        for (int i = 0; i < n; ++i) {
            const Solid& si = solids_[std::size_t(i)];
            const float xi = xs[i], zi = zs[i];
            const float exi = si.ex + margin_, ezi = si.ez + margin_, ri = si.radius + margin_;
            const bool boxI = si.box, dynI = si.dynamic;
            for (int j = i + 1; j < n; ++j) {
                const float dx = std::fabs(xi - xs[j]), dz = std::fabs(zi - zs[j]);
                if ((dx > exi + ex[j]) | (dz > ezi + ez[j])) continue;
                const Solid& sj = solids_[std::size_t(j)];
                if ((boxI && sj.box) || (!dynI && !sj.dynamic)) continue;
                if (!boxI && !sj.box) {
                    const float rr = ri + rad[j];
                    if (dx * dx + dz * dz > rr * rr) continue;
                }
                pairs_.push_back({i, j});
            }
        }
        listed_ = true;
    }

    // The gap between two solids and the unit normal from b to a.
    bool geometry(int ia, int ib, float& gap, float& nx, float& nz) {
        const Solid& a = solids_[std::size_t(ia)];
        const Solid& b = solids_[std::size_t(ib)];
        const Vec3 ca = centre(ia), cb = centre(ib);
        if (!a.box && !b.box) {
            const float dx = ca.x - cb.x, dz = ca.z - cb.z;
            const float d2 = dx * dx + dz * dz;
            const float rr = a.radius + b.radius;
            if (d2 > (rr + reach_) * (rr + reach_)) return false;
            const float d = std::sqrt(d2);
            if (d > 1e-9f) {
                nx = dx / d;
                nz = dz / d;
            } else {
                nx = ia < ib ? 1.0f : -1.0f;
                nz = 0.0f;
            }
            gap = d - rr;
            return true;
        }
        // A disc against a box: from the box's nearest point to the disc's centre.
        const bool discIsA = !a.box;
        const Solid& disc = discIsA ? a : b;
        const Solid& box = discIsA ? b : a;
        const Vec3 dc = discIsA ? ca : cb, bc = discIsA ? cb : ca;
        const float wx = dc.x - bc.x, wz = dc.z - bc.z;
        const float lx = wx * box.c - wz * box.s, lz = wx * box.s + wz * box.c;
        const float qx = std::clamp(lx, -box.hx, box.hx), qz = std::clamp(lz, -box.hz, box.hz);
        float mx = lx - qx, mz = lz - qz;
        const float d2 = mx * mx + mz * mz;
        float g;
        if (d2 > 0.0f) {
            const float d = std::sqrt(d2);
            g = d - disc.radius;
            if (g > reach_) return false;
            mx /= d;
            mz /= d;
        } else {
            // The centre is inside: out through the nearest face.
            const float px = box.hx - std::fabs(lx), pz = box.hz - std::fabs(lz);
            if (px < pz) {
                mx = lx < 0.0f ? -1.0f : 1.0f;
                mz = 0.0f;
                g = -(px + disc.radius);
            } else {
                mx = 0.0f;
                mz = lz < 0.0f ? -1.0f : 1.0f;
                g = -(pz + disc.radius);
            }
        }
        // Box frame to world: the normal points from the box to the disc.
        float ox = mx * box.c + mz * box.s, oz = -mx * box.s + mz * box.c;
        if (!discIsA) {
            ox = -ox;
            oz = -oz;
        }
        nx = ox;
        nz = oz;
        gap = g;
        return true;
    }

    bool isAwake(int s) const { return awake_[std::size_t(s)] != 0; }

    void substep(float h) override {
        const int n = int(solids_.size());
        for (int i = 0; i < n; ++i) {
            const Vec3& v = vel(i);
            awake_[std::size_t(i)] = char(solids_[std::size_t(i)].dynamic & ((v.x != 0.0f) | (v.z != 0.0f)));
        }
        // The pairs closing within the substep are solved together as impacts, each with the
        // speed it came in with; a man set moving meets those a gap away in the next substep.
        contacts_.clear();
        live_.clear();
        for (const Pair pr : pairs_) {
            if (!checkAll_ && !(awake_[std::size_t(pr.a)] | awake_[std::size_t(pr.b)])) continue;
            live_.push_back(pr);
            float g, nx, nz;
            if (!geometry(pr.a, pr.b, g, nx, nz)) continue;
            const Vec3 va = vel(pr.a), vb = vel(pr.b);
            const float wx = va.x - vb.x, wz = va.z - vb.z;
            float approach = -(wx * nx + wz * nz);
            float t = 0.0f;  // when in the substep the gap closes
            bool impact = approach > 0.0f && (g <= 0.0f || approach * h >= g);
            if (impact && g > 0.0f) {
                if (!solids_[std::size_t(pr.a)].box && !solids_[std::size_t(pr.b)].box) {
                    // Two discs: where their centres are a sum of radii apart, and the line of
                    // centres then, or no impact at all when they pass each other by.
                    const Vec3 ca = centre(pr.a), cb = centre(pr.b);
                    const float dx = ca.x - cb.x, dz = ca.z - cb.z;
                    const float rr = solids_[std::size_t(pr.a)].radius + solids_[std::size_t(pr.b)].radius;
                    const float qa = wx * wx + wz * wz, qb = dx * wx + dz * wz, qc = dx * dx + dz * dz - rr * rr;
                    const float disc = qb * qb - qa * qc;
                    impact = qb < 0.0f && disc >= 0.0f;
                    if (impact) {
                        t = std::max(0.0f, qc / (-qb + std::sqrt(disc)));
                        impact = t <= h;
                    }
                    if (impact) {
                        const float ex = dx + wx * t, ez = dz + wz * t;
                        const float el = std::sqrt(ex * ex + ez * ez);
                        if (el > 1e-9f) {
                            nx = ex / el;
                            nz = ez / el;
                        }
                        approach = -(wx * nx + wz * nz);
                        impact = approach > 0.0f;
                    }
                } else {
                    t = g / approach;  // a face's normal stays as the disc slides along it
                }
            }
            if (impact) {
                activate(pr.a, pr.b, nx, nz, approach);
                for (int s : {pr.a, pr.b}) {
                    float& first = impactAt_[std::size_t(s)];
                    if (first > h) {
                        hit_.push_back(s);
                        before_[std::size_t(s)] = vel(s);
                    }
                    first = std::min(first, t);
                }
            } else if (g > 0.0f) {
                continue;
            } else {
                activate(pr.a, pr.b, nx, nz, 0.0f);  // pressed together: held apart, no bounce
            }
            touched(solids_[std::size_t(pr.a)].id, solids_[std::size_t(pr.b)].id);
        }
        if (!contacts_.empty()) {
            // Resting men pressed together pass a push on through the whole cluster at once.
            if (!checkAll_)
                for (const Pair pr : pairs_) {
                    if (isAwake(pr.a) || isAwake(pr.b)) continue;
                    float g, nx, nz;
                    if (!geometry(pr.a, pr.b, g, nx, nz) || g > 0.0f) continue;
                    activate(pr.a, pr.b, nx, nz, 0.0f);
                    touched(solids_[std::size_t(pr.a)].id, solids_[std::size_t(pr.b)].id);
                }
            solve();
            bool woke = false;
            for (const Contact& c : contacts_)
                for (int s : {c.a, c.b}) {
                    const Vec3& v = vel(s);
                    if (awake_[std::size_t(s)] || !solids_[std::size_t(s)].dynamic || (v.x == 0.0f && v.z == 0.0f)) continue;
                    awake_[std::size_t(s)] = 1;
                    woke = true;
                }
            // Whoever the impacts set moving is pushed clear of its neighbours too.
            if (woke && !checkAll_) {
                live_.clear();
                for (const Pair pr : pairs_)
                    if (isAwake(pr.a) || isAwake(pr.b)) live_.push_back(pr);
            }
        }

        // Every moving body moves, triggers too.
        for (std::size_t i : movers_) {
            Body& b = bodies_[i];
            if (b.velocity.x == 0.0f && b.velocity.z == 0.0f) continue;
            b.centre.x += b.velocity.x * h;
            b.centre.z += b.velocity.z * h;
        }
        // A body whose impact came part way through the substep went on at its old velocity
        // until then.
        for (int s : hit_) {
            float& t = impactAt_[std::size_t(s)];
            if (t > 0.0f && solids_[std::size_t(s)].dynamic) {
                const Vec3 v0 = before_[std::size_t(s)], v1 = vel(s);
                Vec3& c = centre(s);
                c.x += (v0.x - v1.x) * t;
                c.z += (v0.z - v1.z) * t;
            }
            t = kNoImpact;
        }
        hit_.clear();
        push();
    }

    void activate(int a, int b, float nx, float nz, float approach) {
        const Solid& sa = solids_[std::size_t(a)];
        const Solid& sb = solids_[std::size_t(b)];
        const Body& ba = bodies_[std::size_t(sa.id)];
        const Body& bb = bodies_[std::size_t(sb.id)];
        const PhysicsMaterial& ma = mat(ba.material);
        const PhysicsMaterial& mb = mat(bb.material);
        Contact c;
        c.a = a;
        c.b = b;
        c.nx = nx;
        c.nz = nz;
        const float inv = sa.invMass + sb.invMass;
        c.massN = inv > 0.0f ? 1.0f / inv : 0.0f;
        const float e = 0.5f * (ma.bounciness + mb.bounciness);
        c.target = approach > planar::kRestitutionThreshold ? e * approach : 0.0f;
        c.friction = std::max(0.0f, 0.5f * (ma.dynamicFriction + mb.dynamicFriction));
        contacts_.push_back(c);
    }

    // Sequential impulses: each contact in turn, until none changes.
    void solve() {
        for (int it = 0; it < kSolverIterations; ++it) {
            float most = 0.0f;
            for (Contact& c : contacts_) {
                const Solid& sa = solids_[std::size_t(c.a)];
                const Solid& sb = solids_[std::size_t(c.b)];
                Vec3& va = vel(c.a);
                Vec3& vb = vel(c.b);
                const float rx = va.x - vb.x, rz = va.z - vb.z;
                const float vn = rx * c.nx + rz * c.nz;
                const float acc = std::max(0.0f, c.accN + (c.target - vn) * c.massN);
                const float dn = acc - c.accN;
                c.accN = acc;
                float dt = 0.0f;
                if (c.friction > 0.0f) {
                    const float tx = -c.nz, tz = c.nx;
                    const float vt = rx * tx + rz * tz;
                    const float bound = c.friction * c.accN;
                    const float accT = std::clamp(c.accT - vt * c.massN, -bound, bound);
                    dt = accT - c.accT;
                    c.accT = accT;
                }
                if (dn == 0.0f && dt == 0.0f) continue;
                const float jx = dn * c.nx - dt * c.nz, jz = dn * c.nz + dt * c.nx;
                if (sa.dynamic) {
                    va.x += jx * sa.invMass;
                    va.z += jz * sa.invMass;
                }
                if (sb.dynamic) {
                    vb.x -= jx * sb.invMass;
                    vb.z -= jz * sb.invMass;
                }
                most = std::max(most, std::max(std::fabs(dn), std::fabs(dt)));
            }
            if (most <= kSettledImpulse) break;
        }
    }

    // Overlaps left by the move (among the live pairs) are pushed apart by position alone, in
    // proportion to the inverse masses.
    void push() {
        for (int it = 0; it < kPushIterations; ++it) {
            bool any = false;
            for (const Pair& pr : live_) {
                const Solid& sa = solids_[std::size_t(pr.a)];
                const Solid& sb = solids_[std::size_t(pr.b)];
                const float inv = sa.invMass + sb.invMass;
                if (!(inv > 0.0f)) continue;
                float g, nx, nz;
                if (!geometry(pr.a, pr.b, g, nx, nz) || g >= -kSlop) continue;
                const float d = (-g - kSlop) / inv;
                Vec3& ca = centre(pr.a);
                Vec3& cb = centre(pr.b);
                ca.x += nx * d * sa.invMass;
                ca.z += nz * d * sa.invMass;
                cb.x -= nx * d * sb.invMass;
                cb.z -= nz * d * sb.invMass;
                any = true;
            }
            if (!any) break;
        }
    }

    std::vector<Solid> solids_;
    std::vector<std::size_t> movers_;  // the bodies that move when they have speed, in id order
    std::vector<int> slotOf_;
    std::vector<Pair> pairs_;
    std::vector<Pair> live_;      // of them, those with a moving body in this substep
    std::vector<Vec3> listedAt_;  // where the solids were when the pairs were listed
    std::vector<float> lx_, lz_, ex_, ez_, radius_;  // the same and the solids' bounds, flat for the pair search
    float margin_ = 0.0f;
    bool listed_ = false;
    std::vector<Contact> contacts_;
    std::vector<char> awake_;
    std::vector<float> impactAt_;  // by solid: when in the substep its first impact comes
    std::vector<Vec3> before_;     // its velocity before the impacts
    std::vector<int> hit_;         // the solids in an impact
    std::vector<BodyId> placed_;
    float reach_ = 0.0f;
    bool dirty_ = true;
    bool fullCheck_ = true;  // bodies were placed: overlaps among resting ones are pushed apart too
    bool checkAll_ = false;
};

}  // namespace

std::unique_ptr<PhysicsWorld> createPlaneWorld() { return std::make_unique<PlaneWorldImpl>(); }

}  // namespace engine
