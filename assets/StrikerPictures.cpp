// The shop's strikers, seen from above: a rim that tells the tier (plain silver for STANDARD up to
// jewelled gold for DRAGON) around a face that tells the striker.
#include <cmath>
#include <string>

#include "assets/Assets.h"
#include "assets/Shapes.h"
#include "assets/ShopCatalog.h"

namespace assets {

using engine::Color;
using engine::Painter;
using engine::Picture;
using namespace shapes;

namespace {

// Draws each striker's picture from code: a metal rim picked by tier, then a face picked by index.
// registerStrikerPictures gives the resource store one maker per catalog entry, and that maker
// calls striker, which paints rim, face, a separating ring and gloss in that order on one Painter.
// The layers depend on this order, because each covers part of what lies below it. Faces are built
// from shaders, which give a colour for each point of a disc, and from flat shapes laid on top.
// Shader coordinates u and v run from -1 to 1 across the disc, with v growing downwards, while the
// flat shapes use pixels. The star positions and noise patterns use fixed seeds, so a striker
// keeps its look.
constexpr int kSize = 256;
constexpr float kC = kSize / 2.0f;
// With a half-size of 128 this leaves a margin of 8 pixels on each side of the picture.
constexpr float kR = 120.0f;          // outer rim
// 120 * 0.84 is 100.8 pixels, which leaves a rim 19.2 pixels wide for the tier ornaments.
constexpr float kFace = kR * 0.84f;   // the face inside the rim
constexpr float kPi = engine::kPi;

// A round gradient: hypot(u, v) is 0 at the centre and 1 at the edge. The colours are captured by
// value because the returned shader outlives this call.
Shader radial(Color inner, Color outer) {
    return [=](float u, float v) { return lerp(inner, outer, std::hypot(u, v)); };
}

// ---- rims: one look per tier ----

struct Rim {
    // The two ends of the metal's shading. `dark` also tints the ring that striker draws between
    // rim and face.
    Color light, dark;
};
// Indexed by tier, so the order must match the tier numbers used in the switch of rim.
constexpr Rim kRims[catalog::kStrikerTiers] = {
    {Color::rgb8(236, 239, 245), Color::rgb8(118, 124, 138)},  // STANDARD: silver
    {Color::rgb8(214, 226, 252), Color::rgb8(70, 86, 146)},    // MOON: blue silver
    {Color::rgb8(226, 174, 112), Color::rgb8(104, 64, 34)},    // EARTH: bronze
    {Color::rgb8(255, 230, 124), Color::rgb8(184, 112, 16)},   // SUN: gold
    {Color::rgb8(252, 208, 92), Color::rgb8(116, 26, 18)},     // DRAGON: red gold
};

// Fills the whole disc out to kR, not just a band, so it has to be painted before face, which
// covers the middle. Ornaments must stay between kFace and kR, or the face will hide their inner
// part.
void rim(Painter& p, int tier) {
    const Rim& k = kRims[tier];
    shadeDisc(p, kC, kC, kR, [&](float u, float v) {
        float r = std::hypot(u, v);
        // Light comes from the upper left. (-0.6, -0.8) has length 1, so after dividing by r the
        // result depends on direction only: at u = -0.6, v = -0.8 it is 0.5 + 0.5 * 1 = 1, and on
        // the opposite side 0. The test on r avoids dividing by zero at the centre.
        float lit = r > 0 ? 0.5f + 0.5f * (-0.6f * u - 0.8f * v) / r : 0.5f;
        Color c = lerp(k.dark, k.light, lit);
        return darker(c, 0.35f * smooth(0.93f, 1.0f, r));  // a dark lip at the very edge
    });
    // The middle of the rim band, 110.4 pixels from the centre, where beads and gems sit.
    const float mid = (kR + kFace) / 2;
    switch (tier) {
        case 1:  // moon: pale beads
            for (int i = 0; i < 16; ++i) {
                float a = float(i) * 2 * kPi / 16;
                p.disc(kC + mid * std::cos(a), kC + mid * std::sin(a), 3.2f, rgb(245, 250, 255, 230));
            }
            break;
        case 2:  // earth: turned notches
            for (int i = 0; i < 28; ++i) {
                float a = float(i) * 2 * kPi / 28;
                p.line(kC + (kFace + 4) * std::cos(a), kC + (kFace + 4) * std::sin(a), kC + (kR - 5) * std::cos(a),
                       kC + (kR - 5) * std::sin(a), 3.0f, rgb(80, 46, 22, 200));
            }
            break;
        case 3:  // sun: rays round the rim
            for (int i = 0; i < 24; ++i) {
                // Neighbouring rays are 2 * kPi / 24 apart and w is half a ray's width, so the
                // bases take up 55% of the circle and leave gaps between them.
                float a = float(i) * 2 * kPi / 24, w = kPi / 24 * 0.55f;
                polygon(p,
                        {{kC + (kFace + 2) * std::cos(a - w), kC + (kFace + 2) * std::sin(a - w)},
                         {kC + (kR - 4) * std::cos(a), kC + (kR - 4) * std::sin(a)},
                         {kC + (kFace + 2) * std::cos(a + w), kC + (kFace + 2) * std::sin(a + w)}},
                        rgb(214, 110, 20, 220));
            }
            break;
        case 4:  // dragon: a zigzag and six gems
            for (int i = 0; i < 36; ++i) {
                float a0 = float(i) * 2 * kPi / 36, a1 = float(i + 1) * 2 * kPi / 36;
                // Even segments run from the outer radius to the inner one and odd segments run
                // back, so each starts where the last ended. The segment count must stay even for
                // the zigzag to close at the start.
                float r0 = i % 2 ? kFace + 5 : kR - 6, r1 = i % 2 ? kR - 6 : kFace + 5;
                p.line(kC + r0 * std::cos(a0), kC + r0 * std::sin(a0), kC + r1 * std::cos(a1), kC + r1 * std::sin(a1), 2.5f,
                       rgb(90, 16, 10, 220));
            }
            for (int i = 0; i < 6; ++i) {
                // Starting at -kPi / 2 puts the first gem at the top. Red and green alternate,
                // which needs an even number of gems to work all the way round.
                float a = -kPi / 2 + float(i) * 2 * kPi / 6;
                float x = kC + mid * std::cos(a), y = kC + mid * std::sin(a);
                // A dark disc slightly larger than the gem serves as its setting, so it has to go
                // down first. The small white dot is offset to the upper left, towards the light.
                p.disc(x, y, 7.5f, rgb(60, 10, 6));
                p.radialDisc(x, y, 6.0f, i % 2 ? rgb(120, 255, 160) : rgb(255, 110, 110), i % 2 ? rgb(10, 120, 50) : rgb(170, 0, 20));
                p.disc(x - 2, y - 2, 1.8f, {1, 1, 1, 0.8f});
            }
            break;
        default: break;
    }
}

// ---- faces ----

// A sprinkle of small stars inside the face, the same every run.
void starField(Painter& p, int count, std::uint32_t seed, float maxR, float size) {
    for (int i = 0; i < count; ++i) {
        // The square root spreads the stars evenly over the area; a plain random distance would
        // crowd them at the centre. The second argument of hash differs for angle, distance, size
        // and opacity, so these vary independently of one another.
        float a = hash(i, 1, seed) * 2 * kPi, d = std::sqrt(hash(i, 2, seed)) * maxR;
        float s = size * (0.5f + hash(i, 3, seed));
        p.disc(kC + d * std::cos(a), kC + d * std::sin(a), s, {1, 1, 0.95f, 0.55f + 0.45f * hash(i, 4, seed)});
    }
}

// Overlapping scales in rows, for the dragons: `edge` on the rim of every scale, `hollow` inside.
Shader scales(Color edge, Color hollow, Color deep, float size) {
    return [=](float u, float v) {
        // Rows are 0.55 of a scale apart, less than its reach of 0.62, so each scale runs past the
        // start of the next row. Odd rows are shifted by half a scale, as in brickwork.
        float row = std::floor(v / (size * 0.55f));
        float shift = std::fmod(std::abs(row), 2.0f) * 0.5f;
        float cell = u / size + shift;
        float cx = std::floor(cell) + 0.5f;
        float dx = (cell - cx) * size, dy = v - row * size * 0.55f;  // dy 0 at the row's top
        // Distance from the scale's centre, where 1 is its outline. With size 0.3, the point u =
        // 0.1, v = 0.2 falls in row 1 with shift 0.5, giving dx = 0.1, dy = 0.035 and d of about
        // 0.57: inside the scale, short of its edge.
        float d = std::hypot(dx, dy) / (size * 0.62f);
        float body = engine::clamp01(1 - d);
        Color c = lerp(deep, hollow, body * 1.4f);
        // The edge colour fades in from 0.70 to 0.92 and out again from 0.98 to 1.1, leaving a
        // thin line. Corners between scales reach d of about 1.2 and stay in the deep colour.
        c = lerp(c, edge, smooth(0.70f, 0.92f, d) * (1 - smooth(0.98f, 1.1f, d)));
        float r = std::hypot(u, v);
        return darker(c, 0.25f * r * r);
    };
}

// Paints one face over the rim's middle. The index picks the design, and its order must agree with
// the catalog, since striker takes the tier from the same number. Sizes are fractions of f, so
// they match the u and v of the shaders: a ring at f * 0.44 lies on r = 0.44.
void face(Painter& p, int index) {
    const float f = kFace;
    switch (index) {
        case 0: {  // Classic: ivory with a blue ring and star
            const Color blue = rgb(44, 104, 196);
            shadeDisc(p, kC, kC, f, radial(rgb(255, 251, 238), rgb(222, 208, 178)));
            p.ring(kC, kC, f * 0.66f, f * 0.08f, blue);
            polygon(p, starPoints(kC, kC, f * 0.42f, f * 0.18f, 5), blue);
            p.disc(kC, kC, f * 0.08f, rgb(255, 251, 238));
            break;
        }
        case 1: {  // Crimson: red with white rings
            shadeDisc(p, kC, kC, f, radial(rgb(230, 60, 62), rgb(140, 16, 28)));
            p.ring(kC, kC, f * 0.66f, f * 0.07f, rgb(255, 246, 236));
            p.ring(kC, kC, f * 0.48f, f * 0.025f, rgb(255, 246, 236, 170));
            p.disc(kC, kC, f * 0.24f, rgb(255, 246, 236));
            p.disc(kC, kC, f * 0.1f, rgb(200, 30, 40));
            break;
        }
        case 2: {  // Emerald: green with gold rings and beads
            const Color gold = rgb(244, 200, 90);
            shadeDisc(p, kC, kC, f, radial(rgb(52, 170, 104), rgb(12, 86, 48)));
            for (float r : {0.28f, 0.54f, 0.82f}) p.ring(kC, kC, f * r, f * 0.035f, gold);
            for (int i = 0; i < 8; ++i) {
                float a = float(i) * kPi / 4 + kPi / 8;
                // Radius 0.68 is halfway between the rings at 0.54 and 0.82, so the beads sit
                // centred in that band.
                p.disc(kC + f * 0.68f * std::cos(a), kC + f * 0.68f * std::sin(a), f * 0.05f, gold);
            }
            p.disc(kC, kC, f * 0.12f, gold);
            break;
        }
        case 3: {  // Onyx: black with a silver compass
            shadeDisc(p, kC, kC, f, radial(rgb(62, 62, 70), rgb(10, 10, 14)));
            p.ring(kC, kC, f * 0.72f, f * 0.05f, rgb(200, 206, 216));
            // The smaller star goes first, turned by an eighth of a circle, so that the larger one
            // covers its middle and only the diagonal points show.
            polygon(p, starPoints(kC, kC, f * 0.3f, f * 0.08f, 4, kPi / 4), rgb(150, 156, 170));
            polygon(p, starPoints(kC, kC, f * 0.56f, f * 0.12f, 4), rgb(246, 248, 252));
            p.disc(kC, kC, f * 0.06f, rgb(30, 30, 36));
            break;
        }
        case 4: {  // Crescent: a gold moon in a starry night
            shadeDisc(p, kC, kC, f, [](float u, float v) {
                // Mostly a top to bottom gradient: the mix is 0.2 at the upper edge and 0.5 at the
                // centre, so the sky darkens downwards.
                return lerp(rgb(46, 70, 150), rgb(12, 18, 56), 0.5f + 0.5f * v + 0.2f * std::hypot(u, v));
            });
            starField(p, 46, 7, f * 0.92f, 1.6f);
            crescent(p, kC - f * 0.06f, kC, f * 0.5f, f * 0.24f, -f * 0.14f, rgb(255, 212, 88));
            polygon(p, starPoints(kC + f * 0.42f, kC - f * 0.36f, f * 0.13f, f * 0.035f, 4), rgb(255, 240, 190));
            break;
        }
        case 5: {  // Full moon: grey with craters
            shadeDisc(p, kC, kC, f, [](float u, float v) {
                float r = std::hypot(u, v);
                Color c = lerp(rgb(240, 241, 246), rgb(160, 166, 184), r * r);
                return darker(c, 0.18f * fbm(u * 2.5f + 5, v * 2.5f, 4, 3));
            });
            // Each row is x, y and radius as fractions of f, measured from the centre.
            const float craters[][3] = {{-0.35f, -0.3f, 0.2f}, {0.3f, 0.15f, 0.26f}, {-0.15f, 0.45f, 0.14f},
                                        {0.42f, -0.42f, 0.11f}, {-0.55f, 0.12f, 0.09f}, {0.05f, -0.02f, 0.08f}};
            for (auto& k : craters) {
                float x = kC + k[0] * f, y = kC + k[1] * f, r = k[2] * f;
                // Three discs make a crater, and their order matters. The pale one peeps out at
                // the lower right as the far wall catching the light, the dark one is the hole,
                // and the last is a lighter floor.
                p.disc(x + r * 0.12f, y + r * 0.12f, r, rgb(250, 250, 255, 150));
                p.disc(x, y, r, rgb(138, 144, 162, 200));
                p.disc(x + r * 0.15f, y + r * 0.15f, r * 0.8f, rgb(168, 174, 190, 160));
            }
            break;
        }
        case 6: {  // Eclipse: a black disc in a burning corona
            shadeDisc(p, kC, kC, f, [](float u, float v) {
                float r = std::hypot(u, v);
                float a = std::atan2(v, u);
                // The corona's thickness varies between 0.02 and 0.18, so it never reaches zero in
                // the division below. The angle is multiplied by whole numbers so that the pattern
                // joins up where atan2 jumps from kPi to -kPi.
                float flare = 0.1f + 0.05f * std::sin(a * 7) + 0.03f * std::sin(a * 13 + 1);
                // A bell curve that peaks at r = 0.5, just outside the black disc.
                float glow = std::exp(-std::pow((r - 0.5f) / flare, 2.0f));
                Color c = lerp(rgb(48, 20, 84), rgb(12, 4, 28), r);
                c = lerp(c, rgb(255, 170, 60), glow);
                c = lerp(c, rgb(255, 246, 210), glow * glow * 0.8f);
                // Covers the inner half of the glow with the dark disc; blending from 0.44 to 0.47
                // keeps its edge soft.
                if (r < 0.47f) c = lerp(rgb(6, 6, 10), c, smooth(0.44f, 0.47f, r));
                return c;
            });
            starField(p, 14, 19, f * 0.95f, 1.3f);
            break;
        }
        case 7: {  // Moonstone: shifting pearl
            shadeDisc(p, kC, kC, f, [](float u, float v) {
                float r = std::hypot(u, v), a = std::atan2(v, u);
                // Three bands wind outwards because r is added to the angle, and the noise bends
                // them. The factor on the angle must stay whole, or a seam would show on the left.
                float t = 0.5f + 0.5f * std::sin(3 * a + 7 * r + fbm(u * 2, v * 2, 3, 9) * 5);
                Color c = lerp(rgb(196, 186, 242), rgb(176, 232, 240), t);
                c = lerp(c, rgb(255, 255, 255), 0.35f * (1 - r));
                return darker(c, 0.15f * r);
            });
            p.ring(kC, kC, f * 0.7f, f * 0.03f, rgb(255, 255, 255, 150));
            p.disc(kC, kC, f * 0.16f, rgb(250, 248, 255, 220));
            break;
        }
        case 8: {  // Globe: oceans and continents
            shadeDisc(p, kC, kC, f, [](float u, float v) {
                float r = std::hypot(u, v);
                Color c = lerp(rgb(58, 142, 220), rgb(20, 60, 150), r);
                float land = fbm(u * 2.2f + 3, v * 2.2f + 1, 5, 21);
                Color ground = lerp(rgb(84, 164, 78), rgb(160, 128, 74), fbm(u * 5, v * 5, 3, 4) * 1.4f - 0.2f);
                // Noise above roughly 0.53 becomes land, so raising both limits gives more ocean.
                c = lerp(c, ground, smooth(0.52f, 0.545f, land));  // soft coasts
                // Ice caps start near the top and bottom, and a little noise along u makes their
                // border uneven.
                c = lerp(c, rgb(240, 246, 252), smooth(0.82f, 0.86f, std::abs(v) + 0.06f * noise(u * 8, 0, 5)));
                // The same light direction as on the rim. The sign decides between lightening and
                // darkening, by at most 0.18.
                float lit = 0.18f * (-0.6f * u - 0.8f * v);
                c = lit > 0 ? lighter(c, lit) : darker(c, -lit);
                return darker(c, 0.35f * r * r * r);
            });
            p.ring(kC, kC, f * 0.97f, f * 0.05f, rgb(150, 210, 255, 120));
            break;
        }
        case 9: {  // Terracotta: a fired clay zigzag band
            shadeDisc(p, kC, kC, f, [](float u, float v) {
                float r = std::hypot(u, v), a = std::atan2(v, u);
                Color c = lerp(rgb(220, 116, 68), rgb(150, 62, 34), r);
                if (r > 0.44f && r < 0.68f) {
                    // Adding kPi makes the angle non-negative, so fmod gives a clean 0 to 1 ramp,
                    // repeated 14 times round the band.
                    float saw = std::fmod((a + kPi) * 14 / (2 * kPi), 1.0f);
                    float h = (r - 0.44f) / 0.24f;
                    // h runs from 0 to 1 across the band and the limit from 1 to 0 and back within
                    // a tooth. At saw = 0.25 the limit is 0.5, so the cream colour reaches from r
                    // = 0.44 to 0.56. The rings drawn afterwards cover the band's hard edges.
                    c = h < std::abs(saw * 2 - 1) ? rgb(246, 226, 190) : rgb(128, 48, 24);
                }
                if (r < 0.26f) c = rgb(246, 226, 190);
                return c;
            });
            p.ring(kC, kC, f * 0.44f, f * 0.025f, rgb(110, 40, 20));
            p.ring(kC, kC, f * 0.68f, f * 0.025f, rgb(110, 40, 20));
            p.disc(kC, kC, f * 0.1f, rgb(150, 62, 34));
            break;
        }
        case 10: {  // Jade leaf
            shadeDisc(p, kC, kC, f, [](float u, float v) {
                float m = fbm(u * 3 + 9, v * 3, 4, 31);
                return lerp(rgb(120, 204, 154), rgb(28, 112, 72), m * 1.3f - 0.1f + 0.3f * std::hypot(u, v));
            });
            // A leaf from lower left to upper right.
            const float ax = kC - f * 0.6f, ay = kC + f * 0.6f, bx = kC + f * 0.6f, by = kC - f * 0.6f;
            std::vector<engine::Vec2> leaf;
            const int n = 28;
            // Walks up one side of the leaf and back down the other, so the points follow the
            // outline in order, as a polygon needs.
            for (int side : {1, -1})
                for (int i = 0; i <= n; ++i) {
                    float t = side > 0 ? float(i) / n : 1 - float(i) / n;
                    // Half the leaf's width: zero at both tips and 0.2625 * f at t = 0.5. The last
                    // factor makes the upper end slimmer than the lower.
                    float w = f * 0.3f * std::sin(kPi * t) * (1 - 0.25f * t);
                    float x = ax + (bx - ax) * t, y = ay + (by - ay) * t;
                    // (0.7071, 0.7071) is the unit vector at right angles to the leaf's diagonal,
                    // and side picks the direction.
                    leaf.push_back({x + side * w * 0.7071f, y + side * w * 0.7071f});
                }
            polygon(p, leaf, rgb(204, 240, 180));
            p.line(ax + f * 0.1f, ay - f * 0.1f, bx, by, 3.5f, rgb(60, 140, 90));
            for (int i = 1; i <= 4; ++i) {
                // Dividing by 5.2 keeps the four pairs of veins between t = 0.19 and 0.77, clear
                // of the tips. The two veins of a pair mirror each other across the midrib.
                float t = float(i) / 5.2f;
                float x = ax + (bx - ax) * t, y = ay + (by - ay) * t;
                float len = f * 0.22f * std::sin(kPi * t);
                p.line(x, y, x + len * 0.2f, y - len, 2.5f, rgb(60, 140, 90));
                p.line(x, y, x + len, y - len * 0.2f, 2.5f, rgb(60, 140, 90));
            }
            break;
        }
        case 11: {  // Marble with a gold ring
            shadeDisc(p, kC, kC, f, [](float u, float v) {
                float w = fbm(u * 2 + 1, v * 2 + 7, 5, 41);
                // Veins appear where the sine crosses zero, so they come out as thin lines, and
                // the noise in w bends them. The second set runs at right angles to the first
                // before bending and is drawn fainter.
                float m = std::abs(std::sin((u * 3 + v * 2) * 2.2f + w * 9));
                float m2 = std::abs(std::sin((u * -2 + v * 3) * 3.1f + w * 7));
                Color c = lerp(rgb(248, 246, 242), rgb(214, 212, 210), std::hypot(u, v));
                c = lerp(c, rgb(108, 108, 120), 0.75f * (1 - smooth(0.0f, 0.09f, m)));
                return lerp(c, rgb(150, 150, 160), 0.35f * (1 - smooth(0.0f, 0.06f, m2)));
            });
            p.ring(kC, kC, f * 0.74f, f * 0.045f, rgb(214, 168, 60));
            p.disc(kC, kC, f * 0.2f, rgb(214, 168, 60));
            p.disc(kC, kC, f * 0.15f, rgb(30, 30, 36));
            break;
        }
        case 12: {  // Sunburst
            shadeDisc(p, kC, kC, f, [](float u, float v) {
                float r = std::hypot(u, v), a = std::atan2(v, u);
                // The sign of the cosine gives 16 light and 16 dark rays, and the whole factor
                // lets them meet without a seam.
                Color c = std::cos(a * 16) > 0 ? rgb(255, 222, 96) : rgb(246, 164, 36);
                c = darker(c, 0.2f * r);
                if (r < 0.32f) c = lerp(rgb(255, 190, 70), rgb(236, 104, 24), r / 0.32f);
                return c;
            });
            p.ring(kC, kC, f * 0.32f, f * 0.04f, rgb(190, 80, 14));
            break;
        }
        case 13: {  // Solar flare
            shadeDisc(p, kC, kC, f, [](float u, float v) {
                float r = std::hypot(u, v), a = std::atan2(v, u);
                // The wavy border between the bright core and the outer fire. It stays between
                // 0.32 and 0.68, so neither r / e nor the division by 1 - e can meet a zero.
                float e = 0.5f + 0.12f * std::sin(a * 9 + 2 * fbm(u * 3, v * 3, 3, 51)) + 0.06f * std::sin(a * 17);
                if (r < e) return lerp(rgb(255, 250, 206), rgb(255, 176, 40), std::pow(r / e, 1.5f));
                return lerp(rgb(236, 84, 20), rgb(120, 14, 8), (r - e) / (1 - e));
            });
            break;
        }
        case 14: {  // Aztec sun: a ring of pointed rays round a calm disc
            shadeDisc(p, kC, kC, f, radial(rgb(255, 214, 96), rgb(222, 140, 36)));
            for (int i = 0; i < 12; ++i) {
                float a = float(i) * 2 * kPi / 12, w = kPi / 12 * 0.8f;
                polygon(p,
                        {{kC + f * 0.56f * std::cos(a - w), kC + f * 0.56f * std::sin(a - w)},
                         {kC + f * 0.9f * std::cos(a), kC + f * 0.9f * std::sin(a)},
                         {kC + f * 0.56f * std::cos(a + w), kC + f * 0.56f * std::sin(a + w)}},
                        rgb(212, 84, 28));
            }
            // This disc ends just inside the bases of the rays. The brighter one over it is
            // smaller, leaving a dark border 0.05 * f wide.
            p.disc(kC, kC, f * 0.54f, rgb(150, 60, 20));
            p.radialDisc(kC, kC, f * 0.49f, rgb(255, 236, 150), rgb(250, 196, 80));
            for (float r : {0.36f, 0.24f}) p.ring(kC, kC, f * r, f * 0.025f, rgb(170, 80, 24));
            polygon(p, starPoints(kC, kC, f * 0.16f, f * 0.06f, 4), rgb(170, 80, 24));
            break;
        }
        case 15: {  // Dawn: a striped sun on the horizon
            shadeDisc(p, kC, kC, f, [](float u, float v) {
                const float horizon = 0.22f;
                if (v > horizon) {
                    Color sea = lerp(rgb(64, 40, 110), rgb(24, 16, 56), (v - horizon) / (1 - horizon));
                    // Reflections on the water: a stripe fills 40% of each step of 1/18, and the
                    // stripes narrow towards the viewer, from a half-width of 0.42 at the horizon
                    // to 0.21 at v = 0.72. Adding 2 keeps the fmod input positive.
                    float shine = std::abs(u) < 0.42f * (1 - (v - horizon)) && std::fmod((v + 2) * 18, 1.0f) < 0.4f;
                    return lerp(sea, rgb(255, 150, 110), shine * 0.7f);
                }
                Color sky = lerp(rgb(96, 46, 130), rgb(248, 112, 124), (v + 1) / (1 + horizon));
                // The sun is centred on the horizon, so only its upper half shows; the sea branch
                // above has already returned for the rest.
                float sr = std::hypot(u, v - horizon);
                if (sr < 0.62f) {
                    // Gaps begin below v = -0.2 and widen towards the horizon, from 18% of each
                    // stripe step to 68%. At v = 0.01 the share is 0.18 + 0.5 * 0.5 = 0.43. A
                    // point in a gap falls through to the sky colour.
                    bool gap = v > -0.2f && std::fmod((v + 2) * 12, 1.0f) < 0.18f + 0.5f * (v + 0.2f) / (horizon + 0.2f);
                    if (!gap) return lerp(rgb(255, 236, 110), rgb(255, 120, 84), (v + 0.62f) / (0.62f + horizon));
                }
                return sky;
            });
            break;
        }
        case 16: {  // Emerald dragon scales
            shadeDisc(p, kC, kC, f, scales(rgb(236, 196, 84), rgb(60, 176, 104), rgb(8, 60, 34), 0.3f));
            break;
        }
        case 17: {  // Dragon eye
            const Shader skin = scales(rgb(190, 40, 36), rgb(130, 20, 24), rgb(50, 4, 8), 0.22f);
            // skin is captured by reference, so this shader must not be kept beyond the block that
            // holds it.
            shadeDisc(p, kC, kC, f, [&skin](float u, float v) {
                Color c = skin(u, v);
                // Half the height of the eye opening: 0.44 in the middle and 0 at u = 0.82.
                // Further out it is negative, so the test below fails and the skin stays.
                float almond = 0.44f * (1 - (u / 0.82f) * (u / 0.82f));
                if (std::abs(v) < almond) {
                    float d = std::hypot(u / 0.82f, v / 0.44f);
                    Color iris = lerp(rgb(255, 236, 96), rgb(236, 110, 16), d);
                    // The pupil is widest at v = 0, with a half-width of 0.1, and closes to a
                    // point at v = 0.44 above and below.
                    float slit = 0.1f * (1 - (v / 0.44f) * (v / 0.44f));
                    if (std::abs(u) < slit) iris = rgb(12, 6, 4);
                    // Darkens the iris towards the lids. The lower limit of 1e-3 avoids dividing
                    // by almost nothing in the corners of the eye.
                    float edge = smooth(0.85f, 1.0f, std::abs(v) / std::max(almond, 1e-3f));
                    c = lerp(iris, rgb(40, 4, 4), edge);
                }
                return c;
            });
            p.disc(kC - f * 0.2f, kC - f * 0.16f, f * 0.07f, {1, 1, 1, 0.85f});
            break;
        }
        case 18: {  // Fire dragon: a flame spiral on black
            shadeDisc(p, kC, kC, f, [](float u, float v) {
                float r = std::hypot(u, v), a = std::atan2(v, u);
                // Three arms, wound into a spiral by the r term and roughened by noise.
                float s = std::sin(a * 3 + r * 9 - fbm(u * 3, v * 3, 3, 61) * 3);
                // Heat fades outwards and gains a glow at the centre. At r = 1 an arm reaches at
                // most 0.45, which is where the orange below begins, so the outer ends of the arms
                // stay red.
                float heat = smooth(0.2f, 1.0f, s) * (1 - r * 0.55f) + 0.6f * std::exp(-r * r * 18);
                Color c = lerp(rgb(26, 18, 20), rgb(170, 20, 10), heat * 1.6f);
                c = lerp(c, rgb(255, 150, 30), smooth(0.45f, 0.8f, heat));
                return lerp(c, rgb(255, 240, 150), smooth(0.8f, 1.0f, heat));
            });
            break;
        }
        // Also catches any index without a case of its own.
        default: {  // Frost dragon: icy scales and a snowflake
            shadeDisc(p, kC, kC, f, scales(rgb(250, 254, 255), rgb(150, 200, 246), rgb(40, 84, 160), 0.3f));
            const Color w = rgb(255, 255, 255, 240);
            for (int i = 0; i < 6; ++i) {
                float a = float(i) * kPi / 3 - kPi / 2, ca = std::cos(a), sa = std::sin(a);
                // A wider dark line under each white arm keeps it readable on the pale scales. The
                // arms are painted in turn, so later dark lines cross earlier white ones near the
                // centre; the disc at the end covers that spot.
                p.line(kC, kC, kC + f * 0.5f * ca, kC + f * 0.5f * sa, 5, rgb(30, 70, 140, 200));
                p.line(kC, kC, kC + f * 0.5f * ca, kC + f * 0.5f * sa, 3, w);
                for (float t : {0.25f, 0.38f}) {
                    float x = kC + f * t * ca, y = kC + f * t * sa;
                    for (float turn : {0.6f, -0.6f})
                        p.line(x, y, x + f * 0.12f * std::cos(a + turn), y + f * 0.12f * std::sin(a + turn), 2.5f, w);
                }
            }
            p.disc(kC, kC, f * 0.07f, w);
            break;
        }
    }
}

Picture striker(int index) {
    Painter p(kSize, kSize);
    // Strikers are grouped by tier in index order. The upper limit keeps an index beyond the last
    // group inside kRims; there is no lower limit, so the index must not be negative.
    const int tier = std::min(index / catalog::kStrikersPerTier, catalog::kStrikerTiers - 1);
    // No shadow drawn in: the match lays a soft one under every piece, where the light puts it.
    rim(p, tier);
    face(p, index);
    // Drawn after the face so that it covers the join between face and rim.
    p.ring(kC, kC, kFace, 3.0f, withAlpha(darker(kRims[tier].dark, 0.3f), 0.85f));
    gloss(p, kC, kC, kR * 0.98f);
    return p.take();
}

}  // namespace

void registerStrikerPictures(engine::Resources& r) {
    // i is captured by value, so each maker keeps its own index after the loop has moved on.
    for (int i = 0; i < catalog::kStrikers; ++i) r.addPicture(catalog::strikerPicture(i), [i] { return striker(i); });
}

}  // namespace assets
