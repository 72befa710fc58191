// The shop's puck sets: for every set a dark man, a light man and the queen, turned discs seen
// from above. In every set the "black" men stay dark and the "white" men light, so the colours of
// a black-and-white match read at a glance whatever the set.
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

constexpr int kSize = 128;
constexpr float kC = kSize / 2.0f;
// Leaves a margin of 5 pixels around the disc, as the centre is at 64.
constexpr float kR = 59.0f;
constexpr float kPi = engine::kPi;

// A finish acts in one of two places. WOOD, MOTTLE, MARBLE, METAL, WAVES, NEBULA, EMBER and ICE
// colour the face in faceShader and get the standard grooves; INLAY, NEON, SPRINKLES and STARS
// keep the plain face and are drawn over it in man(). A new value without a case in either switch
// looks like PLAIN.
enum class Finish { PLAIN, WOOD, MOTTLE, MARBLE, INLAY, NEON, EMBER, ICE, METAL, WAVES, SPRINKLES, STARS, NEBULA };
enum class Mark { NONE, STAR, STARFISH };

// The table in look() fills these fields by position, so their order matters. The accent is left
// empty there for finishes that do not read it, such as WOOD and METAL, and markColour counts just
// when a mark is set.
struct ManLook {
    Color face, rim;
    Finish finish;
    Color accent;
    Mark mark = Mark::NONE;
    Color markColour{1, 1, 1, 1};
};

// Returns a function that gives the face colour at (u, v), with the formulas treating hypot(u, v)
// as the way from centre to edge. The captures are copies, so the shader does not depend on k
// staying alive. The seed changes the noise; finishes without noise ignore it.
Shader faceShader(const ManLook& k, std::uint32_t seed) {
    switch (k.finish) {
        case Finish::WOOD:
            return [=](float u, float v) {
                // The noise changes faster along v than along u, which stretches it into fibres;
                // it then bends the sine that draws the grain.
                float w = fbm(u * 1.5f + 4, v * 5, 3, seed);
                float grain = 0.5f + 0.5f * std::sin((u * 1.3f + w * 2.6f) * 16);
                return lerp(lighter(k.face, 0.12f), darker(k.face, 0.3f), grain * 0.8f + 0.2f * std::hypot(u, v));
            };
        case Finish::MOTTLE:
            return [=](float u, float v) {
                // The scale and offset stretch the middle of the noise over the whole mix: 0.28
                // gives pure face colour and about 0.91 gives pure accent.
                return lerp(k.face, k.accent, fbm(u * 3 + 2, v * 3, 4, seed) * 1.6f - 0.45f);
            };
        case Finish::MARBLE:
            return [=](float u, float v) {
                float w = fbm(u * 2 + 3, v * 2, 4, seed);
                // Veins run where the sine crosses zero, since its absolute value is small just
                // there; the noise in the argument makes them wander.
                float m = std::abs(std::sin((u * 2 + v * 3) * 2.4f + w * 8));
                return lerp(lerp(lighter(k.face, 0.1f), k.face, std::hypot(u, v)), k.accent, 0.8f * (1 - smooth(0.0f, 0.12f, m)));
            };
        case Finish::METAL:
            return [=](float u, float v) {
                float a = std::atan2(v, u), r = std::hypot(u, v);
                // Doubling the angle gives two bright lobes on opposite sides, as on turned metal,
                // with peaks at -0.4 radians and half a turn further on.
                float sheen = 0.5f + 0.5f * std::cos(2 * a + 0.8f);
                return lerp(darker(k.face, 0.25f), lighter(k.face, 0.35f), sheen * (0.7f + 0.3f * r));
            };
        case Finish::WAVES:
            return [=](float u, float v) {
                // The inner sine makes the bands wavy, and the accent appears just near their
                // crests, from 0.55 upwards.
                float s = std::sin(v * 9 + std::sin(u * 6) * 1.2f);
                return lerp(lerp(k.face, darker(k.face, 0.2f), std::hypot(u, v)), k.accent, smooth(0.55f, 0.85f, s));
            };
        case Finish::NEBULA:
            return [=](float u, float v) {
                float n = fbm(u * 2.5f + 1, v * 2.5f + 5, 4, seed);
                // The noise picks the hue as well as the strength of the tint, so denser patches
                // also shift in colour.
                Color tint = hsv(0.72f + 0.25f * n, 0.35f, 1.0f);
                return lerp(lerp(k.face, tint, n * 0.9f), darker(k.face, 0.2f), std::hypot(u, v) * 0.5f);
            };
        case Finish::EMBER:
            return [=](float u, float v) {
                float n = fbm(u * 3 + 8, v * 3, 4, seed);
                // Cracks follow the line on which the noise equals 0.5 and fade out within 0.05 to
                // either side of it.
                float crack = 1 - smooth(0.0f, 0.05f, std::abs(n - 0.5f));
                return lerp(lerp(lighter(k.face, 0.1f), darker(k.face, 0.4f), std::hypot(u, v)), k.accent, crack);
            };
        case Finish::ICE:
            return [=](float u, float v) {
                float n = fbm(u * 4, v * 4 + 2, 3, seed);
                // Works like the marble veins, but along the diagonal u - v, giving slanting white
                // facets at up to half strength.
                float facet = std::abs(std::sin((u - v) * 7 + n * 4));
                return lerp(lerp(k.face, k.accent, std::hypot(u, v)), rgb(255, 255, 255), 0.5f * (1 - smooth(0.0f, 0.15f, facet)));
            };
        default:
            return [=](float u, float v) { return lerp(lighter(k.face, 0.18f), k.face, std::hypot(u, v)); };
    }
}

// Builds one piece from the bottom up: lit rim, face, pattern of the finish, mark and gloss. The
// order matters, because each layer covers part of the one before.
Picture man(const ManLook& k, std::uint32_t seed) {
    // No shadow drawn in: the match lays a soft one under every piece, where the light puts it.
    Painter p(kSize, kSize);
    shadeDisc(p, kC, kC, kR, [&](float u, float v) {
        float r = std::hypot(u, v);
        // The light comes from the upper left, along the unit vector (-0.6, -0.8). A rim point in
        // that direction gets 0.5 + 0.5 * 1 = 1 and the opposite one 0. The test of r avoids
        // dividing zero by zero at the centre.
        float lit = r > 0 ? 0.5f + 0.5f * (-0.6f * u - 0.8f * v) / r : 0.5f;
        return lerp(darker(k.rim, 0.25f), lighter(k.rim, 0.25f), lit);
    });
    // The face covers the disc out to about 50.7 of 59 pixels, leaving a visible rim about 8 wide.
    const float face = kR * 0.86f;
    shadeDisc(p, kC, kC, face, faceShader(k, seed));
    const Color groove = withAlpha(darker(k.rim, 0.35f), 0.75f);
    switch (k.finish) {
        case Finish::INLAY:
            p.ring(kC, kC, face * 0.74f, 4.0f, k.accent);
            p.ring(kC, kC, face * 0.44f, 2.5f, k.accent);
            break;
        case Finish::NEON:
            // Five faint rings, from 17 down to 5 pixels wide, pile up on the same radius, so the
            // glow is strongest along the middle and thins outwards. The bright tube is drawn on
            // top afterwards.
            for (int i = 5; i >= 1; --i) p.ring(kC, kC, face * 0.7f, 2.0f + float(i) * 3.0f, withAlpha(k.accent, 0.12f));
            p.ring(kC, kC, face * 0.7f, 3.0f, lighter(k.accent, 0.5f));
            break;
        case Finish::SPRINKLES:
            p.ring(kC, kC, face * 0.76f, 2.5f, groove);
            for (int i = 0; i < 16; ++i) {
                // The hash takes fixed arguments, so the scatter is the same on every man with
                // this finish and at every drawing. The square root spreads the sprinkles evenly
                // by area; without it they would crowd towards the centre. The angle t needs just
                // half a turn, as a line looks the same reversed.
                float a = hash(i, 1, 77) * 2 * kPi, d = std::sqrt(hash(i, 2, 77)) * face * 0.8f;
                float x = kC + d * std::cos(a), y = kC + d * std::sin(a), t = hash(i, 3, 77) * kPi;
                p.line(x - 4 * std::cos(t), y - 4 * std::sin(t), x + 4 * std::cos(t), y + 4 * std::sin(t), 3.0f,
                       hsv(hash(i, 4, 77), 0.7f, 1.0f));
            }
            break;
        case Finish::STARS:
            for (int i = 0; i < 22; ++i) {
                // The same even scatter as for the sprinkles, with its own fixed hash argument so
                // that the layout differs. The ring follows later and lies over the stars.
                float a = hash(i, 1, 91) * 2 * kPi, d = std::sqrt(hash(i, 2, 91)) * face * 0.9f;
                p.disc(kC + d * std::cos(a), kC + d * std::sin(a), 0.7f + 1.3f * hash(i, 3, 91), {1, 1, 0.9f, 0.9f});
            }
            p.ring(kC, kC, face * 0.72f, 2.0f, withAlpha(k.accent, 0.7f));
            break;
        default:
            p.ring(kC, kC, face * 0.74f, 3.0f, groove);
            p.ring(kC, kC, face * 0.46f, 2.0f, groove);
            break;
    }
    if (k.mark == Mark::STAR) {
        // A slightly larger, darker star one pixel lower goes first and shows as a soft edge
        // around the mark.
        polygon(p, starPoints(kC, kC + 1, face * 0.42f, face * 0.18f, 5), withAlpha(darker(k.markColour, 0.45f), 0.6f));
        polygon(p, starPoints(kC, kC, face * 0.38f, face * 0.16f, 5), k.markColour);
    } else if (k.mark == Mark::STARFISH) {
        std::vector<engine::Vec2> arms;
        for (int i = 0; i < 60; ++i) {
            float a = -kPi / 2 + float(i) * 2 * kPi / 60;
            // The radius swings between 0.22 of the face in the gaps and 0.52 at the tips, five
            // times round, with one tip straight up. Squaring the wave makes the arms slimmer:
            // halfway between tip and gap it adds 0.3 * 0.25 instead of 0.3 * 0.5.
            float r = face * (0.22f + 0.3f * std::pow(0.5f + 0.5f * std::cos(5 * (a + kPi / 2)), 2.0f));
            arms.push_back({kC + r * std::cos(a), kC + r * std::sin(a)});
        }
        polygon(p, arms, k.markColour);
        for (int i = 0; i < 5; ++i) {
            float a = -kPi / 2 + float(i) * 2 * kPi / 5;
            // Three light dots on the axis of each arm, all within its length of 0.52.
            for (float t : {0.14f, 0.26f, 0.38f}) p.disc(kC + face * t * std::cos(a), kC + face * t * std::sin(a), 1.8f, lighter(k.markColour, 0.6f));
        }
    }
    // Comes last so that the shine lies over the pattern and the mark as well.
    gloss(p, kC, kC, kR, 0.2f);
    return p.take();
}

// The rows of the table list the men in this order, by position.
struct PuckSetLook {
    ManLook black, white, queen;
};

// The index counts from 0 while the notes in the table count from 1, so look(1) is "2 Walnut and
// maple". It is not checked and must be below catalog::kPuckSets. The table is built on the first
// call and lasts for the whole run, so the returned reference stays valid.
const PuckSetLook& look(int set) {
    static const PuckSetLook sets[catalog::kPuckSets] = {
        // 1 Classic: drawn by classicMan, the table keeps its place
        {{rgb(58, 52, 50), rgb(20, 18, 18), Finish::PLAIN, {}},
         {rgb(252, 240, 212), rgb(196, 170, 128), Finish::PLAIN, {}},
         {rgb(226, 60, 64), rgb(140, 16, 24), Finish::PLAIN, {}, Mark::STAR, rgb(255, 226, 214)}},
        // 2 Walnut and maple
        {{rgb(112, 70, 42), rgb(54, 30, 16), Finish::WOOD, {}},
         {rgb(242, 212, 158), rgb(178, 134, 80), Finish::WOOD, {}},
         {rgb(196, 52, 42), rgb(110, 20, 16), Finish::WOOD, {}, Mark::STAR, rgb(255, 214, 120)}},
        // 3 Navy and sand
        {{rgb(44, 68, 132), rgb(16, 24, 64), Finish::INLAY, rgb(230, 220, 190)},
         {rgb(244, 224, 184), rgb(196, 164, 112), Finish::INLAY, rgb(44, 68, 132)},
         {rgb(252, 126, 100), rgb(190, 60, 50), Finish::PLAIN, {}, Mark::STAR, rgb(255, 246, 236)}},
        // 4 Jade
        {{rgb(30, 108, 74), rgb(10, 52, 34), Finish::MOTTLE, rgb(96, 176, 124)},
         {rgb(220, 244, 226), rgb(130, 190, 156), Finish::MOTTLE, rgb(170, 222, 190)},
         {rgb(255, 206, 70), rgb(180, 120, 14), Finish::METAL, {}, Mark::STAR, rgb(40, 120, 80)}},
        // 5 Marble
        {{rgb(72, 72, 80), rgb(24, 24, 28), Finish::MARBLE, rgb(214, 214, 224)},
         {rgb(248, 246, 242), rgb(176, 172, 166), Finish::MARBLE, rgb(140, 140, 150)},
         {rgb(236, 146, 160), rgb(166, 66, 88), Finish::MARBLE, rgb(255, 236, 240), Mark::STAR, rgb(255, 246, 248)}},
        // 6 Royal
        {{rgb(98, 44, 144), rgb(40, 14, 70), Finish::INLAY, rgb(240, 194, 80)},
         {rgb(252, 242, 222), rgb(196, 172, 130), Finish::INLAY, rgb(214, 160, 50)},
         {rgb(252, 202, 64), rgb(168, 108, 10), Finish::METAL, {}, Mark::STAR, rgb(110, 44, 150)}},
        // 7 Neon
        {{rgb(28, 28, 38), rgb(8, 8, 12), Finish::NEON, rgb(40, 230, 255)},
         {rgb(238, 238, 246), rgb(150, 150, 172), Finish::NEON, rgb(255, 60, 200)},
         {rgb(255, 64, 168), rgb(150, 10, 90), Finish::NEON, rgb(255, 240, 120), Mark::STAR, rgb(255, 255, 255)}},
        // 8 Ember and ice
        {{rgb(96, 24, 14), rgb(40, 6, 4), Finish::EMBER, rgb(255, 140, 40)},
         {rgb(224, 242, 255), rgb(120, 170, 222), Finish::ICE, rgb(170, 214, 250)},
         {rgb(255, 150, 36), rgb(190, 60, 10), Finish::EMBER, rgb(255, 230, 120), Mark::STAR, rgb(255, 246, 180)}},
        // 9 Bronze and silver
        {{rgb(140, 92, 50), rgb(66, 40, 18), Finish::METAL, {}},
         {rgb(222, 228, 238), rgb(130, 136, 152), Finish::METAL, {}},
         {rgb(255, 212, 84), rgb(170, 110, 10), Finish::METAL, {}, Mark::STAR, rgb(255, 250, 220)}},
        // 10 Ocean
        {{rgb(16, 88, 100), rgb(4, 40, 48), Finish::WAVES, rgb(40, 150, 160)},
         {rgb(210, 244, 234), rgb(120, 190, 180), Finish::WAVES, rgb(160, 222, 212)},
         {rgb(60, 150, 200), rgb(20, 70, 120), Finish::WAVES, rgb(100, 190, 230), Mark::STARFISH, rgb(255, 132, 52)}},
        // 11 Candy
        {{rgb(100, 58, 36), rgb(50, 26, 14), Finish::SPRINKLES, {}},
         {rgb(252, 238, 206), rgb(210, 180, 130), Finish::SPRINKLES, {}},
         {rgb(250, 100, 144), rgb(180, 30, 80), Finish::SPRINKLES, {}, Mark::STAR, rgb(255, 246, 250)}},
        // 12 Galaxy
        {{rgb(44, 28, 88), rgb(12, 6, 30), Finish::STARS, rgb(150, 120, 255)},
         {rgb(238, 228, 252), rgb(160, 140, 204), Finish::NEBULA, {}},
         {rgb(244, 86, 46), rgb(150, 20, 10), Finish::STARS, rgb(255, 200, 120), Mark::STAR, rgb(255, 236, 170)}},
    };
    return sets[set];
}

}  // namespace

// Registers a dark man, a light man and a queen for each set as drawing functions, under the names
// that the catalog gives them.
void registerPuckPictures(engine::Resources& r) {
    using catalog::Piece;
    // The first set is the classic one, the same men as the board's own pictures.
    r.addPicture(catalog::puckPicture(0, Piece::BLACK), [] { return classicMan(0); });
    r.addPicture(catalog::puckPicture(0, Piece::WHITE), [] { return classicMan(1); });
    r.addPicture(catalog::puckPicture(0, Piece::QUEEN), [] { return classicMan(2); });
    // Starts at 1 because set 0 is drawn by classicMan above.
    for (int i = 1; i < catalog::kPuckSets; ++i) {
        // Sets are 3 seeds apart and their men use seed, seed + 1 and seed + 2: set 1 has 103 to
        // 105 and set 2 starts at 106. So no two men share a seed, and the grain or veins differ
        // even within a set.
        const std::uint32_t seed = std::uint32_t(i) * 3u + 100u;
        r.addPicture(catalog::puckPicture(i, Piece::BLACK), [i, seed] { return man(look(i).black, seed); });
        r.addPicture(catalog::puckPicture(i, Piece::WHITE), [i, seed] { return man(look(i).white, seed + 1); });
        r.addPicture(catalog::puckPicture(i, Piece::QUEEN), [i, seed] { return man(look(i).queen, seed + 2); });
    }
}

}  // namespace assets
