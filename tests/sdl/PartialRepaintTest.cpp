// A window repaints only where its list changed: the picture must come out as a whole redraw
// would have drawn it, and an unchanged list repaints nothing.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/backends/sdl/SdlCanvas.h"
#include "tests/sdl/SdlTestSupport.h"

using namespace engine;
using sdltest::quad;

namespace {
constexpr int kW = 240, kH = 320;

// Like a quad, the box is centred on cx, cy. A width beyond kW is allowed and makes the text box
// reach past both sides.
DrawCmd label(const std::string& s, float cx, float cy, float w, TextAlign align = TextAlign::Center) {
    DrawCmd c;
    c.kind = DrawCmd::Kind::Text;
    c.text = s;
    c.cx = cx;
    c.cy = cy;
    c.w = w;
    c.h = 30;
    c.fontSize = 22;
    c.align = align;
    c.color = {1, 1, 0.8f, 1};
    return c;
}

// A software surface with its canvas, as a window's persistent picture.
struct Surface {
    // 32 bits a pixel of which 24 carry colour; differingPixels relies on this layout.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::unique_ptr<sdl::Canvas> canvas = std::make_unique<sdl::Canvas>(renderer);
    explicit Surface(bool software = true) { canvas->setSoftware(software); }
    ~Surface() {
        // Tear down in reverse order of creation: the canvas was given the renderer, and the
        // renderer draws into the surface, so each must go before what it uses.
        canvas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    std::vector<std::uint8_t> pixels() {
        // SDL may hold drawing commands back in a batch; without the flush the surface could still
        // show an older state.
        SDL_RenderFlush(renderer);
        const auto* p = static_cast<const std::uint8_t*>(surface->pixels);
        return std::vector<std::uint8_t>(p, p + std::size_t(surface->pitch) * kH);
    }
};

DrawList listOf(std::vector<DrawCmd> cmds) {
    DrawList l;
    l.width = kW;
    l.height = kH;
    // The same in each list, because a different clear colour makes drawChanges repaint
    // everything.
    l.clear = {0.1f, 0.1f, 0.15f, 1};
    l.cmds = std::move(cmds);
    return l;
}

int differingPixels(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    int n = 0;
    // Steps through whole pixels and compares three bytes of each, since the fourth carries no
    // colour and may differ. Both buffers must have the same size.
    for (std::size_t i = 0; i + 3 < a.size(); i += 4)
        if (std::memcmp(&a[i], &b[i], 3) != 0) ++n;
    return n;
}
}  // namespace

TEST(PartialRepaint, ChangedPartsComeOutAsAWholeRedrawWouldDrawThem) {
    sdltest::MapSource pictures;
    pictures.pictures["disc"] = sdltest::quadrantPicture();
    pictures.pictures["sharp"] = sdltest::quadrantPicture();
    DrawCmd box = quad(120, 215, 130, 36, {1, 1, 1, 1}, 0, "sharp");  // a nine-slice panel
    box.sliceUV = 0.25f;
    box.slicePx = 9;
    DrawCmd bar = quad(60, 20, 100, 16, {1, 1, 1, 1}, 0, "sharp");    // a half-filled bar
    bar.fill = FillMethod::Horizontal;
    bar.fillAmount = 0.5f;
    DrawCmd clock = quad(200, 60, 48, 48, {1, 0.8f, 0.2f, 1}, 0, "disc");  // a turn clock
    clock.fill = FillMethod::Radial360;
    clock.fillAmount = 0.8f;
    // Drawn from back to front. The changes below address entries by index, 0 for the background
    // up to 9 for the clock, so adding or moving one here means adjusting them.
    const std::vector<DrawCmd> base = {
        quad(120, 160, 240, 320, {0.2f, 0.4f, 0.3f, 1}),          // background
        quad(120, 160, 237.3f, 311.7f, {1, 1, 1, 0.6f}, 0, "sharp"),  // a big scaled picture behind
        box,
        bar,
        quad(60, 60, 80, 40, {0.9f, 0.2f, 0.2f, 1}),              // a button
        quad(180, 250, 50, 50, {1, 1, 1, 0.5f}, 30.0f, "disc"),   // a turned, see-through picture
        label("Tips: aim for the queen", 120, 300, 400),          // the ticker, wider than the screen
        label("Score 10", 120, 120, 200, TextAlign::Left),
        quad(30, 230, 41.5f, 41.5f, {1, 1, 1, 1}, 0, "sharp"),    // a scaled icon
        clock,
    };
    struct Change {
        std::string name;
        std::function<void(std::vector<DrawCmd>&)> apply;
    };
    // Moves by fractions of a pixel test the rounding of repainted areas. The popup goes in at
    // index 6 and the removed button leaves index 4, shifting all later entries, so comparing the
    // lists by position alone finds far more changed than really is. The clock that runs out draws
    // nothing, yet what lies behind its old place must come back.
    const std::vector<Change> changes = {
        {"the ticker moves", [](auto& c) { c[6].cx -= 1.7f; }},
        {"a picture turns and a button moves", [](auto& c) {
             c[5].rotationDeg += 12.0f;
             // From x 20 to 100 the button goes to 50 to 130; the part it left needs repainting as
             // much as the part it now covers.
             c[4].cx += 30.0f;
         }},
        {"a text changes", [](auto& c) { c[7].text = "Score 1000000"; }},
        {"a popup appears", [](auto& c) { c.insert(c.begin() + 6, quad(120, 160, 150, 120, {0.3f, 0.3f, 0.9f, 0.8f})); }},
        {"a button goes", [](auto& c) { c.erase(c.begin() + 4); }},
        {"things change far apart", [](auto& c) {
             c[4].color.g = 0.8f;
             c[6].cx += 5.0f;
             c[5].cy -= 20.0f;
         }},
        {"an icon pulses over the panel", [](auto& c) {
             // The icon now spans about x 48 to 92 and y 208 to 252, over the left end of the
             // nine-slice panel, so both have to be redrawn there in list order.
             c[8].w = c[8].h = 44.9f;
             c[8].cx += 40.0f;
         }},
        {"the bar fills", [](auto& c) { c[3].fillAmount = 0.63f; }},
        {"the turn clock runs down", [](auto& c) { c[9].fillAmount = 0.37f; }},
        {"the turn clock runs out", [](auto& c) { c[9].fillAmount = 0.0f; }},
    };
    for (const Change& ch : changes) {
        SCOPED_TRACE(ch.name);
        std::vector<DrawCmd> next = base;
        ch.apply(next);
        Surface partial, whole;
        // drawChanges builds on the pixels already there, so the surface must hold exactly the old
        // list first.
        partial.canvas->draw(listOf(base), &pictures);
        ASSERT_TRUE(partial.canvas->drawChanges(listOf(base), listOf(next), &pictures));
        // Below the full 76800 pixels, or a plain whole redraw would pass this test too.
        EXPECT_LT(partial.canvas->lastRepaintedArea(), std::size_t(kW) * kH);
        whole.canvas->draw(listOf(next), &pictures);
        // No tolerance: scaled and turned pictures must sample the same texels when clipped to a
        // small area as in a whole redraw, or seams would show.
        EXPECT_EQ(differingPixels(partial.pixels(), whole.pixels()), 0);
    }
}

TEST(PartialRepaint, AnUnchangedListRepaintsNothingAndAnotherColourEverything) {
    sdltest::MapSource pictures;
    Surface s;
    DrawList a = listOf({quad(60, 60, 80, 40, {0.9f, 0.2f, 0.2f, 1}), label("Play", 120, 200, 200)});
    s.canvas->draw(a, &pictures);
    // False means there was nothing to repaint, so the surface is left as it is.
    EXPECT_FALSE(s.canvas->drawChanges(a, a, &pictures));
    EXPECT_EQ(s.canvas->lastRepaintedArea(), 0u);
    DrawList b = a;
    // The clear colour shows wherever no command covers it, so no smaller area would do.
    b.clear = {0, 0, 0, 1};
    EXPECT_TRUE(s.canvas->drawChanges(a, b, &pictures));
    EXPECT_EQ(s.canvas->lastRepaintedArea(), std::size_t(kW) * kH);
}
