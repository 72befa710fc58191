// The shop's boards and what dresses a match around them: twelve finished boards (full size for the
// match, small for the shop), the layers of the board composer, the backdrop behind the board and
// the backings of the striker sliders. Every board keeps the geometry of the real one (the lines
// and pockets sit where the physics has them); only woods, colours and the centre change.
#include <cmath>

#include "assets/Assets.h"
#include "assets/Shapes.h"
#include "assets/ShopCatalog.h"

namespace assets {

using engine::Color;
using engine::Painter;
using engine::Picture;
using namespace shapes;

namespace {

constexpr float kPi = engine::kPi;
// World coordinates are centred on the board, so they run from -3.6 to 3.6 on both axes. The 6
// wide surface plus 2 x 0.6 of frame gives 7.2, and a 768 pixel picture gets about 106.7 pixels
// per unit.
constexpr float kBoardUnits = 7.2f;  // the 6 x 6 surface and a 0.6 frame on every side

// WOOD has no case of its own in surfaceAt; it is what the default branch paints.
enum class Surface { WOOD, MARBLE, FELT, LACQUER, BAMBOO };
enum class Motif { STAR, ROSETTE, LOTUS, COMPASS, RINGS };

struct BoardStyle {
    Color light, dark;  // the playing surface
    Surface surface;
    Color frameLight, frameDark;
    Color ink;     // lines
    Color accent;  // baseline circles and the centre's colour
    Motif motif;
};

// The row number is the board index that board() receives, and kBaseStyles also picks rows by
// position. Moving a row changes the look of a board and possibly of a composer base.
const BoardStyle kBoards[catalog::kBoards] = {
    // Tier 1
    {rgb(236, 204, 150), rgb(214, 172, 112), Surface::WOOD, rgb(118, 60, 32), rgb(74, 36, 20), rgb(40, 26, 18),
     rgb(184, 40, 34), Motif::STAR},  // classic maple
    {rgb(204, 154, 102), rgb(166, 112, 66), Surface::WOOD, rgb(72, 42, 24), rgb(36, 20, 10), rgb(34, 20, 10),
     rgb(222, 166, 58), Motif::ROSETTE},  // walnut
    {rgb(228, 156, 120), rgb(196, 116, 84), Surface::WOOD, rgb(114, 30, 24), rgb(58, 12, 8), rgb(64, 16, 12),
     rgb(252, 232, 200), Motif::COMPASS},  // cherry
    {rgb(96, 174, 172), rgb(66, 142, 144), Surface::LACQUER, rgb(74, 42, 24), rgb(38, 20, 10), rgb(244, 226, 170),
     rgb(222, 166, 58), Motif::LOTUS},  // teal lacquer
    {rgb(230, 218, 154), rgb(198, 182, 112), Surface::BAMBOO, rgb(72, 104, 52), rgb(38, 62, 28), rgb(52, 62, 30),
     rgb(92, 154, 62), Motif::RINGS},  // bamboo
    {rgb(236, 186, 176), rgb(208, 150, 142), Surface::WOOD, rgb(124, 42, 62), rgb(70, 20, 34), rgb(92, 24, 42),
     rgb(204, 62, 96), Motif::ROSETTE},  // rosewood
    // Tier 2
    {rgb(248, 246, 242), rgb(212, 210, 206), Surface::MARBLE, rgb(44, 44, 50), rgb(14, 14, 18), rgb(40, 40, 46),
     rgb(204, 160, 56), Motif::COMPASS},  // marble
    {rgb(124, 154, 194), rgb(98, 126, 168), Surface::FELT, rgb(42, 48, 74), rgb(18, 22, 38), rgb(238, 242, 252),
     rgb(252, 200, 88), Motif::STAR},  // slate-blue felt
    {rgb(204, 184, 234), rgb(174, 152, 210), Surface::LACQUER, rgb(72, 30, 104), rgb(34, 12, 54), rgb(62, 24, 92),
     rgb(242, 190, 70), Motif::LOTUS},  // royal lavender
    {rgb(238, 204, 154), rgb(212, 166, 110), Surface::MARBLE, rgb(152, 72, 40), rgb(88, 38, 18), rgb(120, 50, 24),
     rgb(36, 128, 136), Motif::RINGS},  // desert sandstone
    {rgb(146, 188, 132), rgb(114, 158, 104), Surface::FELT, rgb(42, 72, 40), rgb(18, 38, 18), rgb(28, 50, 28),
     rgb(226, 182, 78), Motif::ROSETTE},  // forest felt
    {rgb(224, 238, 248), rgb(188, 212, 232), Surface::MARBLE, rgb(104, 128, 160), rgb(44, 58, 86), rgb(40, 80, 132),
     rgb(70, 140, 212), Motif::COMPASS},  // ice
};

// Maps world x, z to the pixels of a picture `size` wide.
struct Frame {
    // Pixels per world unit. Lengths and radii are multiplied by it, positions go through x() and
    // y().
    float kPx;
    explicit Frame(int size) : kPx(float(size) / kBoardUnits) {}
    float x(float wx) const { return (wx + kBoardUnits / 2) * kPx; }
    // World z points up while picture rows run down, hence the flip: z = 3.6 lands on row 0 and z
    // = -3.6 on the bottom edge.
    float y(float wz) const { return (kBoardUnits / 2 - wz) * kPx; }
};

// The colour depends only on the style and the world position, not on the picture size, so the
// shop thumbnail samples the same veins, strips and grain as the full board.
Color surfaceAt(const BoardStyle& s, float wx, float wz) {
    switch (s.surface) {
        case Surface::MARBLE: {
            float w = fbm(wx * 0.5f + 3, wz * 0.5f, 5, 7);
            // A vein runs wherever the sine crosses zero. The noise w shifts the phase by up to
            // several radians, which bends the otherwise straight diagonal bands; m2 makes a
            // second, fainter set in another direction.
            float m = std::abs(std::sin((wx * 0.8f + wz * 0.5f) * 1.3f + w * 10));
            float m2 = std::abs(std::sin((wx * -0.4f + wz * 0.9f) * 1.7f + w * 7));
            Color c = lerp(s.light, s.dark, fbm(wx * 0.8f, wz * 0.8f, 3, 9) * 0.8f);
            // Veins stay faint: the men must stand out on the stone.
            c = lerp(c, darker(s.dark, 0.25f), 0.45f * (1 - smooth(0.0f, 0.05f, m)));
            return lerp(c, darker(s.dark, 0.1f), 0.3f * (1 - smooth(0.0f, 0.035f, m2)));
        }
        case Surface::FELT: {
            // Fine grain comes from cells 0.005 units wide, narrower than a pixel even at 768,
            // mixed with a broad soft noise.
            float n = hash(int(wx * 200), int(wz * 200), 3) * 0.5f + noise(wx * 3, wz * 3, 5) * 0.5f;
            // A corner of the surface is 4.24 units from the centre, so r reaches about 1 there
            // and the squared term darkens mostly the corners.
            float r = std::hypot(wx, wz) / 4.2f;
            return lerp(s.light, s.dark, n * 0.55f + r * r * 0.45f);
        }
        case Surface::LACQUER: {
            // The distance is measured from a point up and to the left of the centre, which puts
            // the sheen there. The extra lightening ends at r = 0.5, 2.5 units from that point.
            float r = std::hypot(wx + 0.8f, wz - 0.8f) / 5.0f;
            Color c = lerp(s.light, s.dark, r * 0.9f + 0.12f * noise(wx * 0.7f, wz * 0.7f, 11));
            return lighter(c, 0.1f * (1 - smooth(0.0f, 0.5f, r)));
        }
        case Surface::BAMBOO: {
            const float strip = 0.6f;
            // The surface is cut into ten strips along x: k is the strip number and f the position
            // inside it, 0 to 1. For wx = 0.15, 3.15 / 0.6 = 5.25 gives strip 5 and f = 0.25.
            float k = std::floor((wx + 3) / strip), f = (wx + 3) / strip - k;
            float edge = 1 - smooth(0.0f, 0.1f, std::min(f, 1 - f));
            // Each strip hashes its own offset, so the joints of neighbouring strips do not line
            // up.
            float nodeAt = hash(int(k), 0, 13) * 1.6f;
            // Joints repeat every 1.6 units. The 9 keeps the argument of fmod positive for wz down
            // to -3; a negative one would give a negative remainder and break the spacing. With an
            // offset of 0, joints fall at wz = -1.8, -0.2 and 1.4.
            float node = 1 - smooth(0.0f, 0.05f, std::abs(std::fmod(wz + 9 + nodeAt, 1.6f) - 0.8f));
            Color c = lerp(s.light, s.dark, 0.35f * noise(wx * 2, wz * 18, 17) + 0.3f * std::abs(f - 0.5f));
            c = lerp(c, darker(s.dark, 0.3f), edge * 0.7f);
            return lerp(c, darker(s.dark, 0.2f), node * 0.6f);
        }
        default: {
            // The noise changes far faster along z than along x, which stretches it into grain
            // running along x.
            float g = noise(wx * 1.2f, wz * 14.0f, 1) * 0.6f + noise(wx * 5.0f, wz * 40.0f, 2) * 0.4f;
            // The power leans the mix toward the light colour: a grain value of 0.5 becomes about
            // 0.33.
            return lerp(s.light, s.dark, std::pow(g, 1.6f));
        }
    }
}

// The surface and the frame round it, with a bevel on the frame's inner edge.
void surfaceAndFrame(Painter& p, const BoardStyle& s) {
    const Frame f(p.width());
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            // This is the inverse of Frame::x and Frame::y, taken at the pixel's centre. It has to
            // stay in step with them, or the surface would shift against the lines and pockets.
            float wx = (x + 0.5f) / f.kPx - kBoardUnits / 2, wz = kBoardUnits / 2 - (y + 0.5f) / f.kPx;
            Color c;
            if (std::abs(wx) <= 3.0f && std::abs(wz) <= 3.0f) {
                c = surfaceAt(s, wx, wz);
            } else {
                float g = noise(wx * 18 + wz * 2, wz * 2, 21) * 0.7f + noise(wx * 3, wz * 3, 22) * 0.3f;
                c = lerp(s.frameDark, s.frameLight, g);
                // Distance outward from the surface's edge, from 0 to 0.6. Taking the larger axis
                // keeps the bevel square at the corners.
                float edge = std::max(std::abs(wx), std::abs(wz)) - 3.0f;
                // The highlight is strongest at the inner edge and gone after 0.08 units; halfway,
                // at 0.04, it mixes in 0.3. The next line darkens the last 0.06 units toward the
                // outer rim.
                if (edge < 0.08f) c = lerp(c, lighter(s.frameLight, 0.3f), 0.6f * (1 - edge / 0.08f));
                if (edge > 0.54f) c = darker(c, 0.3f * (edge - 0.54f) / 0.06f);
            }
            // Every pixel of the picture is painted here, so this step has to come before pockets,
            // lines and motif.
            p.blend(x, y, c);
        }
}

void pockets(Painter& p, Color rim) {
    const Frame f(p.width());
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            // With its centre at 2.82 and a radius of 0.18 the hole just touches the frame at 3.0.
            // The rim disc is drawn first and shows as a band 0.035 units wide around the hole.
            float cx = f.x(sx * 2.82f), cy = f.y(sz * 2.82f);
            p.disc(cx, cy, 0.215f * f.kPx, rim);
            p.radialDisc(cx, cy, 0.18f * f.kPx, rgb(6, 6, 8), rgb(24, 20, 18));
        }
}

// Baselines with their circles, the foul lines with arrows and the corner rings. `weight` thickens
// the lines of small pictures so they still read.
void lines(Painter& p, Color ink, Color accent, float weight) {
    const Frame f(p.width());
    // The floor keeps lines from thinning to nothing. At 256 pixels a weight of 1 would give 0.78,
    // below the floor, while the thumbnail's 1.8 gives about 1.4 pixels.
    const float lw = std::max(0.9f, 0.022f * f.kPx * weight);
    const Color spot = lighter(accent, 0.75f);
    for (int side = 0; side < 4; ++side) {
        for (float off : {-0.17f, 0.17f}) {
            // The two lines of a baseline lie at 2.02 and 2.36, exactly the circle radius of 0.17
            // on either side of 2.19. They end at the circles' centres, so each circle closes them
            // like a rounded cap.
            float d = 2.19f + off;
            if (side == 0) p.line(f.x(-1.9f), f.y(-d), f.x(1.9f), f.y(-d), lw, ink);
            if (side == 1) p.line(f.x(-1.9f), f.y(d), f.x(1.9f), f.y(d), lw, ink);
            if (side == 2) p.line(f.x(-d), f.y(-1.9f), f.x(-d), f.y(1.9f), lw, ink);
            if (side == 3) p.line(f.x(d), f.y(-1.9f), f.x(d), f.y(1.9f), lw, ink);
        }
        for (float end : {-1.9f, 1.9f}) {
            float cx = 0, cz = 0;
            // Sides 0 and 1 are the bottom and top of the picture, 2 and 3 the left and right, in
            // the same order as the lines above.
            if (side == 0) cx = end, cz = -2.19f;
            if (side == 1) cx = end, cz = 2.19f;
            if (side == 2) cx = -2.19f, cz = end;
            if (side == 3) cx = 2.19f, cz = end;
            p.disc(f.x(cx), f.y(cz), 0.17f * f.kPx, accent);
            p.ring(f.x(cx), f.y(cz), 0.17f * f.kPx, lw, ink);
            p.disc(f.x(cx), f.y(cz), 0.05f * f.kPx, spot);
        }
    }
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            float x1 = sx * 1.35f, z1 = sz * 1.35f;
            // The foul line runs along the diagonal and starts just outside the corner ring: 0.05
            // on both axes is 0.071 units from the ring's centre, whose radius is 0.06.
            p.line(f.x(sx * 2.45f), f.y(sz * 2.45f), f.x(x1), f.y(z1), lw, ink);
            float hx = f.x(x1), hy = f.y(z1);
            // The sign of uy is the opposite of ux because picture y points down: from the top
            // right corner, the centre lies to the left (-) and below (+). 0.7071 makes the
            // direction unit length.
            float ux = -sx * 0.7071f, uy = sz * 0.7071f;  // toward the centre in picture axes
            float h = 0.14f * f.kPx;
            // Each barb goes back from the tip by h and sideways by 0.6 h, along the perpendicular
            // (uy, -ux); the second barb takes the other side.
            p.line(hx, hy, hx - ux * h + uy * h * 0.6f, hy - uy * h - ux * h * 0.6f, lw, ink);
            p.line(hx, hy, hx - ux * h - uy * h * 0.6f, hy - uy * h + ux * h * 0.6f, lw, ink);
            p.ring(f.x(sx * 2.5f), f.y(sz * 2.5f), 0.06f * f.kPx, lw, ink);
        }
}

// The ornament in the centre, inside the circle the men are racked in.
void motif(Painter& p, Motif m, Color ink, Color accent, float weight) {
    const Frame f(p.width());
    const float cx = f.x(0), cy = f.y(0), k = f.kPx;
    const float lw = std::max(0.9f, 0.022f * k * weight);
    // This ring is common to all motifs. Their own shapes stay within a radius of 0.62 units,
    // inside it.
    p.ring(cx, cy, 0.69f * k, lw * 1.3f, ink);
    switch (m) {
        case Motif::STAR:
            p.ring(cx, cy, 0.62f * k, lw * 0.8f, accent);
            p.ring(cx, cy, 0.14f * k, lw, ink);
            for (int i = 0; i < 8; ++i) {
                float a = float(i) * kPi / 4;
                p.line(cx + std::cos(a) * 0.18f * k, cy + std::sin(a) * 0.18f * k, cx + std::cos(a) * 0.5f * k,
                       cy + std::sin(a) * 0.5f * k, lw * 0.8f, accent);
            }
            break;
        case Motif::ROSETTE:
            for (int i = 0; i < 8; ++i) {
                float a = float(i) * kPi / 4;
                std::vector<engine::Vec2> petal;
                // The first pass walks from the base at 0.12 to the tip at 0.52 along one side,
                // and the second walks back along the other, so the outline does not cross itself.
                // The sine makes the width zero at both ends and widest, 0.11 to each side, in the
                // middle.
                for (int j = 0; j <= 16; ++j) {
                    float t = float(j) / 16 * kPi;
                    float r = 0.12f * k + 0.4f * k * float(j) / 16;
                    float w = 0.11f * k * std::sin(t);
                    petal.push_back({cx + r * std::cos(a) - w * std::sin(a), cy + r * std::sin(a) + w * std::cos(a)});
                }
                for (int j = 16; j >= 0; --j) {
                    float t = float(j) / 16 * kPi;
                    float r = 0.12f * k + 0.4f * k * float(j) / 16;
                    float w = -0.11f * k * std::sin(t);
                    petal.push_back({cx + r * std::cos(a) - w * std::sin(a), cy + r * std::sin(a) + w * std::cos(a)});
                }
                polygon(p, petal, withAlpha(accent, 0.85f));
            }
            p.ring(cx, cy, 0.6f * k, lw * 0.8f, accent);
            p.disc(cx, cy, 0.12f * k, ink);
            p.disc(cx, cy, 0.07f * k, accent);
            break;
        case Motif::LOTUS:
            for (int layer = 0; layer < 2; ++layer) {
                // The shorter second layer is turned by 15 degrees, half the 30 degree step
                // between petals, so its petals point between those of the first.
                float len = layer == 0 ? 0.56f : 0.38f, turn = layer == 0 ? 0.0f : kPi / 12;
                Color c = layer == 0 ? withAlpha(accent, 0.9f) : withAlpha(ink, 0.9f);
                for (int i = 0; i < 12; ++i) {
                    float a = turn + float(i) * kPi / 6;
                    float w = 0.09f * k;
                    polygon(p,
                            {{cx + 0.1f * k * std::cos(a - 0.3f), cy + 0.1f * k * std::sin(a - 0.3f)},
                             {cx + (len - 0.15f) * k * std::cos(a) - w * std::sin(a), cy + (len - 0.15f) * k * std::sin(a) + w * std::cos(a)},
                             {cx + len * k * std::cos(a), cy + len * k * std::sin(a)},
                             {cx + (len - 0.15f) * k * std::cos(a) + w * std::sin(a), cy + (len - 0.15f) * k * std::sin(a) - w * std::cos(a)},
                             {cx + 0.1f * k * std::cos(a + 0.3f), cy + 0.1f * k * std::sin(a + 0.3f)}},
                            c);
                }
            }
            p.disc(cx, cy, 0.11f * k, accent);
            break;
        case Motif::COMPASS:
            p.ring(cx, cy, 0.6f * k, lw * 0.8f, accent);
            // The shorter star is drawn first and turned by 45 degrees, so its points show between
            // those of the long one laid over it.
            polygon(p, starPoints(cx, cy, 0.42f * k, 0.1f * k, 4, kPi / 4), withAlpha(ink, 0.75f));
            polygon(p, starPoints(cx, cy, 0.56f * k, 0.12f * k, 4), accent);
            p.disc(cx, cy, 0.08f * k, ink);
            break;
        case Motif::RINGS:
            // The radii are 0.58, 0.44 and 0.30 with 16, 12 and 8 dashes, which keeps the dashes
            // nearly equal in length from ring to ring.
            for (int i = 0; i < 3; ++i) dashedRing(p, cx, cy, (0.58f - 0.14f * float(i)) * k, lw * 1.2f, 16 - 4 * i, 0.4f, i % 2 ? ink : accent);
            p.disc(cx, cy, 0.14f * k, accent);
            p.ring(cx, cy, 0.14f * k, lw, ink);
            break;
    }
}

Picture board(int index, int size, float weight) {
    // The index is used unchecked and must be below catalog::kBoards. The calls below paint from
    // the bottom layer up.
    const BoardStyle& s = kBoards[index];
    Painter p(size, size);
    surfaceAndFrame(p, s);
    pockets(p, darker(s.frameDark, 0.2f));
    lines(p, s.ink, s.accent, weight);
    motif(p, s.motif, s.ink, s.accent, weight);
    return p.take();
}

// ---- the composer's layers ----

constexpr int kLayerPx = 512;
// Rows of kBoards: classic maple, walnut, teal lacquer and marble. Only their surface and frame
// colours are used; lines and centre come from other layers.
constexpr int kBaseStyles[catalog::kComposerBases] = {0, 1, 3, 6};

struct Ink {
    Color ink, accent;
};
constexpr Ink kDesigns[catalog::kComposerDesigns] = {
    {Color::rgb8(40, 26, 18), Color::rgb8(184, 40, 34)},    // classic black and red
    {Color::rgb8(176, 124, 26), Color::rgb8(30, 50, 110)},  // gold and navy
    {Color::rgb8(250, 250, 252), Color::rgb8(56, 120, 210)} // chalk and blue
};
struct Centre {
    Motif motif;
    Ink ink;
};
constexpr Centre kMandalas[catalog::kComposerMandalas] = {
    {Motif::STAR, {Color::rgb8(40, 26, 18), Color::rgb8(184, 40, 34)}},
    {Motif::LOTUS, {Color::rgb8(30, 110, 110), Color::rgb8(230, 180, 60)}},
    {Motif::COMPASS, {Color::rgb8(30, 30, 36), Color::rgb8(214, 170, 60)}},
};

// ---- around the board in a match ----

// A soft backdrop, lit in the middle and falling off toward the edges, with a faint cloth weave;
// the match tints it with its background colour. It stays darker than the colour itself, so the
// glows and stars that take the same colour still stand out on it.
Picture backdrop() {
    const int n = 256;
    Painter p(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float u = (x + 0.5f) / n * 2 - 1, v = (y + 0.5f) / n * 2 - 1;
            float r = std::hypot(u, v);
            // Two sines with a period of about 3.9 pixels; their sum scaled by 0.25 around 0.5
            // keeps the weave between 0 and 1.
            float weave = 0.5f + 0.25f * (std::sin(float(x) * 1.6f) + std::sin(float(y) * 1.6f));
            float cloud = fbm(u * 3, v * 3, 4, 71);
            // The brightness falls from about 0.74 in the middle to 0.30 in the corners, where r
            // passes 1.15. Cloud and weave add at most about 0.04 either way, so the value needs
            // no clamping.
            float value = 0.74f - 0.44f * smooth(0.05f, 1.15f, r) + 0.05f * (cloud - 0.5f) + 0.03f * (weave - 0.5f);
            p.blend(x, y, {value, value, value, 1});
        }
    return p.take();
}

constexpr int kBackingW = 640, kBackingH = 96;

void groove(Painter& p, Color dark, Color light) {
    const float y = kBackingH / 2.0f;
    // The light shape covers rows 39 to 57 and the dark one, drawn over it, 38 to 55. The two rows
    // left at the bottom read as a lit lower lip.
    p.roundedRect(44, y - 9, kBackingW - 88, 18, 9, withAlpha(light, 0.5f));
    p.roundedRect(44, y - 10, kBackingW - 88, 17, 8.5f, dark);
}

Picture sliderBacking(int index) {
    Painter p(kBackingW, kBackingH);
    // The body is 636 x 92 with fully round ends. Its shadow has the same size but sits 2 pixels
    // lower, so only a thin edge shows below.
    const float w = kBackingW - 4, h = kBackingH - 4, r = h / 2;
    p.roundedRect(2, 4, w, h, r, {0, 0, 0, 0.4f});
    switch (index) {
        case 0: {  // walnut with brass caps
            shadeBox(p, 2, 2, w, h, r, [](float u, float v) {
                float g = noise(u * 6, v * 60, 3) * 0.6f + noise(u * 30, v * 8, 4) * 0.4f;
                return lerp(rgb(110, 66, 38), rgb(58, 32, 16), g * 0.8f + 0.35f * std::abs(v - 0.4f));
            });
            // The caps are centred on the round ends, at x = 48 and 592. The groove is drawn after
            // them and runs across both.
            for (float cx : {r + 2.0f, kBackingW - r - 2.0f}) {
                p.radialDisc(cx, kBackingH / 2.0f, r * 0.62f, rgb(255, 226, 140), rgb(170, 112, 30));
                p.ring(cx, kBackingH / 2.0f, r * 0.62f, 2.0f, rgb(110, 70, 20));
            }
            groove(p, rgb(30, 16, 8), rgb(200, 150, 100));
            break;
        }
        case 1: {  // leather with stitches
            shadeBox(p, 2, 2, w, h, r, [](float u, float v) {
                float n = fbm(u * 40, v * 6, 3, 8);
                return lerp(rgb(150, 80, 40), rgb(88, 42, 20), n * 0.9f + 0.3f * std::abs(v - 0.45f));
            });
            for (float y : {14.0f, kBackingH - 14.0f})
                for (float x = r; x < kBackingW - r; x += 16) p.line(x, y, x + 8, y, 2.5f, rgb(236, 206, 150, 220));
            groove(p, rgb(46, 20, 8), rgb(210, 150, 110));
            break;
        }
        case 2: {  // slate with chalk ticks
            shadeBox(p, 2, 2, w, h, r, [](float u, float v) {
                float n = fbm(u * 20, v * 3, 4, 12);
                return lerp(rgb(84, 90, 100), rgb(40, 44, 52), n + 0.2f * v);
            });
            // Thirteen ticks stand 44 pixels apart from x = 56 to 584, and every third is long.
            // The lower row mirrors the upper one.
            for (int i = 0; i <= 12; ++i) {
                float x = 56 + float(i) * (kBackingW - 112) / 12.0f;
                float len = i % 3 == 0 ? 16.0f : 9.0f;
                p.line(x, 10, x, 10 + len, 2.5f, rgb(236, 240, 244, 190));
                p.line(x, kBackingH - 10, x, kBackingH - 10 - len, 2.5f, rgb(236, 240, 244, 190));
            }
            groove(p, rgb(20, 22, 28), rgb(160, 170, 180));
            break;
        }
        // Any index from 3 up ends here.
        default: {  // marquetry of light and dark woods
            shadeBox(p, 2, 2, w, h, r, [](float u, float v) {
                // Adding v slants the stripes, since a stripe moves left as it goes down. They are
                // 36 pixels wide: x = 50 gives 1.39, a light one, and x = 80 wraps to 0.22, a dark
                // one.
                float x = u * kBackingW + v * kBackingH;
                bool dark = std::fmod(x / 36.0f, 2.0f) < 1.0f;
                float g = noise(u * 50, v * 4, 5) * 0.3f;
                Color c = dark ? rgb(132, 78, 42) : rgb(200, 154, 96);
                return lerp(c, darker(c, 0.3f), g + 0.25f * std::abs(v - 0.45f));
            });
            groove(p, rgb(36, 20, 10), rgb(250, 210, 120));
            break;
        }
    }
    return p.take();
}

// The knob of the slider: a brass button with a grip.
Picture sliderKnob() {
    const int n = 128;
    Painter p(n, n);
    const float c = n / 2.0f;
    p.disc(c + 2, c + 4, 58, {0, 0, 0, 0.4f});
    shadeDisc(p, c, c, 58, [](float u, float v) {
        float r = std::hypot(u, v);
        // The direction from the centre is compared with a light from the upper left, mapped to 0
        // to 1: full brightness at (-0.6, -0.8), none on the opposite side. The test on r avoids
        // dividing by zero at the exact centre.
        float lit = r > 0 ? 0.5f + 0.5f * (-0.6f * u - 0.8f * v) / r : 0.5f;
        return lerp(rgb(150, 96, 24), rgb(255, 226, 140), lit);
    });
    // The smaller disc covers the middle, leaving the directional shading as a rim 12 pixels wide.
    p.radialDisc(c, c, 46, rgb(250, 214, 120), rgb(206, 150, 50));
    for (float dx : {-14.0f, 0.0f, 14.0f}) {
        p.line(c + dx, c - 22, c + dx, c + 22, 6, rgb(150, 96, 24));
        p.line(c + dx - 1, c - 22, c + dx - 1, c + 22, 2, rgb(255, 240, 190, 200));
    }
    gloss(p, c, c, 58, 0.25f);
    return p.take();
}

// A glow that surrounds a backing of 600 x 90 units drawn inside a 700 x 190 picture; tinted.
Picture sliderGlow() {
    const int w = 350, h = 95;  // half size, the glow is soft anyway
    Painter p(w, h);
    // The 300 x 45 bar is the 600 x 90 backing at half scale, centred with 25 pixels of room on
    // every side. A change of one size needs the same change in the other.
    const float bw = 300, bh = 45, r = bh / 2, x0 = (w - bw) / 2, y0 = (h - bh) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float qx = std::abs(x + 0.5f - (x0 + bw / 2)) - (bw / 2 - r);
            float qy = std::abs(y + 0.5f - (y0 + bh / 2)) - (bh / 2 - r);
            // Signed distance to the bar's outline: negative inside, 0 on the edge, positive
            // outside. With r at half the height the ends are semicircles; the centre gives -22.5.
            float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
            // The inside is left unpainted except for a 3 pixel ramp along the edge. Outside, the
            // glow drops to 0.37 of its strength after 9 pixels and to about 0.07 at the nearest
            // picture border, so no hard cut shows.
            if (d < -3) continue;
            float a = d < 0 ? 1.0f + d / 3 : std::exp(-d / 9.0f);
            p.blend(x, y, {1, 1, 1, 0.9f * a});
        }
    return p.take();
}

}  // namespace

void registerBoardThemePictures(engine::Resources& r) {
    // catalog::kBoards is the number of boards, while plain kBoards is the style table above. The
    // builders capture i by value, so each keeps its own index after the loop has moved on.
    for (int i = 0; i < catalog::kBoards; ++i) {
        r.addPicture(catalog::boardPicture(i), [i] { return board(i, 768, 1.0f); });
        r.addPicture(catalog::boardThumbnail(i), [i] { return board(i, 256, 1.8f); });
    }
    for (int i = 0; i < catalog::kComposerBases; ++i)
        r.addPicture(catalog::composerBase(i), [i] {
            // The composer's layers share one size and the same Frame mapping, so they line up
            // when stacked.
            Painter p(kLayerPx, kLayerPx);
            surfaceAndFrame(p, kBoards[kBaseStyles[i]]);
            return p.take();
        });
    for (int i = 0; i < catalog::kComposerDesigns; ++i)
        r.addPicture(catalog::composerDesign(i), [i] {
            Painter p(kLayerPx, kLayerPx);
            // Pale lines get a dark edge, so they read on pale woods as well as on dark ones.
            const Color ink = kDesigns[i].ink;
            // The channel sum separates the designs: chalk reaches about 2.95, gold 1.28 and black
            // 0.33, so only chalk gets the edge. The dark pass must come first; at weight 2.4 it
            // is about 3.8 pixels wide against 2.0 for the ink, so it shows on both sides.
            if (ink.r + ink.g + ink.b > 2.4f) lines(p, {0.1f, 0.08f, 0.06f, 0.55f}, kDesigns[i].accent, 2.4f);
            lines(p, ink, kDesigns[i].accent, 1.3f);
            return p.take();
        });
    for (int i = 0; i < catalog::kComposerMandalas; ++i)
        r.addPicture(catalog::composerMandala(i), [i] {
            Painter p(kLayerPx, kLayerPx);
            motif(p, kMandalas[i].motif, kMandalas[i].ink.ink, kMandalas[i].ink.accent, 1.3f);
            return p.take();
        });
    r.addPicture(catalog::kComposerHoles, [] {
        Painter p(kLayerPx, kLayerPx);
        // The holes are a layer of their own, so the rim has one fixed brown instead of the frame
        // colour that board() uses.
        pockets(p, rgb(50, 32, 22));
        return p.take();
    });
    r.addPicture("match/backdrop", backdrop);
    for (int i = 0; i < catalog::kSliderBackings; ++i) r.addPicture(catalog::sliderBacking(i), [i] { return sliderBacking(i); });
    r.addPicture("match/sliderGlow", sliderGlow);
    r.addPicture("match/sliderKnob", sliderKnob);
}

}  // namespace assets
