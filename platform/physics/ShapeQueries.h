#pragma once
// Exact geometry of the world's colliders, for the fast casts and the trigger overlaps.
// Every collider is a prism along world y: an upright capsule (a sphere is a capsule without a
// segment) or a box turned about y. All functions are inline and allocate nothing.
#include <cmath>
#include <cstdint>

#include "platform/physics/PhysicsWorld.h"

namespace engine::shapeq {

inline float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float kNoHitBounds = -1.0f;

// An upright capsule: the segment (cx, cy - halfSeg .. cy + halfSeg, cz) swept by radius.
struct Round {
    float cx, cy, cz;
    float radius;
    float halfSeg;
    BodyId id;
};

// A box with half extents (hx, hy, hz) in its own frame, turned by the heading about +y:
// local +z is world (sin h, 0, cos h), local +x is world (cos h, 0, -sin h).
struct Box {
    float cx, cy, cz;
    float hx, hy, hz;
    float cosH, sinH;
    float boundR;  // radius of the box's footprint (for quick rejects)
    BodyId id;
    float ex, ez;  // half extents of the world-aligned bounding box in x and z
};

// Entry travel of a ray (unit direction u, inverse components inv) into the world-aligned
// bounding box of the box grown by r; a negative value when it is missed.
inline float boundsEntry(const Box& g, float ox, float oy, float oz, const float inv[3], float r) {
    const float lo[3] = {g.cx - g.ex - r - ox, g.cy - g.hy - r - oy, g.cz - g.ez - r - oz};
    const float hi[3] = {g.cx + g.ex + r - ox, g.cy + g.hy + r - oy, g.cz + g.ez + r - oz};
    float tmin = 0.0f, tmax = INFINITY;
    for (int k = 0; k < 3; ++k) {
        if (std::isinf(inv[k])) {
            if (lo[k] > 0.0f || hi[k] < 0.0f) return kNoHitBounds;
            continue;
        }
        float t1 = lo[k] * inv[k], t2 = hi[k] * inv[k];
        if (t1 > t2) { float s = t1; t1 = t2; t2 = s; }
        if (t1 > tmin) tmin = t1;
        if (t2 < tmax) tmax = t2;
        if (tmin > tmax) return kNoHitBounds;
    }
    return tmin;
}



// World offset -> box frame.
inline void toLocal(const Box& b, float wx, float wz, float& lx, float& lz) {
    lx = wx * b.cosH - wz * b.sinH;
    lz = wx * b.sinH + wz * b.cosH;
}
// Box frame -> world offset.
inline void toWorld(const Box& b, float lx, float lz, float& wx, float& wz) {
    wx = lx * b.cosH + lz * b.sinH;
    wz = -lx * b.sinH + lz * b.cosH;
}

// Gap between the y-intervals [c1 - h1, c1 + h1] and [c2 - h2, c2 + h2] (0 when they overlap).
inline float intervalGap(float c1, float h1, float c2, float h2) {
    float g = std::fabs(c1 - c2) - (h1 + h2);
    return g > 0.0f ? g : 0.0f;
}

// ---- Overlaps (strict: touching is not overlapping) ----------------------------------------

inline bool overlap(const Round& a, const Round& b) {
    float dx = a.cx - b.cx, dz = a.cz - b.cz;
    float gy = intervalGap(a.cy, a.halfSeg, b.cy, b.halfSeg);
    float r = a.radius + b.radius;
    return dx * dx + dz * dz + gy * gy < r * r;
}

// Squared distance from the segment of a capsule to a box (both prisms along y).
inline float sqrDistance(const Round& a, const Box& b) {
    float lx, lz;
    toLocal(b, a.cx - b.cx, a.cz - b.cz, lx, lz);
    float dx = lx - clampf(lx, -b.hx, b.hx);
    float dz = lz - clampf(lz, -b.hz, b.hz);
    float gy = intervalGap(a.cy, a.halfSeg, b.cy, b.hy);
    return dx * dx + dz * dz + gy * gy;
}

inline bool overlap(const Round& a, const Box& b) {
    float d2 = sqrDistance(a, b);
    if (a.radius > 0.0f) return d2 < a.radius * a.radius;
    // A bare segment overlaps when it runs through the inside.
    float lx, lz;
    toLocal(b, a.cx - b.cx, a.cz - b.cz, lx, lz);
    return std::fabs(lx) < b.hx && std::fabs(lz) < b.hz &&
           std::fabs(a.cy - b.cy) < a.halfSeg + b.hy;
}

// Two turned boxes: y-intervals overlap and the footprints overlap (separating axes in x-z).
inline bool overlap(const Box& a, const Box& b) {
    if (!(std::fabs(a.cy - b.cy) < a.hy + b.hy)) return false;
    float dx = b.cx - a.cx, dz = b.cz - a.cz;
    // Axes: a's local x and z, b's local x and z, as world vectors.
    const float ax[2][2] = {{a.cosH, -a.sinH}, {a.sinH, a.cosH}};
    const float bx[2][2] = {{b.cosH, -b.sinH}, {b.sinH, b.cosH}};
    const float ah[2] = {a.hx, a.hz};
    const float bh[2] = {b.hx, b.hz};
    auto separated = [&](float nx, float nz) {
        float ra = ah[0] * std::fabs(ax[0][0] * nx + ax[0][1] * nz) + ah[1] * std::fabs(ax[1][0] * nx + ax[1][1] * nz);
        float rb = bh[0] * std::fabs(bx[0][0] * nx + bx[0][1] * nz) + bh[1] * std::fabs(bx[1][0] * nx + bx[1][1] * nz);
        return std::fabs(dx * nx + dz * nz) >= ra + rb;
    };
    for (int i = 0; i < 2; ++i) {
        if (separated(ax[i][0], ax[i][1])) return false;
        if (separated(bx[i][0], bx[i][1])) return false;
    }
    return true;
}

// ---- Casts -------------------------------------------------------------------------------
// A cast moves a sphere of radius r from o along the unit vector u; r = 0 is a ray. The cast
// functions return the travel t >= 0 at first contact, or a negative value for no contact. A
// collider that overlaps the sphere at o (for a ray: contains o) is never hit.
constexpr float kNoHit = -1.0f;

// Ray (origin m relative to the capsule's centre, unit direction v) against a capsule whose
// segment runs along axis k (0 x, 1 y, 2 z) with half length h, radius R. The origin is known to
// lie outside the capsule.
inline float rayAxisCapsule(const float m[3], const float v[3], int k, float h, float R) {
    const int i = (k + 1) % 3, j = (k + 2) % 3;
    const float a = v[i] * v[i] + v[j] * v[j];
    const float c = m[i] * m[i] + m[j] * m[j] - R * R;
    float cap;
    if (a > 1e-12f) {
        if (c >= 0.0f) {
            const float b = m[i] * v[i] + m[j] * v[j];
            if (b >= 0.0f) return kNoHit;
            const float disc = b * b - a * c;
            if (disc < 0.0f) return kNoHit;
            const float t = (-b - std::sqrt(disc)) / a;
            const float y = m[k] + t * v[k];
            if (y >= -h && y <= h) return t;
            cap = y > h ? h : -h;
        } else {
            cap = m[k] > 0.0f ? h : -h;
        }
    } else {
        if (c >= 0.0f) return kNoHit;
        cap = m[k] > 0.0f ? h : -h;
    }
    // The near end sphere.
    const float sk = m[k] - cap;
    const float b = m[i] * v[i] + m[j] * v[j] + sk * v[k];
    const float cc = m[i] * m[i] + m[j] * m[j] + sk * sk - R * R;
    if (cc >= 0.0f && b >= 0.0f) return kNoHit;
    const float disc = b * b - cc;
    if (disc < 0.0f) return kNoHit;
    const float t = -b - std::sqrt(disc);
    return t > 0.0f ? t : 0.0f;
}

// Sphere cast against an upright capsule: a ray against the capsule grown by r.
// `sqrtA` is sqrt(a), a = ux^2 + uz^2; a hit farther than `best` may be reported as none.
inline float cast(const Round& g, float ox, float oy, float oz, float ux, float uy, float uz, float a, float sqrtA,
                  float r, float best = INFINITY) {
    const float mx = ox - g.cx, mz = oz - g.cz;
    const float R = g.radius + r;
    const float c = mx * mx + mz * mz - R * R;
    const float b = mx * ux + mz * uz;
    if (c >= 0.0f && b >= 0.0f) return kNoHit;  // outside the column and moving away
    // The column cannot be entered before (-b - R sqrt(a)) / a.
    if (c >= 0.0f && -b - R * sqrtA > best * a) return kNoHit;
    const float my = oy - g.cy;
    const float dy = my - clampf(my, -g.halfSeg, g.halfSeg);
    if (c + dy * dy < 0.0f) return kNoHit;  // overlaps at the start: never reported
    float cap;
    if (c >= 0.0f) {
        if (a <= 1e-12f) return kNoHit;
        const float disc = b * b - a * c;
        if (disc < 0.0f) return kNoHit;
        const float t = (-b - std::sqrt(disc)) / a;
        const float y = my + t * uy;
        if (y >= -g.halfSeg && y <= g.halfSeg) return t;
        cap = y > 0.0f ? g.halfSeg : -g.halfSeg;
    } else {
        cap = my > 0.0f ? g.halfSeg : -g.halfSeg;
    }
    const float sy = my - cap;
    const float bb = b + sy * uy;
    const float cc = c + sy * sy;
    if (cc >= 0.0f && bb >= 0.0f) return kNoHit;
    const float disc = bb * bb - cc;
    if (disc < 0.0f) return kNoHit;
    const float t = -bb - std::sqrt(disc);
    return t > 0.0f ? t : 0.0f;
}

// Sphere cast against a turned box: a ray against the box rounded by r (slabs of the box grown
// by r, then the edge capsules where the entry point lies beyond two or three faces).
inline float cast(const Box& g, float ox, float oy, float oz, float ux, float uy, float uz, float r, int* faceAxis = nullptr) {
    // Quick reject on the footprint's bounding circle.
    const float wx = ox - g.cx, wz = oz - g.cz;
    {
        const float R = g.boundR + r;
        const float c = wx * wx + wz * wz - R * R;
        const float b = wx * ux + wz * uz;
        if (c > 0.0f && b >= 0.0f) return kNoHit;
    }
    float p[3], v[3];
    toLocal(g, wx, wz, p[0], p[2]);
    p[1] = oy - g.cy;
    toLocal(g, ux, uz, v[0], v[2]);
    v[1] = uy;
    const float h[3] = {g.hx, g.hy, g.hz};
    // Overlap at the start.
    {
        float d2 = 0.0f;
        bool inside = true;
        for (int k = 0; k < 3; ++k) {
            float d = std::fabs(p[k]) - h[k];
            if (d > 0.0f) d2 += d * d;
            if (!(std::fabs(p[k]) < h[k])) inside = false;
        }
        if (r > 0.0f ? d2 < r * r : inside) return kNoHit;
    }
    float tmin = 0.0f, tmax = INFINITY;
    int axis = -1;
    for (int k = 0; k < 3; ++k) {
        const float e = h[k] + r;
        if (std::fabs(v[k]) < 1e-12f) {
            if (std::fabs(p[k]) > e) return kNoHit;
            continue;
        }
        const float inv = 1.0f / v[k];
        float t1 = (-e - p[k]) * inv, t2 = (e - p[k]) * inv;
        if (t1 > t2) { float s = t1; t1 = t2; t2 = s; }
        if (t1 > tmin) { tmin = t1; axis = k; }
        if (t2 < tmax) tmax = t2;
        if (tmin > tmax) return kNoHit;
    }
    if (tmax <= 0.0f) return kNoHit;  // only touches at the start, moving away
    if (faceAxis) *faceAxis = axis;
    if (r <= 0.0f) return tmin;
    // Which faces does the entry point lie beyond?
    float q[3];
    int outside = 0, outMask = 0;
    for (int k = 0; k < 3; ++k) {
        q[k] = p[k] + v[k] * tmin;
        if (q[k] > h[k] || q[k] < -h[k]) { ++outside; outMask |= 1 << k; }
    }
    if (outside <= 1) return tmin;
    auto edge = [&](int k) {
        // The edge along axis k on the side of the entry point; m relative to its centre.
        float m[3];
        for (int i = 0; i < 3; ++i) {
            float centre = i == k ? 0.0f : (q[i] > 0.0f ? h[i] : -h[i]);
            m[i] = p[i] - centre;
        }
        return rayAxisCapsule(m, v, k, h[k], r);
    };
    if (outside == 2) {
        int k = (outMask & 1) == 0 ? 0 : ((outMask & 2) == 0 ? 1 : 2);
        return edge(k);
    }
    float best = kNoHit;
    for (int k = 0; k < 3; ++k) {
        float t = edge(k);
        if (t >= 0.0f && (best < 0.0f || t < best)) best = t;
    }
    return best;
}

// Contact point and outward normal once the sphere's centre has reached c.
inline void contact(const Round& g, float cx, float cy, float cz, Vec3& point, Vec3& normal) {
    const float qy = g.cy + clampf(cy - g.cy, -g.halfSeg, g.halfSeg);
    Vec3 n{cx - g.cx, cy - qy, cz - g.cz};
    float len = n.magnitude();
    n = len > 1e-12f ? n / len : Vec3{0.0f, 1.0f, 0.0f};
    normal = n;
    point = Vec3{g.cx, qy, g.cz} + n * g.radius;
}

inline void contact(const Box& g, float cx, float cy, float cz, int faceAxis, Vec3& point, Vec3& normal) {
    float p[3];
    toLocal(g, cx - g.cx, cz - g.cz, p[0], p[2]);
    p[1] = cy - g.cy;
    const float h[3] = {g.hx, g.hy, g.hz};
    float k[3], n[3];
    float len2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        k[i] = clampf(p[i], -h[i], h[i]);
        n[i] = p[i] - k[i];
        len2 += n[i] * n[i];
    }
    if (len2 > 1e-14f) {
        float inv = 1.0f / std::sqrt(len2);
        for (float& x : n) x *= inv;
    } else {
        // On the surface (a ray): the entered face.
        int ax = faceAxis;
        if (ax < 0) {  // started on the surface: the face nearest to the point
            float best = INFINITY;
            for (int i = 0; i < 3; ++i) {
                float d = h[i] - std::fabs(p[i]);
                if (d < best) { best = d; ax = i; }
            }
        }
        n[0] = n[1] = n[2] = 0.0f;
        n[ax] = p[ax] >= 0.0f ? 1.0f : -1.0f;
    }
    float px, pz, nx, nz;
    toWorld(g, k[0], k[2], px, pz);
    toWorld(g, n[0], n[2], nx, nz);
    point = Vec3{g.cx + px, g.cy + k[1], g.cz + pz};
    normal = Vec3{nx, n[1], nz};
}

}  // namespace engine::shapeq
