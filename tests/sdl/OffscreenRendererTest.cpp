/*
 * Renders small lists of draw commands into an offscreen surface and checks the pixels that come
 * back. A command goes into a DrawList, render draws the list while asking a MapSource for
 * pictures by name, and snapshot or saveScreenshot then gives the frame to look at. Tests on the
 * fixture share its size and black background, so a lit pixel means that something was drawn.
 * Others look at cache counts, at measureText or at the error text of a failed screenshot. The
 * font files are set for the process, not for a renderer, so the test that changes them has to
 * leave working ones behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <cstdio>
#include <string>

#include "platform/backends/sdl/SdlRenderer.h"
#include "tests/sdl/SdlTestSupport.h"

using namespace engine;
using Shot = sdltest::Image;  // engine has an Image of its own
using sdltest::MapSource;
using sdltest::near;
using sdltest::quad;

namespace {


// The box is centred on cx, cy, as with quad. Colour and rotation keep DrawCmd's defaults, so
// tests that look for lit pixels count on a default colour that shows on black.
DrawCmd text(const std::string& s, float cx, float cy, float w, float h, float size, TextAlign align) {
    DrawCmd c;
    c.kind = DrawCmd::Kind::Text;
    c.text = s;
    c.cx = cx;
    c.cy = cy;
    c.w = w;
    c.h = h;
    c.fontSize = size;
    c.align = align;
    return c;
}

// gtest builds a new fixture for each test, so pictures and lookup counts in source never carry
// over from one test to the next.
class Offscreen : public ::testing::Test {
protected:
    // The centre is (100, 50), which is where most commands below are placed.
    static constexpr int W = 200, H = 100;
    std::unique_ptr<Renderer> renderer = createOffscreenRenderer(W, H);
    MapSource source;

    // The list has the surface's own size, so one unit in a command is one pixel. Tests that need
    // another list size or another source build their DrawList themselves.
    Shot draw(const std::vector<DrawCmd>& cmds, Color clear = {0, 0, 0, 1}) {
        DrawList list;
        list.width = W;
        list.height = H;
        list.clear = clear;
        list.cmds = cmds;
        renderer->render(list, source);
        return sdltest::snapshot(*renderer);
    }

    // Bounding box of pixels that differ from black.
    struct Lit {
        // The minimums start above any pixel and the maximums below, so the first lit pixel sets
        // all four. If nothing is lit they stay that way and maxX - minX is a large negative
        // number, so check count before trusting the box.
        int count = 0, minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
    };
    static Lit lit(const Shot& img) {
        Lit l;
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                auto c = img.at(x, y);
                // Even the faintest antialiased edge counts as lit. This needs a black clear
                // colour; alpha is ignored because the background is opaque.
                if (c.r + c.g + c.b > 0) {
                    ++l.count;
                    l.minX = std::min(l.minX, x);
                    l.maxX = std::max(l.maxX, x);
                    l.minY = std::min(l.minY, y);
                    l.maxY = std::max(l.maxY, y);
                }
            }
        }
        return l;
    }
};

TEST_F(Offscreen, PlainRectangleCoversExactlyItsArea) {
    ASSERT_TRUE(renderer);
    // The rectangle spans x 30 to 70 and y 30 to 50, so its last pixels are column 69 and row 49.
    // The samples stay a pixel or two away from each edge, which leaves room for rounding.
    Shot img = draw({quad(50, 40, 40, 20, {1, 0, 0, 1})});
    ASSERT_EQ(img.width, W);
    // Inside, just within each edge.
    for (auto [x, y] : {std::pair{50, 40}, {31, 31}, {68, 31}, {31, 48}, {68, 48}})
        EXPECT_TRUE(near(img.at(x, y), 255, 0, 0)) << x << "," << y;
    // Outside, just beyond each edge.
    for (auto [x, y] : {std::pair{28, 40}, {72, 40}, {50, 28}, {50, 52}})
        EXPECT_TRUE(near(img.at(x, y), 0, 0, 0)) << x << "," << y;
}

TEST_F(Offscreen, RotationTurnsClockwiseAboutTheCentre) {
    // A long bar turned a quarter: it now stands upright.
    Shot upright = draw({[] {
        // Unrotated, the bar spans x 60 to 140 and y 45 to 55; upright it spans x 95 to 105 and y
        // 10 to 90. (70, 50) and (130, 50) were inside before the turn and must now be dark.
        DrawCmd c = quad(100, 50, 80, 10, {0, 1, 0, 1});
        c.rotationDeg = 90;
        return c;
    }()});
    EXPECT_TRUE(near(upright.at(100, 20), 0, 255, 0));
    EXPECT_TRUE(near(upright.at(100, 80), 0, 255, 0));
    EXPECT_TRUE(near(upright.at(70, 50), 0, 0, 0));
    EXPECT_TRUE(near(upright.at(130, 50), 0, 0, 0));

    // Only the left half of the bar shown (horizontal fill); turning clockwise brings it to the top.
    DrawCmd half = quad(100, 50, 80, 10, {0, 1, 0, 1});
    // A full bar looks the same turned either way, so half of it is needed to tell the direction.
    // The left half, x 60 to 100, lands on y 10 to 50; a counter-clockwise turn would light y 75
    // instead of y 25.
    half.fill = FillMethod::Horizontal;
    half.fillAmount = 0.5f;
    half.rotationDeg = 90;
    Shot turned = draw({half});
    EXPECT_TRUE(near(turned.at(100, 25), 0, 255, 0));
    EXPECT_TRUE(near(turned.at(100, 75), 0, 0, 0));

    // 45 degrees: the corner of a square moves onto the vertical axis.
    DrawCmd diamond = quad(100, 50, 40, 40, {0, 1, 0, 1});
    diamond.rotationDeg = 45;
    Shot d = draw({diamond});
    EXPECT_TRUE(near(d.at(100, 50 - 26), 0, 255, 0));  // beyond the unrotated edge (20), within the corner (28)
    // In a square turned by 45 degrees a point is inside while its two offsets add up to at most
    // 28.3, half the diagonal. Here 18 + 18 = 36.
    EXPECT_TRUE(near(d.at(100 - 18, 50 - 18), 0, 0, 0));  // where the corner used to be
}

// Which quadrants of an 80x80 square centred at (100,50) show something.
struct FillCase {
    // Ends up in the gtest test name through the generator at the instantiation, so it must be
    // unique and hold just letters, digits and underscores.
    const char* name;
    FillMethod fill;
    // The share to show, 0 to 1; one case goes beyond 1 to see that it acts as a full one.
    float amount;
    bool topLeft, topRight, bottomLeft, bottomRight;
};

// gtest finds this by argument-dependent lookup, so it must stay in FillCase's namespace. Without
// it a failure would print the struct's raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// Offscreen already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class FillTest : public Offscreen, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, ShowsTheRightQuadrants) {
    const FillCase& fc = GetParam();
    // The square spans x 60 to 140 and y 10 to 90, so each point in qs lies 20 pixels from both
    // centre lines, well inside its quadrant.
    DrawCmd c = quad(100, 50, 80, 80, {1, 1, 1, 1});
    c.fill = fc.fill;
    c.fillAmount = fc.amount;
    Shot plain = draw({c});

    // The same with a picture, whose own quadrants must land where they belong.
    source.pictures["quads"] = sdltest::quadrantPicture();
    // White leaves the picture's colours as they are. Checking them catches a fill that squeezes
    // the whole picture into the shown part instead of cutting it off.
    c.picture = "quads";
    Shot pic = draw({c});

    struct Q {
        int x, y;
        bool shown;
        int r, g, b;
    } qs[] = {{80, 30, fc.topLeft, 255, 0, 0},
              {120, 30, fc.topRight, 0, 255, 0},
              {80, 70, fc.bottomLeft, 0, 0, 255},
              {120, 70, fc.bottomRight, 255, 255, 255}};
    for (const Q& q : qs) {
        if (q.shown) {
            EXPECT_TRUE(near(plain.at(q.x, q.y), 255, 255, 255)) << q.x << "," << q.y;
            EXPECT_TRUE(near(pic.at(q.x, q.y), q.r, q.g, q.b)) << q.x << "," << q.y;
        } else {
            EXPECT_TRUE(near(plain.at(q.x, q.y), 0, 0, 0)) << q.x << "," << q.y;
            EXPECT_TRUE(near(pic.at(q.x, q.y), 0, 0, 0)) << q.x << "," << q.y;
        }
    }
}

// Horizontal fills from the left and vertical from the bottom. Radial starts at 12 o'clock and
// runs clockwise, so 0.25 shows the top right and 0.75 leaves just the top left dark. None ignores
// its 0.3 and shows everything.
INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(FillCase{"none", FillMethod::None, 0.3f, true, true, true, true},
                      FillCase{"horizontalHalf", FillMethod::Horizontal, 0.5f, true, false, true, false},
                      FillCase{"verticalHalf", FillMethod::Vertical, 0.5f, false, false, true, true},
                      FillCase{"radialQuarter", FillMethod::Radial360, 0.25f, false, true, false, false},
                      FillCase{"radialThreeQuarters", FillMethod::Radial360, 0.75f, false, true, true, true},
                      FillCase{"radialFull", FillMethod::Radial360, 1.0f, true, true, true, true},
                      FillCase{"empty", FillMethod::Radial360, 0.0f, false, false, false, false},
                      FillCase{"horizontalOver", FillMethod::Horizontal, 1.7f, true, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Samples close to the two boundary lines, where FillTest looks at the middle of quadrants. Seen
// from the centre the points lie at about 6, 354, 84 and 96 degrees clockwise from the top, and a
// quarter shows 0 to 90.
TEST_F(Offscreen, RadialQuarterStopsAtThreeOclock) {
    DrawCmd c = quad(100, 50, 80, 80, {1, 1, 1, 1});
    c.fill = FillMethod::Radial360;
    c.fillAmount = 0.25f;
    Shot img = draw({c});
    EXPECT_TRUE(near(img.at(104, 14), 255, 255, 255));  // just right of 12 o'clock
    EXPECT_TRUE(near(img.at(96, 14), 0, 0, 0));         // just left of it
    EXPECT_TRUE(near(img.at(136, 46), 255, 255, 255));  // just above 3 o'clock
    EXPECT_TRUE(near(img.at(136, 54), 0, 0, 0));        // just below it
}

TEST_F(Offscreen, AlphaBlendsAndColourTints) {
    source.pictures["quads"] = sdltest::quadrantPicture();
    auto translucent = std::make_shared<Picture>();
    translucent->width = translucent->height = 1;
    // Colour is not premultiplied: red stays 255 at alpha 128. Over the blue background that gives
    // 128 red and 127 blue, the same as the plain quad at alpha 0.5.
    translucent->rgba = {255, 0, 0, 128};
    source.pictures["glass"] = translucent;

    DrawCmd half = quad(30, 50, 40, 40, {1, 0, 0, 0.5f});
    DrawCmd tinted = quad(100, 50, 40, 40, {0, 1, 0, 1});
    // The tint multiplies each channel. White times green is green, while red times green is 0 in
    // every channel, so (90, 40) in the top left turns black yet still hides the blue behind it.
    tinted.picture = "quads";  // the white quadrant, bottom right, turns green
    DrawCmd glass = quad(170, 50, 40, 40, {1, 1, 1, 1});
    glass.picture = "glass";
    // Drawn last and on top of half, so the check at (30, 50) also proves that alpha 0 changes
    // nothing.
    DrawCmd invisible = quad(30, 50, 40, 40, {1, 1, 1, 0});
    Shot img = draw({half, tinted, glass, invisible}, {0, 0, 1, 1});

    EXPECT_TRUE(near(img.at(30, 50), 128, 0, 127, 4));
    EXPECT_TRUE(near(img.at(110, 60), 0, 255, 0));
    EXPECT_TRUE(near(img.at(90, 40), 0, 0, 0));  // red quadrant tinted green is black
    EXPECT_TRUE(near(img.at(170, 50), 128, 0, 127, 4));
    EXPECT_TRUE(near(img.at(5, 5), 0, 0, 255));
}

TEST_F(Offscreen, PicturesAreAskedForOnceAndUnknownOnesDrawNothing) {
    source.pictures["quads"] = sdltest::quadrantPicture();
    DrawCmd known = quad(50, 50, 40, 40, {1, 1, 1, 1});
    known.picture = "quads";
    DrawCmd unknown = quad(150, 50, 40, 40, {1, 1, 1, 1});
    unknown.picture = "Sprites/none";
    Shot img;
    // Several frames with the same source: the failed lookup has to be remembered as well as the
    // good one, or the missing name would be asked for again each frame.
    for (int frame = 0; frame < 3; ++frame) img = draw({known, unknown});
    EXPECT_EQ(source.lookups["quads"], 1);
    EXPECT_EQ(source.lookups["Sprites/none"], 1);
    EXPECT_TRUE(near(img.at(40, 40), 255, 0, 0));
    // The known picture ends at x 70, so the right part must stay exactly black. The tolerance of
    // 0 rules out even a faint placeholder.
    for (int y = 0; y < H; ++y)
        for (int x = 101; x < W; ++x) ASSERT_TRUE(near(img.at(x, y), 0, 0, 0, 0)) << x << "," << y;
    // The unknown name takes a cache entry too.
    EXPECT_EQ(renderCacheStats(*renderer).pictures, 2u);
}

TEST_F(Offscreen, AnotherSourceIsAskedAgain) {
    // A one-pixel picture stretched over the quad, so any sample inside shows its colour.
    auto solid = [](std::uint8_t r, std::uint8_t g) {
        auto p = std::make_shared<Picture>();
        p->width = p->height = 1;
        p->rgba = {r, g, 0, 255};
        return p;
    };
    source.pictures["Sprites/man"] = solid(255, 0);
    DrawCmd man = quad(50, 50, 40, 40, {1, 1, 1, 1});
    man.picture = "Sprites/man";
    EXPECT_TRUE(near(draw({man}).at(50, 50), 255, 0, 0));
    MapSource other;
    other.pictures["Sprites/man"] = solid(0, 255);
    DrawList list;
    list.width = W;
    list.height = H;
    list.cmds = {man};
    // The name is already cached in red from the fixture's source. Pictures must therefore be told
    // apart by source as well as by name, or this frame would come out red again.
    renderer->render(list, other);
    EXPECT_TRUE(near(sdltest::snapshot(*renderer).at(50, 50), 0, 255, 0));
}

TEST_F(Offscreen, BrokenCommandsAreSkipped) {
    auto broken = std::make_shared<Picture>();
    broken->width = 10;
    // At four bytes a pixel the stated size calls for 400 bytes, but rgba is empty; reading by
    // width and height would run past the end.
    broken->height = 10;  // no pixels behind it
    source.pictures["broken"] = broken;
    DrawCmd bad = quad(50, 50, 40, 40, {1, 1, 1, 1});
    bad.picture = "broken";
    DrawCmd nan = quad(std::nanf(""), 50, 40, 40, {1, 1, 1, 1});
    // Clamped to the surface this would paint a full-width band, but it is expected to be dropped
    // like the others. The negative width below likewise must not be drawn mirrored.
    DrawCmd huge = quad(50, 50, 1e30f, 40, {1, 1, 1, 1});
    DrawCmd negative = quad(50, 50, -40, 40, {1, 1, 1, 1});
    DrawCmd nanFill = quad(50, 50, 40, 40, {1, 1, 1, 1});
    nanFill.fill = FillMethod::Radial360;
    nanFill.fillAmount = std::nanf("");
    Shot img = draw({bad, nan, huge, negative, nanFill});
    // One count covers all five commands, so a failure doesn't say which one drew; draw them one
    // at a time to find out.
    EXPECT_EQ(lit(img).count, 0);
}

TEST_F(Offscreen, ListOfAnotherSizeIsScaledToTheSurface) {
    DrawList list;
    list.width = 100;
    list.height = 50;
    // The surface is twice the list's size both ways: 20 to 30 becomes 40 to 60, whose last pixel
    // is 59.
    list.cmds = {quad(25, 25, 10, 10, {1, 0, 0, 1})};
    renderer->render(list, source);
    Lit l = lit(sdltest::snapshot(*renderer));
    EXPECT_NEAR(l.minX, 40, 1);
    EXPECT_NEAR(l.maxX, 59, 1);
    EXPECT_NEAR(l.minY, 40, 1);
    EXPECT_NEAR(l.maxY, 59, 1);
}

TEST_F(Offscreen, TextDrawsInsideItsBoxInItsColour) {
    // The box spans x 10 to 190 and y 20 to 80, which are the limits checked below.
    DrawCmd t = text("Hello", 100, 50, 180, 60, 32, TextAlign::Center);
    t.color = {1, 0, 0, 1};
    Shot img = draw({t});
    Lit l = lit(img);
    EXPECT_GT(l.count, 200);
    EXPECT_GE(l.minX, 10);
    EXPECT_LE(l.maxX, 190);
    EXPECT_GE(l.minY, 20);
    EXPECT_LE(l.maxY, 80);
    EXPECT_NEAR((l.minX + l.maxX) / 2.0, 100, 3);  // centred across
    EXPECT_NEAR((l.minY + l.maxY) / 2.0, 50, 5);   // and, for capitals, roughly down
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            auto c = img.at(x, y);
            // Exact zero holds for antialiased edges too, since pure red fading into black never
            // gains green or blue.
            ASSERT_EQ(c.g + c.b, 0) << "text pixel not red at " << x << "," << y;
        }
}

TEST_F(Offscreen, TextAlignsAndBreaksLines) {
    Lit left = lit(draw({text("Hi", 100, 50, 180, 60, 24, TextAlign::Left)}));
    Lit right = lit(draw({text("Hi", 100, 50, 180, 60, 24, TextAlign::Right)}));
    // One and two lines get the same box, 90 high, so the text is the only difference between
    // them.
    Lit one = lit(draw({text("Hi", 100, 50, 180, 90, 24, TextAlign::Center)}));
    Lit two = lit(draw({text("Hi\nHi", 100, 50, 180, 90, 24, TextAlign::Center)}));
    EXPECT_NEAR(left.minX, 10, 4);
    EXPECT_NEAR(right.maxX, 190, 4);
    // Two lines measure one line step plus one capital's height. The step is larger than a
    // capital, hence more than double.
    EXPECT_GT(two.maxY - two.minY, 2 * (one.maxY - one.minY));
    EXPECT_NEAR((two.minY + two.maxY) / 2.0, 50, 5);  // the block, not its first line, is centred
    EXPECT_EQ(two.maxX - two.minX, one.maxX - one.minX);
}

TEST_F(Offscreen, RotatedTextTurnsWithItsBox) {
    DrawCmd t = text("Carrom", 100, 50, 180, 60, 20, TextAlign::Center);
    t.rotationDeg = 90;
    Lit l = lit(draw({t}));
    // Also guards the next check: with nothing lit both differences are -1048577, and -1048577 is
    // greater than twice itself, so a blank frame would pass it.
    EXPECT_GT(l.count, 50);
    EXPECT_GT(l.maxY - l.minY, 2 * (l.maxX - l.minX));  // now taller than wide
}

TEST_F(Offscreen, TextCacheStaysBoundedWhileAScoreCountsUp) {
    DrawList list;
    list.width = W;
    list.height = H;
    list.cmds = {text("", 100, 50, 180, 60, 20, TextAlign::Center)};
    // Each score is a new string, so 600 textures would pile up if old ones were not dropped; at
    // most 256 may remain.
    for (int score = 0; score < 600; ++score) {
        list.cmds[0].text = "Score " + std::to_string(score);
        renderer->render(list, source);
    }
    std::size_t kept = renderCacheStats(*renderer).textTextures;
    EXPECT_GT(kept, 0u);
    EXPECT_LE(kept, 256u);
    // The same text again is a hit, not a new texture.
    auto before = renderCacheStats(*renderer).textTextures;
    // Text, size and box match the last frame of the loop, the entry least likely to have been
    // dropped.
    draw({text("Score 599", 100, 50, 180, 60, 20, TextAlign::Center)});
    EXPECT_EQ(renderCacheStats(*renderer).textTextures, before);
}

TEST(TextMeasure, GrowsWithTextSizeAndLines) {
    Vec2 shortText = measureText("Hi", 24, false);
    Vec2 longText = measureText("Hi there", 24, false);
    Vec2 bold = measureText("Hi there", 24, true);
    Vec2 big = measureText("Hi there", 48, false);
    Vec2 twoLines = measureText("Hi there\nHi", 24, false);
    EXPECT_GT(shortText.x, 0);
    EXPECT_GT(shortText.y, 20);
    EXPECT_GT(longText.x, shortText.x);
    EXPECT_GT(bold.x, longText.x);
    // Doubling is not exact because glyph widths are rounded at each size.
    EXPECT_NEAR(big.x, 2 * longText.x, 4);
    // The width is that of the widest line, not of all lines together.
    EXPECT_EQ(twoLines.x, longText.x);
    EXPECT_GT(twoLines.y, 1.8f * longText.y);
    EXPECT_EQ(measureText("", 24, false), Vec2(0, 0));
}

TEST(TextFonts, MissingFontsSkipTextWithoutCrashing) {
    // Earlier tests have already used working fonts, so new paths must also replace faces that are
    // already open.
    setTextFontFiles("/nonexistent/Regular.ttf", "/nonexistent/Bold.ttf");
    EXPECT_EQ(measureText("Hi", 24, false), Vec2(0, 0));
    EXPECT_EQ(measureText("Hi", 24, true), Vec2(0, 0));
    auto renderer = createOffscreenRenderer(100, 50);
    MapSource source;
    DrawList list;
    list.width = 100;
    list.height = 50;
    DrawCmd t = text("Hi", 50, 25, 100, 50, 24, TextAlign::Center);
    // Drawn twice so that the second command meets whatever the first failure left behind.
    list.cmds = {t, t};
    renderer->render(list, source);
    Shot img = sdltest::snapshot(*renderer);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) ASSERT_TRUE(near(img.at(x, y), 0, 0, 0, 0));

    // A missing bold face falls back to the regular one.
    setTextFontFiles("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/nonexistent/Bold.ttf");
    EXPECT_EQ(measureText("Hi", 24, true), measureText("Hi", 24, false));
    // Needed beside the equality above, which would also hold if both sizes were zero.
    EXPECT_GT(measureText("Hi", 24, true).x, 0);
    // Bold must come out wider again, so the earlier failure to open a bold face must not stick.
    // This also leaves a working pair for the tests that run later.
    setTextFontFiles("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    EXPECT_GT(measureText("Hi", 24, true).x, measureText("Hi", 24, false).x);
}

TEST(OffscreenScreenshot, WritesAPngOfTheFrameSize) {
    auto renderer = createOffscreenRenderer(120, 80);
    MapSource source;
    std::string error;
    // Without a rendered frame there is nothing to save, so this must fail with a message rather
    // than write an empty picture.
    EXPECT_FALSE(renderer->saveScreenshot(sdltest::tempPng("early"), error));  // nothing drawn yet
    EXPECT_FALSE(error.empty());

    DrawList list;
    list.width = 120;
    list.height = 80;
    list.clear = {0, 0.5f, 0, 1};
    renderer->render(list, source);
    std::string path = sdltest::tempPng("ok");
    error.clear();
    ASSERT_TRUE(renderer->saveScreenshot(path, error)) << error;
    Shot img = sdltest::loadPng(path);
    // Removed before the checks, so a failing one doesn't leave the file behind.
    std::remove(path.c_str());
    EXPECT_EQ(img.width, 120);
    EXPECT_EQ(img.height, 80);
    // 0.5 of 255 is 127.5, so 127 and 128 both pass.
    EXPECT_TRUE(near(img.at(60, 40), 0, 128, 0, 1));
    EXPECT_EQ(img.at(0, 0).a, 255);
}

TEST(OffscreenScreenshot, UnwritablePathIsReported) {
    auto renderer = createOffscreenRenderer(10, 10);
    MapSource source;
    // With a frame rendered, the failures below can come from the path alone and not from a
    // missing picture.
    renderer->render(DrawList{}, source);
    std::string error;
    EXPECT_FALSE(renderer->saveScreenshot("/nonexistent-dir/shot.png", error));
    EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(renderer->saveScreenshot("", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
