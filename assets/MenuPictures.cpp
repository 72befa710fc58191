// Pictures of the menus: shaded boxes of any size, the avatars, icons, the board emblem and the
// equipment pictures of the profile. Most are white or grey so that screens tint them.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "assets/Assets.h"
#include "platform/Math.h"
#include "platform/Paint.h"

namespace assets {

using engine::Color;
using engine::Painter;
using engine::Picture;
using engine::Vec2;

namespace {

// Angles below are in radians unless a name ends in Deg. Picture y grows downward, so a growing
// angle turns clockwise and -kPi / 2 points straight up.
constexpr float kPi = 3.14159265f;

// Signed distance to a rounded rectangle (negative inside).
float roundRectDistance(float px, float py, float w, float h, float r) {
    // Mirrors the point into one quadrant and measures it from the box shrunk by r; rounding the
    // corner is then just taking r off at the end. For a 100 x 100 box with r 10, the point (100,
    // 50) gives qx 10 and qy -40, so 10 + 0 - 10 = 0, right on the edge; the centre gives -50.
    float qx = std::abs(px - w * 0.5f) - (w * 0.5f - r);
    float qy = std::abs(py - h * 0.5f) - (h * 0.5f - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Even-odd test: a ray to the right of the point flips the answer at each edge it crosses. j
// starts at the last point, which closes the outline, so callers needn't repeat the first one. An
// empty list gives false, as the loop doesn't run.
bool insidePolygon(const std::vector<Vec2>& pts, float x, float y) {
    bool in = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec2& a = pts[i];
        const Vec2& b = pts[j];
        // One end counts as above and the other as not, so a vertex shared by two edges isn't
        // counted twice. A level edge fails this first test, which also keeps b.y - a.y from being
        // zero in the division.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// A filled polygon, anti-aliased by 4x4 samples a pixel.
void polygon(Painter& p, const std::vector<Vec2>& pts, Color c) {
    // Starts inside out so that the first point sets all four bounds; with no points the loops
    // below don't run. Unlike in region, the bounds aren't clamped to the picture, and the
    // polygons of this file all fit within theirs.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto& q : pts) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    for (int y = int(std::floor(y0)); y <= int(std::ceil(y1)); ++y)
        for (int x = int(std::floor(x0)); x <= int(std::ceil(x1)); ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    if (insidePolygon(pts, x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4)) ++hits;
            // Coverage is the share of the 16 samples that hit: 8 hits blend the colour at half
            // strength.
            if (hits) p.blend(x, y, c, hits / 16.0f);
        }
}

// A region given by a test of each point, anti-aliased like the polygon.
void region(Painter& p, int x0, int y0, int x1, int y1, const std::function<bool(float, float)>& in, Color c) {
    // The limits are inclusive and clamped to the picture, so a caller may pass a generous box.
    // The box must still enclose the shape, since whatever the test accepts outside it isn't
    // drawn.
    for (int y = std::max(0, y0); y <= std::min(p.height() - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(p.width() - 1, x1); ++x) {
            int hits = 0;
            for (int sy = 0; sy < 3; ++sy)
                for (int sx = 0; sx < 3; ++sx)
                    if (in(x + (sx + 0.5f) / 3, y + (sy + 0.5f) / 3)) ++hits;
            if (hits) p.blend(x, y, c, hits / 9.0f);
        }
}

// Draws the curve as 24 straight chords that share their end points. Degrees run clockwise from
// the right, so 25 to 155 hangs below the centre like a smile and -45 to 45 bulges to the right.
// Neighbouring strokes overlap at the joints, which doesn't show with the opaque colours used
// here.
void arc(Painter& p, float cx, float cy, float r, float fromDeg, float toDeg, float thickness, Color c) {
    const int steps = 24;
    for (int i = 0; i < steps; ++i) {
        float a0 = (fromDeg + (toDeg - fromDeg) * i / steps) * kPi / 180;
        float a1 = (fromDeg + (toDeg - fromDeg) * (i + 1) / steps) * kPi / 180;
        p.line(cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1), cy + r * std::sin(a1), thickness, c);
    }
}

// Outline for polygon: outer and inner corners alternate, starting with an outer one straight up.
// Five points make ten corners, 36 degrees apart.
std::vector<Vec2> star(float cx, float cy, float outer, float inner, int points = 5) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float a = -kPi / 2 + i * kPi / points;
        float r = i % 2 == 0 ? outer : inner;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

// Keeps only what lies inside a disc (soft edge).
void clipToDisc(Painter& p, float cx, float cy, float r) {
    // Scales the alpha already there and leaves the colour bytes alone, so it has to come after
    // the last thing drawn. The edge fades over one pixel: alpha is kept in full at r - 0.5,
    // halved at r and gone at r + 0.5.
    Picture& pic = p.picture();
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            float cov = engine::clamp01(r - d + 0.5f);
            // Four bytes a pixel, row after row; offset 3 is alpha.
            auto& a = pic.rgba[(size_t(y) * pic.width + x) * 4 + 3];
            a = std::uint8_t(std::lround(a * cov));
        }
}

// Works at pixel level from the signed distance, so one formula yields the soft outer edge, the
// rim and the inside. A radius above half the shorter side is cut down to it, which turns the box
// into a pill.
Picture box(int w, int h, int radius, bool shaded) {
    Painter p(w, h);
    const float r = float(std::min(radius, std::min(w, h) / 2));
    // The rim is 3.5% of the shorter side but at least 1.5 pixels: 3.5 pixels for a 200 x 100 box.
    const float border = shaded ? std::max(1.5f, std::min(w, h) * 0.035f) : 0.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float d = roundRectDistance(x + 0.5f, y + 0.5f, float(w), float(h), r);
            // A pixel centre exactly on the outline gets half coverage; half a pixel further out
            // it gets none.
            float cov = engine::clamp01(0.5f - d);
            if (cov <= 0) continue;
            float v = 1.0f;
            if (shaded) {
                // Runs from 0 in the top row to 1 in the bottom one; the max keeps a box one row
                // high from dividing by zero.
                float t = float(y) / float(std::max(1, h - 1));
                v = 1.0f - 0.22f * t;                     // light from above
                // An extra sheen on the upper 45%, inside the rim, fading out downward. At t = 0.3
                // the grey goes from 0.934 to 0.954; close to the top the cap at 1 swallows it.
                if (t < 0.45f && d < -border) v = std::min(1.0f, v + 0.06f * (0.45f - t) / 0.45f);
                float rim = engine::clamp01((d + border) + 0.5f);  // 1 on the rim
                // The rim has the same 0.6 grey at any height, and rim's one-pixel ramp softens
                // its inner edge.
                v = v * (1 - rim) + 0.6f * rim;
            }
            p.blend(x, y, {v, v, v, 1}, cov);
        }
    return p.take();
}

// ---- avatars ----

const std::array<Color, 9> kAvatarBg = {
    Color::rgb8(231, 111, 81), Color::rgb8(42, 157, 143), Color::rgb8(233, 196, 106),
    Color::rgb8(106, 76, 147), Color::rgb8(66, 133, 196), Color::rgb8(214, 96, 146),
    Color::rgb8(129, 178, 84), Color::rgb8(244, 162, 97), Color::rgb8(87, 117, 144)};
// The tables are picked from by remainder, so their lengths decide how the avatars' looks combine.
// Changing a length changes existing faces.
const std::array<Color, 3> kSkin = {Color::rgb8(255, 214, 178), Color::rgb8(224, 172, 128), Color::rgb8(156, 104, 72)};
const std::array<Color, 5> kHair = {Color::rgb8(52, 34, 24), Color::rgb8(120, 72, 36), Color::rgb8(230, 190, 90),
                                    Color::rgb8(30, 30, 34), Color::rgb8(180, 70, 40)};

// Builds a face from its number alone, so a number gives the same face every time. Number 5 takes
// background 4, skin 2, hair 0 and style 1, without glasses. The cycles of 9, 5 and 4 coincide
// again only after 180 numbers, so the 27 faces registered below all differ. Parts are painted
// back to front, and the order of the calls decides what covers what.
Picture avatar(int index) {
    const int S = 256;
    Painter p(S, S);
    const Color bg = kAvatarBg[size_t(index - 1) % kAvatarBg.size()];
    const Color skin = kSkin[size_t(index) % kSkin.size()];
    // Steps through the hair by two; as the table has five entries each still gets its turn: 2, 4,
    // 1, 3, 0 for numbers 1 to 5.
    const Color hair = kHair[size_t(index * 2) % kHair.size()];
    const int style = index % 4;  // 0 short, 1 long, 2 bun, 3 cap
    p.radialDisc(128, 128, 127, engine::mix(bg, {1, 1, 1, 1}, 0.25f), bg);
    // Shoulders in a shirt.
    const Color shirt = engine::mix(bg, {0, 0, 0, 1}, 0.35f);
    // The centre lies below the picture, so just the top of the disc shows, from row 188 down.
    p.disc(128, 300, 112, shirt);
    p.rect(112, 196, 32, 22, engine::mix(skin, {0, 0, 0, 1}, 0.1f));  // neck
    // Comes before the face, which covers the middle and leaves hair at the sides. The comma puts
    // both shapes under the if.
    if (style == 1) p.disc(128, 132, 88, hair), p.rect(44, 132, 168, 70, hair);  // long hair behind
    if (style == 2) p.disc(128, 46, 30, hair);                                   // bun
    p.disc(128, 136, 74, skin);
    p.disc(56, 140, 13, skin);   // ears
    p.disc(200, 140, 13, skin);
    // Hair over the forehead, with a wavy fringe.
    if (style != 3) {
        // The hair's circle is larger than the face and set 8 pixels higher, so hair rises above
        // the skin: its top is at row 48, the face's at 62. The fringe waves between rows 96 and
        // 112, or 6 higher with a bun.
        region(p, 40, 40, 216, 150, [&](float x, float y) {
            bool inHead = std::hypot(x - 128, y - 128) < 80;
            float fringe = 104 + 8 * std::sin((x - 60) / 11.0f) - (style == 2 ? 6 : 0);
            return inHead && y < fringe;
        }, hair);
    } else {
        // A cap with a peak.
        region(p, 40, 40, 216, 120, [&](float x, float y) { return std::hypot(x - 128, y - 118) < 80 && y < 104; },
               engine::mix(bg, {1, 1, 1, 1}, 0.55f));
        // The peak starts at the middle and sticks out to the right past the head; its slightly
        // deeper tint sets it off from the cap.
        polygon(p, {{128, 92}, {236, 104}, {236, 116}, {128, 110}}, engine::mix(bg, {1, 1, 1, 1}, 0.4f));
    }
    // Eyes with a glint, cheeks, a smile.
    const Color ink = Color::rgb8(40, 30, 30);
    p.disc(102, 144, 9.5f, ink);
    p.disc(154, 144, 9.5f, ink);
    // Both glints sit up and to the right of their eye, not mirrored, so the light seems to come
    // from one side.
    p.disc(105, 141, 3.2f, {1, 1, 1, 1});
    p.disc(157, 141, 3.2f, {1, 1, 1, 1});
    // Skin also goes by the remainder of 3, so glasses come with the first skin tone alone.
    if (index % 3 == 0) {  // glasses
        p.ring(102, 144, 19, 4, ink);
        p.ring(154, 144, 19, 4, ink);
        // The bridge spans exactly the gap between the rings: 102 + 19 = 121 to 154 - 19 = 135.
        p.line(121, 144, 135, 144, 4, ink);
    }
    p.disc(88, 170, 12, {1.0f, 0.45f, 0.45f, 0.35f});
    p.disc(168, 170, 12, {1.0f, 0.45f, 0.45f, 0.35f});
    arc(p, 128, 160, 26, 25, 155, 6, ink);
    // Last, because the shoulders spill over the round badge near the bottom; 127 is the
    // background disc's own radius.
    clipToDisc(p, 128, 128, 127);
    return p.take();
}

// Head and body leave a gap of 12 rows between 156 and 168. They mustn't overlap, as the 0.9 alpha
// would show a brighter patch where they did.
Picture silhouette(Color bg) {
    Painter p(256, 256);
    p.radialDisc(128, 128, 127, engine::mix(bg, {1, 1, 1, 1}, 0.2f), bg);
    Color fg{1, 1, 1, 0.9f};
    p.disc(128, 108, 48, fg);
    p.disc(128, 268, 100, fg);
    clipToDisc(p, 128, 128, 127);
    return p.take();
}

// ---- icons (white, tinted by the screen) ----

const Color W{1, 1, 1, 1};

Picture iconHome() {
    Painter p(128, 128);
    polygon(p, {{64, 14}, {120, 62}, {108, 62}, {64, 26}, {20, 62}, {8, 62}}, W);
    polygon(p, {{64, 30}, {102, 62}, {102, 114}, {26, 114}, {26, 62}}, W);
    p.roundedRect(54, 80, 20, 34, 4, {0, 0, 0, 0});
    // Punch the door out.
    Picture& pic = p.picture();
    // Writes alpha zero straight into the pixels, giving a real hole through which the screen
    // shows. The rows run past the house's lower edge at 114, so the doorway is open at the
    // bottom. The 128 in the index is the picture's width and must change with it.
    for (int y = 82; y < 115; ++y)
        for (int x = 55; x < 73; ++x) pic.rgba[(size_t(y) * 128 + x) * 4 + 3] = 0;
    return p.take();
}

Picture iconProfile() {
    Painter p(128, 128);
    p.disc(64, 42, 26, W);
    // The top of a large disc, cut flat at row 118, makes the shoulders; they begin at row 76, 8
    // below the head.
    region(p, 0, 72, 127, 120, [](float x, float y) { return std::hypot(x - 64, y - 128) < 52 && y < 118; }, W);
    return p.take();
}

Picture iconSettings() {
    Painter p(128, 128);
    region(p, 0, 0, 127, 127, [](float x, float y) {
        float dx = x - 64, dy = y - 64;
        float r = std::hypot(dx, dy);
        float a = std::atan2(dy, dx);
        // Eight teeth, each 22.5 degrees wide with an equal gap: the outline switches between
        // radius 54 and 42 every kPi / 8. Adding kPi keeps the angle from going negative, where
        // fmod would return negative remainders and spoil the pattern. The hole has radius 18.
        float tooth = std::fmod(a + kPi + kPi / 8, kPi / 4) < kPi / 8 ? 54.0f : 42.0f;
        return r < tooth && r > 18;
    }, W);
    return p.take();
}

Picture iconBack() {
    Painter p(128, 128);
    p.line(74, 22, 34, 64, 16, W);
    p.line(34, 64, 74, 106, 16, W);
    p.line(38, 64, 108, 64, 16, W);
    return p.take();
}

Picture coin() {
    Painter p(128, 128);
    p.radialDisc(64, 64, 62, Color::rgb8(255, 230, 120), Color::rgb8(214, 150, 30));
    p.ring(64, 64, 50, 5, Color::rgb8(180, 115, 20));
    // A five-pointed star reaches 30 up but only about 24 down from its centre, so it is set 2
    // pixels low to look centred on the coin.
    polygon(p, star(64, 66, 30, 13), Color::rgb8(255, 246, 200));
    return p.take();
}

Picture iconMusic() {
    Painter p(128, 128);
    p.disc(38, 98, 16, W);
    p.disc(94, 86, 16, W);
    p.line(52, 98, 52, 26, 8, W);
    p.line(108, 86, 108, 14, 8, W);
    // The beam's ends match the outer edges of the stems, 52 - 4 = 48 and 108 + 4 = 112, and it
    // climbs by the same 12 pixels as the note heads.
    polygon(p, {{48, 22}, {112, 10}, {112, 30}, {48, 42}}, W);
    return p.take();
}

Picture iconSound() {
    Painter p(128, 128);
    polygon(p, {{14, 46}, {38, 46}, {66, 18}, {66, 110}, {38, 82}, {14, 82}}, W);
    // Both waves are centred on the middle of the cone's wide end, so they spread evenly from it.
    arc(p, 66, 64, 22, -45, 45, 8, W);
    arc(p, 66, 64, 42, -45, 45, 8, W);
    return p.take();
}

Picture iconVibrate() {
    Painter p(128, 128);
    p.roundedRect(42, 14, 44, 100, 10, W);
    p.roundedRect(50, 26, 28, 70, 4, {0.2f, 0.2f, 0.2f, 1});
    // The zigzag is mirrored by the sign of side: it swings between x 100 and 108 on the right,
    // and between 28 and 20 on the left.
    for (int side : {-1, 1}) {
        float x = 64 + side * 36.0f;
        p.line(x, 34, x + side * 8, 46, 6, W);
        p.line(x + side * 8, 46, x, 58, 6, W);
        p.line(x, 58, x + side * 8, 70, 6, W);
        p.line(x + side * 8, 70, x, 82, 6, W);
    }
    return p.take();
}

// The aim guide: a dotted line from a striker to a ghost ring.
Picture iconAim() {
    Painter p(128, 128);
    p.disc(30, 98, 20, W);
    // Dots, striker and ring all lie on the diagonal where x + y = 128; the dots go from (50, 78)
    // to (83, 45).
    for (int k = 0; k < 4; ++k) p.disc(50 + 11.0f * k, 78 - 11.0f * k, 5, W);
    p.ring(98, 30, 18, 7, W);
    return p.take();
}

Picture iconStar() {
    Painter p(128, 128);
    polygon(p, star(64, 68, 60, 25), W);
    return p.take();
}

Picture goldStar() {
    Painter p(128, 128);
    // The larger dark star goes down first and shows round the next one as an outline.
    polygon(p, star(64, 68, 60, 25), Color::rgb8(200, 130, 20));
    polygon(p, star(64, 68, 52, 21), Color::rgb8(255, 208, 70));
    polygon(p, {{64, 20}, {76, 52}, {64, 60}}, Color::rgb8(255, 240, 170));
    return p.take();
}

Picture crown() {
    Painter p(160, 128);
    const Color gold = Color::rgb8(255, 200, 60), dark = Color::rgb8(196, 128, 20);
    polygon(p, {{14, 108}, {8, 30}, {48, 66}, {80, 14}, {112, 66}, {152, 30}, {146, 108}}, dark);
    polygon(p, {{22, 100}, {18, 44}, {50, 76}, {80, 28}, {110, 76}, {142, 44}, {138, 100}}, gold);
    // The balls sit on the three tips of the dark outline; the middle tip is higher, at row 14
    // instead of 30.
    for (float x : {8.0f, 80.0f, 152.0f}) p.disc(x, x == 80 ? 14 : 30, 9, gold);
    p.disc(80, 84, 9, Color::rgb8(220, 60, 60));
    return p.take();
}

Picture trophy() {
    Painter p(160, 176);
    const Color gold = Color::rgb8(255, 204, 70), dark = Color::rgb8(200, 132, 24);
    // The handles are whole rings; the cup painted afterwards hides their inner parts.
    p.ring(34, 56, 24, 9, dark);
    p.ring(126, 56, 24, 9, dark);
    region(p, 30, 10, 130, 110, [](float x, float y) {
        if (y < 14 || y > 106) return false;
        // Half the cup's width, narrowing faster toward the bottom: 48 at row 14, 40.5 at row 60
        // and 18 at row 106.
        float half = 48 - std::pow((y - 14) / 92.0f, 2.0f) * 30;
        return std::abs(x - 80) < half;
    }, gold);
    p.rect(70, 104, 20, 30, dark);
    p.roundedRect(40, 132, 80, 16, 4, dark);
    p.roundedRect(30, 148, 100, 20, 5, gold);
    polygon(p, star(80, 56, 22, 9), Color::rgb8(255, 244, 190));
    return p.take();
}

Picture iconTick() {
    Painter p(128, 128);
    p.line(20, 66, 50, 96, 18, W);
    p.line(50, 96, 108, 32, 18, W);
    return p.take();
}

Picture iconClose() {
    Painter p(128, 128);
    p.line(28, 28, 100, 100, 16, W);
    p.line(100, 28, 28, 100, 16, W);
    return p.take();
}

Picture iconEdit() {
    Painter p(128, 128);
    polygon(p, {{86, 14}, {114, 42}, {48, 108}, {20, 80}}, W);
    // The tip is a shape of its own, parallel to the end of the shaft, which leaves a thin gap
    // between them.
    polygon(p, {{16, 86}, {42, 112}, {8, 120}}, W);
    return p.take();
}

Picture iconShield() {
    Painter p(128, 128);
    polygon(p, {{64, 8}, {112, 26}, {106, 74}, {64, 120}, {22, 74}, {16, 26}}, W);
    p.line(42, 64, 58, 80, 10, {0.25f, 0.2f, 0.15f, 1});
    p.line(58, 80, 88, 48, 10, {0.25f, 0.2f, 0.15f, 1});
    return p.take();
}

Picture rainCloud() {
    Painter p(160, 144);
    const Color c = Color::rgb8(150, 170, 200);
    p.disc(56, 56, 30, c);
    p.disc(96, 46, 38, c);
    p.disc(126, 64, 24, c);
    p.roundedRect(30, 56, 120, 34, 16, c);
    const Color drop = Color::rgb8(110, 170, 240);
    for (int i = 0; i < 5; ++i) p.line(44.0f + i * 22, 104, 36.0f + i * 22, 128, 6, drop);
    return p.take();
}

// Soft rays that turn behind a trophy.
Picture shine() {
    Painter p(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            float dx = x + 0.5f - 128, dy = y + 0.5f - 128;
            float r = std::hypot(dx, dy);
            if (r > 127) continue;
            float a = std::atan2(dy, dx);
            // Twelve rays. The factor must be a whole number so that the pattern joins up where
            // atan2 jumps from kPi to -kPi.
            float ray = 0.5f + 0.5f * std::cos(a * 12);
            float fall = 1 - r / 127;
            // The squared falloff reaches zero at the rim, so no circle shows as the picture
            // turns. Halfway out, the middle of a ray has alpha 0.25 * 0.8 = 0.2.
            p.blend(x, y, {1, 0.93f, 0.7f, 1}, ray * fall * fall * 0.8f);
        }
    return p.take();
}

// ---- the board emblem and equipment ----

void man(Painter& p, float x, float y, float r, Color face, Color rim) {
    // The shadow reaches 2 pixels further right and 3 further down than the man, so callers must
    // leave room for it there.
    p.disc(x + 2, y + 3, r, {0, 0, 0, 0.3f});
    p.disc(x, y, r, rim);
    p.radialDisc(x, y, r * 0.82f, engine::mix(face, {1, 1, 1, 1}, 0.25f), face);
    p.ring(x, y, r * 0.5f, r * 0.12f, rim);
}

Picture board() {
    const int S = 320;
    Painter p(S, S);
    p.roundedRect(4, 4, 312, 312, 26, Color::rgb8(92, 50, 24));           // frame
    p.roundedRect(10, 10, 300, 300, 20, Color::rgb8(122, 70, 34));
    p.rect(30, 30, 260, 260, Color::rgb8(236, 204, 150));                   // playing surface
    for (int y = 30; y < 290; y += 6) p.rect(30, float(y), 260, 2, {0.85f, 0.66f, 0.42f, 0.25f});
    for (float c : {44.0f, 276.0f})
        for (float d : {44.0f, 276.0f}) p.disc(c, d, 15, Color::rgb8(40, 24, 16));  // pockets
    const Color line = Color::rgb8(120, 64, 34);
    // Each pass draws one level and one upright line, 90 pixels either side of the centre at 160.
    for (float off : {70.0f, 250.0f}) {
        p.line(86, off, 234, off, 3, line);
        p.line(off, 86, off, 234, 3, line);
    }
    p.ring(160, 160, 46, 3, line);
    p.ring(160, 160, 12, 3, Color::rgb8(190, 40, 40));
    man(p, 160, 160, 13, Color::rgb8(210, 40, 50), Color::rgb8(140, 20, 30));
    const Color blk = Color::rgb8(40, 36, 36), blkRim = Color::rgb8(10, 10, 10);
    const Color wht = Color::rgb8(246, 236, 214), whtRim = Color::rgb8(190, 170, 140);
    // Six men alternate in colour round the queen. At distance 27 their radius of 12 clears hers
    // of 13 by 2 pixels, and each other by 3, since neighbours on a hexagon are as far apart as
    // its radius.
    for (int i = 0; i < 6; ++i) {
        float a = i * kPi / 3;
        man(p, 160 + 27 * std::cos(a), 160 + 27 * std::sin(a), 12, i % 2 ? blk : wht, i % 2 ? blkRim : whtRim);
    }
    man(p, 160, 250, 16, Color::rgb8(240, 230, 200), Color::rgb8(60, 120, 200));  // the striker
    return p.take();
}

Picture strikerPicture() {
    Painter p(128, 128);
    p.disc(64, 64, 62, Color::rgb8(50, 110, 200));
    p.radialDisc(64, 64, 54, Color::rgb8(255, 250, 236), Color::rgb8(226, 214, 186));
    p.ring(64, 64, 34, 5, Color::rgb8(50, 110, 200));
    polygon(p, star(64, 66, 20, 9), Color::rgb8(50, 110, 200));
    return p.take();
}

Picture puck(Color face, Color rim) {
    Painter p(96, 96);
    // The centre is 46, not 48, to make room for the shadow: it ends at 92 across and 93 down in a
    // 96-pixel picture.
    man(p, 46, 46, 44, face, rim);
    return p.take();
}

Picture background() {
    // Dark warm wood, lighter in the middle.
    const int w = 270, h = 480;
    Painter p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float t = float(y) / h;
            Color top = Color::rgb8(58, 34, 22), bottom = Color::rgb8(24, 14, 10);
            Color c = engine::mix(top, bottom, t);
            // Offsets are fractions of the picture's size, measured from a point 40% of the way
            // down, so the glow keeps its place if the size changes.
            float dx = (x - w / 2.0f) / w, dy = (y - h * 0.4f) / h;
            // Full at that point and gone where the scaled distance passes 1 / 1.8, about 94
            // pixels to either side.
            float glow = std::max(0.0f, 1 - std::hypot(dx * 1.6f, dy * 1.2f) * 1.8f);
            c = engine::mix(c, Color::rgb8(110, 62, 34), glow * 0.45f);
            // Upright stripes whose phase drifts with the row, so they waver like grain. The swing
            // is small enough that even the darkest channel, 10 / 255 less 0.0056, stays above
            // zero.
            float grain = 0.014f * std::sin(x * 0.9f + std::sin(y * 0.05f) * 6.0f);
            c.r += grain, c.g += grain * 0.7f, c.b += grain * 0.4f;
            p.blend(x, y, c, 1);
        }
    return p.take();
}

// The network status: three arcs over a dot; struck through when there is no connection.
Picture iconWifi(bool on) {
    Painter p(128, 128);
    const Color c = on ? W : Color(1, 1, 1, 0.55f);
    for (int i = 0; i < 3; ++i) {
        const float r = 26.0f + 22.0f * float(i);
        // Each arc is an 11-pixel band, with outer radii 26, 48 and 70, cut to a wedge opening
        // about 61 degrees either side of straight up.
        region(p, 0, 0, 127, 127, [r](float x, float y) {
            const float d = std::hypot(x - 64, y - 104);
            return d < r && d > r - 11 && y < 104 - 0.55f * std::fabs(x - 64);
        }, c);
    }
    p.disc(64, 104, 9, c);
    if (!on) p.line(20, 20, 108, 108, 10, Color::rgb8(214, 84, 64));
    return p.take();
}

// The record is behind the device: a cloud struck through.
Picture iconCloudOff() {
    Painter p(128, 128);
    const Color c = W;
    p.disc(44, 68, 22, c);
    p.disc(72, 56, 28, c);
    p.disc(96, 74, 18, c);
    p.roundedRect(22, 68, 92, 28, 14, c);
    // The stroke comes last to lie over the cloud, and has a colour of its own, unlike the white
    // shape.
    p.line(22, 22, 106, 106, 10, Color::rgb8(214, 84, 64));
    return p.take();
}

// A chat smiley: a yellow face whose eyes and mouth tell the mood.
Picture smiley(int mood) {
    // Moods as drawn: 1 a wide laugh, 2 a frown, 3 a wink, 4 a round mouth, 5 slanted brows over
    // the ordinary smile. Any other number gives the plain smile, which is what 0 relies on.
    Painter p(128, 128);
    const Color face = Color::rgb8(255, 204, 64), ink = Color::rgb8(90, 50, 20);
    p.disc(64, 64, 60, Color::rgb8(230, 160, 30));
    p.disc(64, 62, 56, face);
    const bool wink = mood == 3;
    p.disc(44, 50, 8, ink);
    if (wink)
        p.line(76, 50, 92, 50, 6, ink);
    else
        p.disc(84, 50, 8, ink);
    // The mouth: points along a curve; a frown curves the other way, surprise is a ring.
    if (mood == 4) {
        p.ring(64, 88, 13, 6, ink);
    } else {
        // y grows downward, so a positive bend lowers the middle of the mouth into a smile and a
        // negative one raises it.
        const float bend = mood == 2 ? -14.0f : mood == 1 ? 22.0f : 14.0f;
        for (int i = 0; i <= 20; ++i) {
            const float t = float(i) / 20.0f * 2.0f - 1.0f;
            // 21 overlapping discs, 2.8 pixels apart, form the stroke. The plain smile runs from
            // row 84 at the ends to 98 in the middle; the frown is shifted down by 8 and goes from
            // 92 up to 78.
            p.disc(64 + 28 * t, 84 + bend * (1 - t * t) - (mood == 2 ? -8.0f : 0.0f), 4, ink);
        }
    }
    if (mood == 5) {  // cross brows
        // The inner ends are lower than the outer ones, which makes the look angry.
        p.line(32, 34, 54, 42, 6, ink);
        p.line(96, 34, 74, 42, 6, ink);
    }
    // Painted after the mouth, so it covers the lowest part of the curve.
    if (mood == 1) p.disc(64, 100, 9, Color::rgb8(230, 90, 90));  // a laugh's tongue
    return p.take();
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Position decides the face and the name is part of the picture's key: reordering or
// inserting gives opponents other faces, and a name must not occur twice.
const std::vector<std::string>& opponentFaceNames() {
    // Some carry a "1": the search gives those a generated name instead.
    static const std::vector<std::string> names{"Arjun",  "Meera",    "Kabir",   "Sana",     "Rohan",   "Aisha",
                                                "Vikram", "Leila",    "Tariq",   "Nina",     "Player1", "Guest1024",
                                                "Ishaan", "Zara",     "Dev",     "Striker1", "Priya",   "Omar"};
    return names;
}

// Returns a key rather than a picture and registers the drawing the first time that key is asked
// for. It works on the shared Resources instance, not on one passed in.
std::string roundedBox(int width, int height, int radius, bool shaded) {
    // Drawn at half the canvas units: the 540-wide window shows the 1080-unit canvas at half size.
    int w = std::max(8, width / 2), h = std::max(8, height / 2), r = std::max(2, radius / 2);
    // The key holds the halved sizes, so requests that round alike share a picture: 200 x 100 and
    // 201 x 101 with radius 20 both become menu/box/100x50r10s. Whatever alters the drawing must
    // be part of the key, or two different boxes would share one.
    std::string name = "menu/box/" + std::to_string(w) + "x" + std::to_string(h) + "r" + std::to_string(r) +
                       (shaded ? "s" : "f");
    engine::Resources& res = engine::Resources::instance();
    // The values are captured by copy because the function may be called after these locals are
    // gone.
    if (!res.hasPicture(name)) res.addPicture(name, [w, h, r, shaded] { return box(w, h, r, shaded); });
    return name;
}

void registerMenuPictures(engine::Resources& r) {
    // Numbering starts at 1, matching avatar, which takes its background from index - 1.
    for (int i = 1; i <= 9; ++i) r.addPicture("avatars/" + std::to_string(i), [i] { return avatar(i); });
    r.addPicture("avatars/social", [] { return silhouette(Color::rgb8(59, 89, 152)); });
    r.addPicture("avatars/placeholder", [] { return silhouette(Color::rgb8(120, 120, 120)); });
    const std::vector<std::string>& faces = opponentFaceNames();
    // Opponents use numbers 10 to 27, following on from the player's 1 to 9, so no opponent has
    // the face of a selectable avatar.
    for (size_t i = 0; i < faces.size(); ++i)
        r.addPicture("opponents/" + faces[i], [i] { return avatar(int(i) + 10); });
    r.addPicture("icons/wifi_on", [] { return iconWifi(true); });
    // The number in the key is the mood passed to smiley; a new mood needs this bound raised as
    // well.
    for (int i = 0; i < 6; ++i) r.addPicture("smileys/" + std::to_string(i), [i] { return smiley(i); });
    r.addPicture("icons/wifi_off", [] { return iconWifi(false); });
    r.addPicture("icons/cloudOff", iconCloudOff);
    r.addPicture("icons/home", iconHome);
    r.addPicture("icons/profile", iconProfile);
    r.addPicture("icons/settings", iconSettings);
    r.addPicture("icons/back", iconBack);
    r.addPicture("icons/coin", coin);
    r.addPicture("icons/music", iconMusic);
    r.addPicture("icons/sound", iconSound);
    r.addPicture("icons/vibrate", iconVibrate);
    r.addPicture("icons/aim", iconAim);
    r.addPicture("icons/star", iconStar);
    r.addPicture("icons/goldStar", goldStar);
    r.addPicture("icons/crown", crown);
    r.addPicture("icons/trophy", trophy);
    r.addPicture("icons/tick", iconTick);
    r.addPicture("icons/close", iconClose);
    r.addPicture("icons/edit", iconEdit);
    r.addPicture("icons/shield", iconShield);
    r.addPicture("icons/rainCloud", rainCloud);
    r.addPicture("ui/shine", shine);
    r.addPicture("menu/board", board);
    r.addPicture("menu/background", background);
    r.addPicture("strikers/0", strikerPicture);
    // These three colour pairs repeat those of the men on the board emblem; change them together
    // to keep the two pictures alike.
    r.addPicture("pucks/0/queen", [] { return puck(Color::rgb8(210, 40, 50), Color::rgb8(140, 20, 30)); });
    r.addPicture("pucks/0/black", [] { return puck(Color::rgb8(40, 36, 36), Color::rgb8(10, 10, 10)); });
    r.addPicture("pucks/0/white", [] { return puck(Color::rgb8(246, 236, 214), Color::rgb8(190, 170, 140)); });
}

}  // namespace assets
