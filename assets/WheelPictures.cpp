// Pictures of the reward cards and the wheels: the gift and video icons, the two wheels with their
// wedges, and the pointer above them.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "assets/Assets.h"
#include "platform/Math.h"
#include "platform/Paint.h"

namespace assets {

using engine::Color;
using engine::Painter;
using engine::Picture;

namespace {

constexpr float kPi = 3.14159265f;
const Color W{1, 1, 1, 1};

// Fills the pixels for which `colourAt` gives a colour, sampled 3 x 3 a pixel.
void shade(Painter& p, const std::function<bool(float, float, Color&)>& colourAt) {
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            int hits = 0;
            for (int sy = 0; sy < 3; ++sy)
                for (int sx = 0; sx < 3; ++sx) {
                    Color c;
                    if (!colourAt(x + (sx + 0.5f) / 3, y + (sy + 0.5f) / 3, c)) continue;
                    r += c.r, g += c.g, b += c.b, a += c.a;
                    ++hits;
                }
            if (hits) p.blend(x, y, {r / hits, g / hits, b / hits, a / hits}, hits / 9.0f);
        }
}

// The wedge under a point: wedge i is centred i steps anticlockwise from the top, so turning the
// wheel clockwise by i steps brings it under the pointer.
int wedgeAt(float dx, float dy, int wedges) {
    float cw = std::atan2(dx, -dy) * 180.0f / kPi;  // clockwise from the top
    float step = 360.0f / float(wedges);
    int k = int(std::lround(cw / step));
    return ((-k) % wedges + wedges) % wedges;
}

Picture wheel(const std::array<Color, 8>& wedges, bool studs) {
    const int S = 512;
    const float c = S / 2.0f, R = S / 2.0f - 2, rim = 26;
    Painter p(S, S);
    shade(p, [&](float x, float y, Color& out) {
        float dx = x - c, dy = y - c, d = std::hypot(dx, dy);
        if (d > R) return false;
        if (d > R - rim) {
            float t = (d - (R - rim)) / rim;
            out = engine::mix(Color::rgb8(255, 214, 110), Color::rgb8(170, 110, 30), t);
            return true;
        }
        Color base = wedges[size_t(wedgeAt(dx, dy, 8))];
        // Thin lines between the wedges.
        float cw = std::atan2(dx, -dy) * 180.0f / kPi + 22.5f;
        float off = std::fmod(std::fmod(cw, 45.0f) + 45.0f, 45.0f);
        float edge = std::min(off, 45.0f - off) * kPi / 180.0f * d;
        if (edge < 2.5f && d > 30) base = Color::rgb8(255, 240, 200);
        // A soft light from the middle.
        out = engine::mix(base, Color::rgb8(255, 255, 255), 0.18f * std::max(0.0f, 1 - d / (R * 0.7f)));
        return true;
    });
    if (studs)
        for (int i = 0; i < 16; ++i) {
            float a = float(i) * kPi / 8 + kPi / 16;
            p.disc(c + (R - rim / 2) * std::sin(a), c - (R - rim / 2) * std::cos(a), 6, Color::rgb8(255, 250, 220));
        }
    p.radialDisc(c, c, 46, Color::rgb8(255, 232, 150), Color::rgb8(190, 120, 30));
    p.ring(c, c, 46, 4, Color::rgb8(120, 70, 20));
    return p.take();
}

Picture pointer() {
    const int w = 96, h = 120;
    Painter p(w, h);
    shade(p, [&](float x, float y, Color& out) {
        // A drop pointing down: a disc on top and a triangle below it.
        float cx = w / 2.0f;
        bool disc = std::hypot(x - cx, y - 40) < 38;
        bool tri = y >= 40 && y <= h - 4 && std::abs(x - cx) <= 38 * (1 - (y - 40) / (h - 44.0f));
        if (!disc && !tri) return false;
        bool inner = std::hypot(x - cx, y - 40) < 16;
        out = inner ? Color::rgb8(120, 30, 30) : engine::mix(Color::rgb8(240, 80, 60), Color::rgb8(170, 30, 30), y / h);
        return true;
    });
    return p.take();
}

Picture gift() {
    Painter p(128, 128);
    p.roundedRect(16, 56, 96, 62, 8, W);
    p.roundedRect(8, 38, 112, 24, 6, W);
    // The ribbon is cut out, so the tint shows through as a gap.
    Picture& pic = p.picture();
    auto clear = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) pic.rgba[(size_t(y) * pic.width + x) * 4 + 3] = 0;
    };
    clear(58, 38, 70, 118);
    clear(8, 60, 120, 64);
    p.ring(46, 26, 14, 7, W);
    p.ring(82, 26, 14, 7, W);
    return p.take();
}

Picture video() {
    Painter p(128, 128);
    p.roundedRect(6, 22, 116, 84, 18, W);
    Picture& pic = p.picture();
    // A play triangle cut out of the screen.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            float t = (x - 48.0f) / 42.0f;
            if (t >= 0 && t <= 1 && std::abs(y - 64.0f) <= 24 * (1 - t)) pic.rgba[(size_t(y) * 128 + x) * 4 + 3] = 0;
        }
    return p.take();
}

Picture coinPile() {
    Painter p(160, 128);
    const Color face = Color::rgb8(255, 222, 110), edge = Color::rgb8(196, 132, 28);
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 3 - row; ++i) {
            float cx = 44.0f + 36.0f * float(i) + 18.0f * float(row), cy = 96.0f - 30.0f * float(row);
            p.disc(cx, cy + 5, 26, edge);
            p.radialDisc(cx, cy, 26, Color::rgb8(255, 244, 190), face);
            p.ring(cx, cy, 19, 3, edge);
        }
    return p.take();
}

}  // namespace

void registerWheelPictures(engine::Resources& r) {
    const std::array<Color, 8> prizes = {Color::rgb8(214, 84, 64),  Color::rgb8(240, 190, 80), Color::rgb8(86, 150, 200),
                                         Color::rgb8(120, 72, 38),  Color::rgb8(214, 84, 64),  Color::rgb8(240, 190, 80),
                                         Color::rgb8(86, 150, 200), Color::rgb8(120, 72, 38)};
    // BlueDark, Green, Yellow, Orange, Pink, Red, Purple, BlueLight.
    const std::array<Color, 8> colours = {Color::rgb8(34, 64, 160),  Color::rgb8(64, 170, 80),  Color::rgb8(246, 210, 60),
                                          Color::rgb8(240, 140, 40), Color::rgb8(236, 120, 180), Color::rgb8(210, 50, 50),
                                          Color::rgb8(130, 70, 180), Color::rgb8(90, 190, 240)};
    r.addPicture("wheel/prizes", [prizes] { return wheel(prizes, true); });
    r.addPicture("wheel/colours", [colours] { return wheel(colours, true); });
    r.addPicture("wheel/pointer", pointer);
    r.addPicture("icons/gift", gift);
    r.addPicture("icons/video", video);
    r.addPicture("icons/coinPile", coinPile);
}

}  // namespace assets
