#include <algorithm>
#include <cmath>
#include <cstdint>

#include "assets/Assets.h"
#include "platform/Paint.h"

namespace assets {

using engine::Color;
using engine::mix;
using engine::Painter;

namespace {

// Smooth value noise for the wood; deterministic so the board looks the same every run.
float hash(int x, int y) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h ^ (h >> 16)) / 4294967295.0f;
}
float noise(float x, float y) {
    int xi = int(std::floor(x)), yi = int(std::floor(y));
    float fx = x - xi, fy = y - yi;
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = hash(xi, yi), b = hash(xi + 1, yi), c = hash(xi, yi + 1), d = hash(xi + 1, yi + 1);
    return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

// Board picture: 7.2 x 7.2 world units (the 6 x 6 surface and a 0.6 frame), drawn at this size.
constexpr int kBoardPx = 768;
constexpr float kBoardUnits = 7.2f;
constexpr float kPx = kBoardPx / kBoardUnits;
float px(float worldX) { return (worldX + kBoardUnits / 2) * kPx; }       // x to picture column
float py(float worldZ) { return (kBoardUnits / 2 - worldZ) * kPx; }       // z to picture row (up is +z)

engine::Picture makeBoard() {
    Painter p(kBoardPx, kBoardPx);
    const Color frameDark = Color::rgb8(74, 36, 20), frameLight = Color::rgb8(118, 60, 32);
    const Color maple = Color::rgb8(236, 204, 150), mapleDark = Color::rgb8(214, 172, 112);
    const Color ink = Color::rgb8(40, 26, 18), red = Color::rgb8(184, 40, 34);
    // Frame and surface with grain.
    for (int y = 0; y < kBoardPx; ++y)
        for (int x = 0; x < kBoardPx; ++x) {
            float wx = x / kPx - kBoardUnits / 2, wz = kBoardUnits / 2 - y / kPx;
            bool surface = std::abs(wx) <= 3.0f && std::abs(wz) <= 3.0f;
            Color c;
            if (surface) {
                float g = noise(wx * 1.2f, wz * 14.0f) * 0.6f + noise(wx * 5.0f, wz * 40.0f) * 0.4f;
                c = mix(maple, mapleDark, std::pow(g, 1.6f));
            } else {
                float g = noise(wx * 18.0f + wz * 2.0f, wz * 2.0f) * 0.7f + noise(wx * 3.0f, wz * 3.0f) * 0.3f;
                c = mix(frameDark, frameLight, g);
                // A bevel along the inner edge catches the light.
                float edge = std::max(std::abs(wx), std::abs(wz)) - 3.0f;
                if (edge < 0.08f) c = mix(c, Color::rgb8(160, 96, 54), 0.6f * (1 - edge / 0.08f));
            }
            p.blend(x, y, c);
        }
    // Pockets.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            float cx = px(sx * 2.82f), cy = py(sz * 2.82f);
            p.disc(cx, cy, 0.215f * kPx, Color::rgb8(60, 40, 28));
            p.radialDisc(cx, cy, 0.18f * kPx, Color::rgb8(6, 6, 8), Color::rgb8(24, 20, 18));
        }
    // Baselines on all four sides: two lines a striker apart, ending in red circles.
    const float lw = 0.022f * kPx;
    for (int side = 0; side < 4; ++side) {
        for (float off : {-0.17f, 0.17f}) {
            float d = 2.19f + off;
            if (side == 0) p.line(px(-1.9f), py(-d), px(1.9f), py(-d), lw, ink);
            if (side == 1) p.line(px(-1.9f), py(d), px(1.9f), py(d), lw, ink);
            if (side == 2) p.line(px(-d), py(-1.9f), px(-d), py(1.9f), lw, ink);
            if (side == 3) p.line(px(d), py(-1.9f), px(d), py(1.9f), lw, ink);
        }
        for (float end : {-1.9f, 1.9f}) {
            float cx = 0, cz = 0;
            if (side == 0) cx = end, cz = -2.19f;
            if (side == 1) cx = end, cz = 2.19f;
            if (side == 2) cx = -2.19f, cz = end;
            if (side == 3) cx = 2.19f, cz = end;
            p.disc(px(cx), py(cz), 0.17f * kPx, red);
            p.ring(px(cx), py(cz), 0.17f * kPx, lw, ink);
            p.disc(px(cx), py(cz), 0.05f * kPx, Color::rgb8(250, 230, 200));
        }
    }
    // Foul lines from the corners toward the centre, with arrow heads.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            float x0 = sx * 2.45f, z0 = sz * 2.45f, x1 = sx * 1.35f, z1 = sz * 1.35f;
            p.line(px(x0), py(z0), px(x1), py(z1), lw, ink);
            float hx = px(x1), hy = py(z1);
            float ux = -sx * 0.7071f, uy = sz * 0.7071f;  // toward the centre in picture axes
            float h = 0.14f * kPx;
            p.line(hx, hy, hx - ux * h + uy * h * 0.6f, hy - uy * h - ux * h * 0.6f, lw, ink);
            p.line(hx, hy, hx - ux * h - uy * h * 0.6f, hy - uy * h + ux * h * 0.6f, lw, ink);
            p.ring(px(sx * 2.5f), py(sz * 2.5f), 0.06f * kPx, lw, ink);
        }
    // Centre circles and a star for the queen's spot.
    p.ring(px(0), py(0), 0.69f * kPx, lw * 1.3f, ink);
    p.ring(px(0), py(0), 0.62f * kPx, lw * 0.8f, red);
    p.ring(px(0), py(0), 0.14f * kPx, lw, ink);
    for (int k = 0; k < 8; ++k) {
        float a = k * engine::kPi / 4;
        p.line(px(0) + std::cos(a) * 0.18f * kPx, py(0) + std::sin(a) * 0.18f * kPx, px(0) + std::cos(a) * 0.5f * kPx,
               py(0) + std::sin(a) * 0.5f * kPx, lw * 0.8f, red);
    }
    return p.take();
}

float smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A carrom man seen from above: a turned, lacquered disc with a raised rim and two grooves. The
// outermost line is `edge`, chosen against the face (dark on ivory, light on black) so that every
// man stands out on the pale board. Shadow and gloss are pictures of their own, laid over by the
// scene so that the light stays put while the man spins.
engine::Picture makePiece(Color edge, Color rim, Color centre, Color face, Color groove, bool star) {
    const int n = 128;
    Painter p(n, n);
    float c = n / 2.0f, r = n / 2.0f - 1.5f;
    p.disc(c, c, r, edge);
    p.radialDisc(c, c, r * 0.93f, centre, rim);
    // The flat face inside the rim, a touch domed.
    p.radialDisc(c, c, r * 0.74f, centre, face);
    p.ring(c, c, r * 0.74f, 2.5f, groove);
    p.ring(c, c, r * 0.46f, 2.0f, groove);
    if (star)
        for (int k = 0; k < 5; ++k) {
            float a = -engine::kPi / 2 + k * 2 * engine::kPi / 5;
            p.line(c, c, c + std::cos(a) * r * 0.40f, c + std::sin(a) * r * 0.40f, 5.0f, groove);
        }
    return p.take();
}

// The lacquer: a soft highlight at the top left, a thin glint along that rim and a little shade
// on the far side. Drawn over any piece at the piece's size, tinted by nothing.
engine::Picture makeGloss() {
    const int n = 128;
    Painter p(n, n);
    float c = n / 2.0f, r = n / 2.0f - 1.5f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = x + 0.5f - c, dy = y + 0.5f - c;
            float d = std::hypot(dx, dy);
            if (d > r + 0.5f) continue;
            float inside = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            // Toward the light (top left) and away from it, in -1..1.
            float lit = d > 0 ? -(dx + dy) / (d * 1.4142f) : 0.0f;
            // Highlight: an ellipse along the light's diagonal.
            float u = (dx + dy) / 1.4142f + 0.34f * r, v = (dx - dy) / 1.4142f;
            float e = std::hypot(u / (0.30f * r), v / (0.46f * r));
            float hi = 0.42f * (1 - smooth(0.25f, 1.0f, e));
            float glint = 0.30f * smooth(0.80f, 0.90f, d / r) * (1 - smooth(0.94f, 1.0f, d / r)) * smooth(0.2f, 0.9f, lit);
            float shade = 0.22f * smooth(0.55f, 1.0f, d / r) * smooth(0.0f, 0.9f, -lit);
            if (hi + glint > 0.002f) p.blend(x, y, {1, 1, 1, 1}, (hi + glint) * inside);
            if (shade > 0.002f) p.blend(x, y, {0, 0, 0, 1}, shade * inside);
        }
    return p.take();
}

// A soft round shadow, for under any piece.
engine::Picture makeShadow() {
    const int n = 96;
    Painter p(n, n);
    float c = n / 2.0f, r = n / 2.0f - 1;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / r;
            float a = 0.55f * (1 - smooth(0.45f, 1.0f, d));
            if (a > 0.002f) p.blend(x, y, {0, 0, 0, 1}, a);
        }
    return p.take();
}

engine::Picture makeRing(Color c, float thickness, bool soft) {
    const int n = 128;
    Painter p(n, n);
    float r = n / 2.0f - thickness / 2 - 2;
    if (soft)
        for (int k = 0; k < 6; ++k) p.ring(n / 2.0f, n / 2.0f, r, thickness * (1 + k * 0.5f), {c.r, c.g, c.b, c.a * 0.18f});
    p.ring(n / 2.0f, n / 2.0f, r, thickness, c);
    return p.take();
}

// The power circle: a translucent ring with an arrow toward the top of the picture (the facing).
engine::Picture makePower() {
    const int n = 160;
    Painter p(n, n);
    float c = n / 2.0f;
    const Color dark{0.25f, 0.12f, 0.05f, 0.85f}, gold{1.0f, 0.82f, 0.25f, 1.0f};
    p.disc(c, c, c - 4, {1.0f, 0.9f, 0.5f, 0.16f});
    p.ring(c, c, c - 7, 8, dark);
    p.ring(c, c, c - 7, 4, gold);
    // The arrow points the way the striker will go (the picture's top is its facing).
    p.line(c, c - 14, c, 12, 9, dark);
    p.line(c, 10, c - 16, 30, 9, dark);
    p.line(c, 10, c + 16, 30, 9, dark);
    p.line(c, c - 14, c, 12, 5, gold);
    p.line(c, 10, c - 16, 30, 5, gold);
    p.line(c, 10, c + 16, 30, 5, gold);
    return p.take();
}

// The aim guide's dot: white with a dark edge, readable on light and dark wood alike.
engine::Picture makeGuideDot() {
    const int n = 32;
    Painter p(n, n);
    p.disc(n / 2.0f, n / 2.0f, n / 2.0f - 1, {0.12f, 0.07f, 0.04f, 0.75f});
    p.disc(n / 2.0f, n / 2.0f, n / 2.0f - 5, {1, 1, 1, 1});
    return p.take();
}

// Where the striker meets what it hits first: its outline, a faint fill and a centre mark.
engine::Picture makeGhost() {
    const int n = 128;
    Painter p(n, n);
    float c = n / 2.0f, r = n / 2.0f - 3;
    p.disc(c, c, r, {1, 1, 1, 0.22f});
    p.ring(c, c, r - 2, 7, {0.12f, 0.07f, 0.04f, 0.6f});
    p.ring(c, c, r - 2, 4, {1, 1, 1, 1});
    p.disc(c, c, 5, {1, 1, 1, 0.9f});
    return p.take();
}

// The way the struck man goes: a short shaft and a head, pointing to the picture's top.
engine::Picture makeGuideArrow() {
    const int w = 64, h = 192;
    Painter p(w, h);
    const Color dark{0.12f, 0.07f, 0.04f, 0.7f}, light{1, 1, 1, 1};
    float cx = w / 2.0f;
    for (auto [col, t] : {std::pair{dark, 13.0f}, std::pair{light, 7.0f}}) {
        p.line(cx, h - 8.0f, cx, 22, t, col);
        p.line(cx, 10, cx - 22, 40, t, col);
        p.line(cx, 10, cx + 22, 40, t, col);
    }
    return p.take();
}

// One segment of the power ring round the striker; the scene tints it calm to hot.
engine::Picture makePowerTick() {
    Painter p(24, 48);
    p.roundedRect(1, 1, 22, 46, 9, {0.1f, 0.06f, 0.03f, 0.7f});
    p.roundedRect(4, 4, 16, 40, 7, {1, 1, 1, 1});
    return p.take();
}

}  // namespace

engine::Picture classicMan(int type) {
    switch (type) {
        case 0:
            return makePiece(Color::rgb8(206, 194, 172), Color::rgb8(18, 16, 16), Color::rgb8(64, 60, 58),
                             Color::rgb8(36, 33, 32), Color::rgb8(92, 86, 80, 200), false);
        case 1:
            return makePiece(Color::rgb8(84, 58, 36), Color::rgb8(214, 194, 156), Color::rgb8(255, 251, 238),
                             Color::rgb8(244, 232, 204), Color::rgb8(184, 158, 116, 210), false);
        default:
            return makePiece(Color::rgb8(250, 222, 150), Color::rgb8(128, 14, 22), Color::rgb8(236, 72, 76),
                             Color::rgb8(200, 38, 46), Color::rgb8(110, 10, 16, 210), true);
    }
}

void registerBoardPictures(engine::Resources& r) {
    r.addPicture("board/surface", makeBoard);
    // Ivory men with a dark rim, black men with a light rim: both read on the pale board.
    r.addPicture("board/man_black", [] { return classicMan(0); });
    r.addPicture("board/man_white", [] { return classicMan(1); });
    r.addPicture("board/queen", [] { return classicMan(2); });
    r.addPicture("board/striker", [] {
        return makePiece(Color::rgb8(46, 62, 104), Color::rgb8(170, 182, 202), Color::rgb8(250, 252, 255),
                         Color::rgb8(226, 232, 242), Color::rgb8(60, 90, 160, 220), true);
    });
    r.addPicture("board/gloss", makeGloss);
    r.addPicture("board/shadow", makeShadow);
    r.addPicture("board/glow", [] { return makeRing({1.0f, 0.95f, 0.6f, 0.9f}, 6, true); });
    r.addPicture("board/blocked", [] { return makeRing({0.95f, 0.15f, 0.1f, 0.95f}, 8, true); });
    r.addPicture("board/highlight", [] { return makeRing({1.0f, 0.8f, 0.2f, 1.0f}, 7, true); });
    r.addPicture("board/power", makePower);
    r.addPicture("board/guide_dot", makeGuideDot);
    r.addPicture("board/ghost", makeGhost);
    r.addPicture("board/guide_arrow", makeGuideArrow);
    r.addPicture("board/power_tick", makePowerTick);
}

}  // namespace assets
