/*
 * Draws shapes into a picture of four 8-bit channels by working out how much of each pixel a shape
 * covers. Discs, rings, lines and rounded boxes turn the distance from the pixel's centre to their
 * edge into a coverage from 0 to 1, while rect() uses the overlapped area. They all write through
 * blend(), which skips pixels outside the picture, so shapes may hang over its edges. Later calls
 * paint over earlier ones, so their order matters.
 */
#include "platform/Paint.h"

#include <algorithm>
#include <cmath>

namespace engine {

// t is not clamped here: values outside 0 to 1 run past the two colours, so callers limit it
// themselves.
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Painter::Painter(int width, int height, Color fill) {
    pic_.width = width;
    pic_.height = height;
    pic_.rgba.resize(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The fill is written directly, because blend() would leave out a fully transparent
            // one and mix in the old pixel otherwise.
            std::uint8_t* p = &pic_.rgba[(size_t(y) * width + x) * 4];
            p[0] = std::uint8_t(std::lround(clamp01(fill.r) * 255));
            p[1] = std::uint8_t(std::lround(clamp01(fill.g) * 255));
            p[2] = std::uint8_t(std::lround(clamp01(fill.b) * 255));
            p[3] = std::uint8_t(std::lround(clamp01(fill.a) * 255));
        }
}

Color Painter::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= pic_.width || y >= pic_.height) return {0, 0, 0, 0};
    const std::uint8_t* p = &pic_.rgba[(size_t(y) * pic_.width + x) * 4];
    return Color::rgb8(p[0], p[1], p[2], p[3]);
}

void Painter::blend(int x, int y, Color c, float a) {
    if (x < 0 || y < 0 || x >= pic_.width || y >= pic_.height) return;
    float sa = clamp01(c.a * a);
    if (sa <= 0) return;
    std::uint8_t* p = &pic_.rgba[(size_t(y) * pic_.width + x) * 4];
    float da = p[3] / 255.0f;
    // Source over destination with colours not multiplied by alpha. Dividing by the resulting
    // alpha keeps soft edges from darkening: on an empty pixel, sa 0.5 gives (s * 0.5) / 0.5, the
    // full colour at half alpha.
    float oa = sa + da * (1 - sa);
    auto ch = [&](float s, std::uint8_t d) {
        float dv = d / 255.0f;
        float v = oa > 0 ? (s * sa + dv * da * (1 - sa)) / oa : 0;
        return std::uint8_t(std::lround(clamp01(v) * 255));
    };
    p[0] = ch(c.r, p[0]);
    p[1] = ch(c.g, p[1]);
    p[2] = ch(c.b, p[2]);
    p[3] = std::uint8_t(std::lround(clamp01(oa) * 255));
}

void Painter::disc(float cx, float cy, float r, Color c) {
    int x0 = int(std::floor(cx - r - 1)), x1 = int(std::ceil(cx + r + 1));
    int y0 = int(std::floor(cy - r - 1)), y1 = int(std::ceil(cy + r + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // The edge fades over one pixel: with r = 10, a distance of 9.5 gives 1, 10 gives 0.5
            // and 10.5 gives 0.
            float cov = clamp01(r - d + 0.5f);
            if (cov > 0) blend(x, y, c, cov);
        }
}

void Painter::ring(float cx, float cy, float r, float t, Color c) {
    int x0 = int(std::floor(cx - r - t - 1)), x1 = int(std::ceil(cx + r + t + 1));
    int y0 = int(std::floor(cy - r - t - 1)), y1 = int(std::ceil(cy + r + t + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Distance from the middle of the band, so r is the middle radius: r = 10 and t = 2
            // put the edges at 9 and 11.
            float d = std::abs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r);
            float cov = clamp01(t * 0.5f - d + 0.5f);
            if (cov > 0) blend(x, y, c, cov);
        }
}

void Painter::rect(float x, float y, float w, float h, Color c) {
    for (int py = int(std::floor(y)); py < int(std::ceil(y + h)); ++py)
        for (int px = int(std::floor(x)); px < int(std::ceil(x + w)); ++px) {
            // Width of the pixel that lies inside the box: x = 0.25 and w = 1 give pixel 0 a share
            // of 0.75 and pixel 1 a share of 0.25.
            float cx = clamp01(std::min(px + 1.0f, x + w) - std::max(float(px), x));
            float cy = clamp01(std::min(py + 1.0f, y + h) - std::max(float(py), y));
            blend(px, py, c, cx * cy);
        }
}

void Painter::roundedRect(float x, float y, float w, float h, float radius, Color c) {
    // Half the shorter side is the largest radius whose corner circles still fit in the box.
    radius = std::min({radius, w / 2, h / 2});
    for (int py = int(std::floor(y)); py < int(std::ceil(y + h)); ++py)
        for (int px = int(std::floor(x)); px < int(std::ceil(x + w)); ++px) {
            // abs() folds the four corners into one. qx and qy measure how far the pixel lies
            // beyond the inner box whose corners are the centres of the corner circles.
            float qx = std::abs(px + 0.5f - (x + w / 2)) - (w / 2 - radius);
            float qy = std::abs(py + 0.5f - (y + h / 2)) - (h / 2 - radius);
            // Signed distance to the outline, negative inside: hypot handles the round corners,
            // the min term the area within the inner box.
            float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
            float cov = clamp01(0.5f - d);
            if (cov > 0) blend(px, py, c, cov);
        }
}

void Painter::radialDisc(float cx, float cy, float r, Color inner, Color outer) {
    int x0 = int(std::floor(cx - r - 1)), x1 = int(std::ceil(cx + r + 1));
    int y0 = int(std::floor(cy - r - 1)), y1 = int(std::ceil(cy + r + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            float cov = clamp01(r - d + 0.5f);
            // Rim pixels lie up to half a pixel beyond r, so the ratio is clamped to end at the
            // outer colour.
            if (cov > 0) blend(x, y, mix(inner, outer, clamp01(d / r)), cov);
        }
}

void Painter::verticalGradient(Color top, Color bottom) {
    for (int y = 0; y < pic_.height; ++y) {
        // Dividing by height - 1 gives the last row exactly the bottom colour; a single row takes
        // the top colour instead of dividing by zero.
        Color c = mix(top, bottom, pic_.height > 1 ? float(y) / (pic_.height - 1) : 0.0f);
        for (int x = 0; x < pic_.width; ++x) blend(x, y, c);
    }
}

void Painter::line(float x0, float y0, float x1, float y1, float t, Color c) {
    float minx = std::min(x0, x1) - t, maxx = std::max(x0, x1) + t;
    float miny = std::min(y0, y1) - t, maxy = std::max(y0, y1) + t;
    float dx = x1 - x0, dy = y1 - y0;
    float len2 = dx * dx + dy * dy;
    for (int y = int(std::floor(miny)); y <= int(std::ceil(maxy)); ++y)
        for (int x = int(std::floor(minx)); x <= int(std::ceil(maxx)); ++x) {
            float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // Nearest point along the segment, from 0 at its start to 1 at its end. The clamp
            // makes the ends round, and a segment of no length becomes a dot of diameter t.
            float u = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
            float d = std::hypot(px - u * dx, py - u * dy);
            float cov = clamp01(t * 0.5f - d + 0.5f);
            if (cov > 0) blend(x, y, c, cov);
        }
}

}  // namespace engine
