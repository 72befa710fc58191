// A busy 540x960 frame drawn offscreen: board, men, striker, HUD icons with fills, about twenty texts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>

#include "platform/backends/sdl/SdlRenderer.h"

using namespace engine;

namespace {

// Builds a fixed list of draw commands and synthetic pictures, then times an offscreen renderer
// drawing them, so neither asset files nor a window are involved. busyFrame composes the list
// once, with commands naming pictures that the renderer asks BenchSource for. The first benchmark
// repeats an unchanged list after a warm-up draw; the second changes one text before every draw,
// so the difference between them shows what a new text costs.
PicturePtr disc(int size, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto p = std::make_shared<Picture>();
    p->width = p->height = size;
    p->rgba.resize(std::size_t(size) * std::size_t(size) * 4);
    // For an even size the centre falls between pixels: 64 gives 31.5. Distances are divided by
    // it, so d is 0 in the middle, about 1 at the rim and 1.41 in the corners.
    const float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(float(x) - c, float(y) - c) / c;
            std::uint8_t* px = &p->rgba[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
            px[0] = r;
            px[1] = g;
            // Only blue is darkened, to 70 percent beyond 0.6 of the radius: 200 becomes 140. This
            // gives a visible rim without a second colour.
            px[2] = std::uint8_t(float(b) * (d < 0.6f ? 1.0f : 0.7f));
            // Corners outside the circle are fully transparent, so the pieces need blending.
            px[3] = d <= 1.0f ? 255 : 0;
        }
    }
    return p;
}

PicturePtr board(int size) {
    auto p = std::make_shared<Picture>();
    p->width = p->height = size;
    p->rgba.resize(std::size_t(size) * std::size_t(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint8_t* px = &p->rgba[(std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
            // The remainders keep the channels within a byte while varying them from pixel to
            // pixel: red stays in 200 to 239 and green in 160 to 189. Pixel (3, 2) gets 227 and
            // 175.
            px[0] = std::uint8_t(200 + (x * 7 + y * 3) % 40);
            px[1] = std::uint8_t(160 + (x * 5) % 30);
            px[2] = 110;
            px[3] = 255;
        }
    }
    return p;
}

// Makes all its pictures up front and hands out shared pointers to the same ones, so no picture is
// built while a frame is being timed.
class BenchSource : public PictureSource {
public:
    BenchSource() {
        pictures_["Board"] = board(512);
        pictures_["White"] = disc(64, 240, 230, 210);
        pictures_["Black"] = disc(64, 40, 30, 30);
        pictures_["Queen"] = disc(64, 200, 20, 40);
        pictures_["Striker"] = disc(96, 40, 90, 200);
        pictures_["Icon"] = disc(64, 250, 200, 40);
    }
    PicturePtr picture(const std::string& name) override {
        // find is used because operator[] would add an empty entry for an unknown name; such a
        // name gets nullptr.
        auto it = pictures_.find(name);
        return it == pictures_.end() ? nullptr : it->second;
    }

private:
    std::map<std::string, PicturePtr> pictures_;
};

// Positions are centres, not corners. Colour, rotation and fill keep their defaults, and busyFrame
// changes them through cmds.back() right after adding the command.
DrawCmd image(const std::string& name, float cx, float cy, float w, float h) {
    DrawCmd c;
    c.picture = name;
    c.cx = cx;
    c.cy = cy;
    c.w = w;
    c.h = h;
    return c;
}

DrawCmd label(const std::string& s, float cx, float cy, float size, bool bold) {
    DrawCmd c;
    c.kind = DrawCmd::Kind::Text;
    c.text = s;
    c.cx = cx;
    c.cy = cy;
    // Every text gets the same 240 x 60 box, whatever its length or font size.
    c.w = 240;
    c.h = 60;
    c.fontSize = size;
    c.bold = bold;
    return c;
}

DrawList busyFrame() {
    DrawList list;
    list.width = 540;
    list.height = 960;
    list.clear = {0.1f, 0.1f, 0.15f, 1};
    auto& cmds = list.cmds;
    cmds.push_back(image("", 270, 60, 540, 120));  // top bar
    cmds.back().color = {0.2f, 0.2f, 0.3f, 0.9f};
    cmds.push_back(image("Board", 270, 480, 520, 520));
    // The men lie on a spiral around the board's centre: the queen in the middle, then nine white
    // and nine black in turn. The radius grows from 38 for i = 1 to 174 for i = 18, well inside
    // the board's half width of 260.
    for (int i = 0; i < 19; ++i) {
        const char* kind = i == 0 ? "Queen" : (i % 2 ? "White" : "Black");
        float a = float(i) * 0.33f;
        float r = i == 0 ? 0.0f : 30.0f + 8.0f * float(i);
        cmds.push_back(image(kind, 270 + r * std::cos(a), 480 + r * std::sin(a), 34, 34));
        // A different angle for each man, up to 342 degrees, so that all but the first are drawn
        // rotated.
        cmds.back().rotationDeg = float(i) * 19.0f;
    }
    cmds.push_back(image("Striker", 270, 690, 46, 46));
    for (int i = 0; i < 4; ++i) {  // pockets
        // The remainder picks the column and the quotient the row, giving the four corners (40,
        // 250), (500, 250), (40, 710) and (500, 710).
        cmds.push_back(image("", i % 2 ? 500.0f : 40.0f, i / 2 ? 710.0f : 250.0f, 40, 40));
        cmds.back().color = {0, 0, 0, 1};
    }
    for (int i = 0; i < 24; ++i) {  // HUD icons, a few with timers
        // Two rows of twelve, with x running from 30 to 514.
        cmds.push_back(image("Icon", 30.0f + float(i % 12) * 44.0f, i < 12 ? 150.0f : 820.0f, 36, 36));
        // Six of the 24 icons (0, 4, ... 20) take the radial fill path.
        if (i % 4 == 0) {
            cmds.back().fill = FillMethod::Radial360;
            cmds.back().fillAmount = 0.65f;
        }
    }
    for (int i = 0; i < 10; ++i) {  // power bar segments and buttons
        cmds.push_back(image("", 60.0f + float(i) * 46.0f, 900, 40, 16));
        cmds.back().color = {0.3f + 0.07f * float(i), 0.8f, 0.2f, 0.8f};
        // Only the last segment is partly filled, which brings the horizontal fill into the frame.
        if (i == 9) {
            cmds.back().fill = FillMethod::Horizontal;
            cmds.back().fillAmount = 0.4f;
        }
    }
    const char* texts[] = {"Player", "Computer", "Score", "Your turn", "Level 12", "Coins", "Settings",
                           "Pause", "Men left: 9", "Best 1200", "Queen covered!", "Foul", "Timer",
                           "Shop", "Daily reward", "Play\nAgain", "Menu", "Sound", "Music", "Tivolan"};
    // Two columns at x = 135 and 405, ten rows from y = 40 to 850. The count must match the number
    // of entries in texts.
    for (int i = 0; i < 20; ++i) {
        // The two remainders are independent, so large and small sizes occur both bold and
        // regular.
        cmds.push_back(label(texts[i], 135.0f + float(i % 2) * 270.0f, 40.0f + float(i / 2) * 90.0f,
                             i % 3 == 0 ? 32.0f : 22.0f, i % 4 == 0));
    }
    return list;
}

void BM_RenderBusyFrameOffscreen(benchmark::State& state) {
    auto renderer = createOffscreenRenderer(540, 960);
    BenchSource source;
    DrawList list = busyFrame();
    renderer->render(list, source);  // fills the caches; the steady state is what a frame costs
    for (auto _ : state) renderer->render(list, source);
    // Comes to 80: bar, board, 19 men, striker, 4 pockets, 24 icons, 10 segments and 20 texts.
    state.counters["cmds"] = double(list.cmds.size());
}
BENCHMARK(BM_RenderBusyFrameOffscreen)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same frame with a score counting up: one new text texture every frame.
void BM_RenderBusyFrameWithCountingScore(benchmark::State& state) {
    auto renderer = createOffscreenRenderer(540, 960);
    BenchSource source;
    DrawList list = busyFrame();
    // Added last, so that cmds.back() in the loop is the score and nothing else.
    list.cmds.push_back(label("0", 270, 60, 40, true));
    int score = 0;
    for (auto _ : state) {
        // The number never repeats, so a text drawn for an earlier frame cannot be used again.
        list.cmds.back().text = std::to_string(++score);
        renderer->render(list, source);
    }
}
BENCHMARK(BM_RenderBusyFrameWithCountingScore)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
