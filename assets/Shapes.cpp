/*
 * Computes seeded value noise, does colour arithmetic and blends anti-aliased shapes into a
 * Painter pixel by pixel. Lattice hashes are interpolated into noise, and several scaled layers of
 * noise are summed and normalized. The disc and box fills turn the distance to the edge into
 * coverage and ask a callback for each touched pixel's colour; the light spot and the crescent are
 * such callbacks run over the disc fill. Polygons count sample points instead. Nothing is stored
 * between calls.
 */
#include "assets/Shapes.h"

#include <algorithm>
#include <cmath>

namespace assets::shapes {

float hash(int x, int y, std::uint32_t seed) {
    // Casting to unsigned before multiplying makes negative coordinates and overflow wrap in a
    // defined way.
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h ^ (h >> 16)) / 4294967295.0f;
}

float noise(float x, float y, std::uint32_t seed) {
    // floor keeps cells equally wide below zero: x = -0.25 gives xi = -1 and fx = 0.75, where a
    // bare cast would give cell 0.
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - float(xi), fy = y - float(yi);
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = hash(xi, yi, seed), b = hash(xi + 1, yi, seed), c = hash(xi, yi + 1, seed), d = hash(xi + 1, yi + 1, seed);
    // Bilinear blend written out: sx = 1, sy = 0 leaves exactly b, so neighbouring cells meet
    // without a step.
    return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

float fbm(float x, float y, int octaves, std::uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // A seed per octave keeps the layers from sharing one lattice. Dividing by norm restores
        // the range: three octaves weigh 0.5 + 0.25 + 0.125 = 0.875. At least one octave is
        // required.
        sum += amp * noise(x, y, seed + std::uint32_t(o) * 17u);
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    return sum / norm;
}

float smooth(float e0, float e1, float x) {
    float t = engine::clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

Color rgb(int r, int g, int b, int a) { return Color::rgb8(r, g, b, a); }
Color lerp(Color a, Color b, float t) { return engine::mix(a, b, engine::clamp01(t)); }
Color lighter(Color c, float t) { return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }
Color darker(Color c, float t) { return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }
Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

Color hsv(float h, float s, float v, float a) {
    // Hue wraps, so 1.25 and -0.75 both become 0.25; with s = v = 1 that is sector 1, f = 0.5,
    // giving (0.5, 1, 0).
    h = h - std::floor(h);
    float i = std::floor(h * 6), f = h * 6 - i;
    float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    switch (int(i) % 6) {
        case 0: return {v, t, p, a};
        case 1: return {q, v, p, a};
        case 2: return {p, v, t, a};
        case 3: return {p, q, v, a};
        case 4: return {t, p, v, a};
        default: return {v, p, q, a};
    }
}

void shadeDisc(engine::Painter& p, float cx, float cy, float r, const Shader& colourAt) {
    int x0 = std::max(0, int(std::floor(cx - r - 1))), x1 = std::min(p.width() - 1, int(std::ceil(cx + r + 1)));
    int y0 = std::max(0, int(std::floor(cy - r - 1))), y1 = std::min(p.height() - 1, int(std::ceil(cy + r + 1)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            // A pixel centre on the rim gets 0.5, and coverage runs from 1 to 0 over one pixel.
            // The loop bounds reach one pixel past r to include that soft edge.
            float cov = engine::clamp01(r - std::hypot(dx, dy) + 0.5f);
            if (cov > 0) p.blend(x, y, colourAt(dx / r, dy / r), cov);
        }
}

void shadeBox(engine::Painter& p, float x, float y, float w, float h, float radius, const Shader& colourAt) {
    // A radius above half a side would make the straight half-extents below negative.
    radius = std::min({radius, w / 2, h / 2});
    for (int py = std::max(0, int(std::floor(y))); py < std::min(p.height(), int(std::ceil(y + h))); ++py)
        for (int px = std::max(0, int(std::floor(x))); px < std::min(p.width(), int(std::ceil(x + w))); ++px) {
            float qx = std::abs(px + 0.5f - (x + w / 2)) - (w / 2 - radius);
            float qy = std::abs(py + 0.5f - (y + h / 2)) - (h / 2 - radius);
            // Signed distance to the outline: the hypot part counts outside the inner rectangle,
            // the min part inside it.
            float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
            float cov = engine::clamp01(0.5f - d);
            if (cov > 0) p.blend(px, py, colourAt((px + 0.5f - x) / w, (py + 0.5f - y) / h), cov);
        }
}

namespace {
bool inside(const std::vector<Vec2>& pts, float x, float y) {
    bool in = false;
    // j trails i and starts at the last point, so the closing edge is tested too.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec2& a = pts[i];
        const Vec2& b = pts[j];
        // The first test skips horizontal edges, so the division never meets b.y == a.y, and
        // counts a shared vertex for one edge only.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}
}  // namespace

void polygon(engine::Painter& p, const std::vector<Vec2>& pts, Color c) {
    if (pts.size() < 3) return;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& q : pts) x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    for (int y = std::max(0, int(std::floor(y0))); y <= std::min(p.height() - 1, int(std::ceil(y1))); ++y)
        for (int x = std::max(0, int(std::floor(x0))); x <= std::min(p.width() - 1, int(std::ceil(x1))); ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (inside(pts, x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4)) ++hits;
            if (hits) p.blend(x, y, c, hits / 16.0f);
        }
}

std::vector<Vec2> starPoints(float cx, float cy, float outer, float inner, int points, float turn) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the top, since y grows downwards. Five points give ten vertices 36 degrees
        // apart, outer and inner in turn.
        float a = -engine::kPi / 2 + turn + float(i) * engine::kPi / float(points);
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

void dashedRing(engine::Painter& p, float cx, float cy, float r, float t, int segments, float gapShare, Color c) {
    const float span = 2 * engine::kPi / float(segments);
    const int steps = 8;
    for (int s = 0; s < segments; ++s) {
        // Eight segments with gapShare 0.25 span 45 degrees each: 33.75 drawn, 11.25 left open.
        float a0 = span * float(s), a1 = a0 + span * (1 - gapShare);
        for (int i = 0; i < steps; ++i) {
            float b0 = a0 + (a1 - a0) * float(i) / steps, b1 = a0 + (a1 - a0) * float(i + 1) / steps;
            p.line(cx + r * std::cos(b0), cy + r * std::sin(b0), cx + r * std::cos(b1), cy + r * std::sin(b1), t, c);
        }
    }
}

void gloss(engine::Painter& p, float cx, float cy, float r, float strength) {
    const float hx = cx - r * 0.32f, hy = cy - r * 0.38f, hr = r * 0.55f;
    shadeDisc(p, cx, cy, r, [&](float u, float v) {
        float px = cx + u * r, py = cy + v * r;
        float d = std::hypot((px - hx) / hr, (py - hy) / (hr * 0.8f));
        return Color{1, 1, 1, strength * (1 - smooth(0.0f, 1.0f, d))};
    });
}

void crescent(engine::Painter& p, float cx, float cy, float r, float dx, float dy, Color c) {
    shadeDisc(p, cx, cy, r, [&](float u, float v) {
        float px = u * r - dx, py = v * r - dy;
        // Zero inside the shifted disc, whose radius is 0.92 r, and one outside it, with a
        // one-pixel soft edge between.
        float cut = engine::clamp01(std::hypot(px, py) - r * 0.92f + 0.5f);
        return withAlpha(c, c.a * cut);
    });
}

}  // namespace assets::shapes
