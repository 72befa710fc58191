// The engine's own cost per frame: objects, their components and pending delayed calls.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/Tween.h"

using namespace engine;

namespace {
struct Spinner : Component {
    float speed = 1;
    void update() override { transform()->rotateY(speed * Time::deltaTime); }
};
// A string, not a literal: GCC 12 warns falsely about a literal assigned inline.
const std::string kPicture = "x";
}  // namespace

// One frame with 1,000 objects (each with a sprite and a behaviour) and 200 pending named calls.
static void BM_EngineFrame1000Objects200Calls(benchmark::State& state) {
    Engine e;
    Spinner* anchor = nullptr;
    e.registerScene("S", [&](Scene& s) {
        for (int i = 0; i < 1000; ++i) {
            GameObject* g = s.createObject(std::string("o").append(std::to_string(i)));
            g->setTag(i % 3 ? "Coin" : "Other");
            g->transform()->setPosition({float(i % 40), 0, float(i / 40)});
            g->addComponent<SpriteRenderer>()->picture = kPicture;
            Spinner* sp = g->addComponent<Spinner>();
            if (!anchor) anchor = sp;
        }
    });
    e.loadScene("S");
    for (int i = 0; i < 200; ++i) anchor->invoke(std::string("call").append(std::to_string(i)), 1e6f + i, [] {});
    for (auto _ : state) e.tick(1.0f / 60.0f);
    state.counters["pending_calls"] = double(e.pendingInvokes());
}
BENCHMARK(BM_EngineFrame1000Objects200Calls)->Unit(benchmark::kMillisecond);

// Building the draw list of the same scene (what a rendered frame adds before the backend).
static void BM_DrawList1000Sprites(benchmark::State& state) {
    Engine e;
    e.registerScene("S", [&](Scene& s) {
        GameObject* cam = s.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->transform()->setPosition({20, 10, 12});
        cam->addComponent<Camera>()->orthographicSize = 30;
        for (int i = 0; i < 1000; ++i) {
            GameObject* g = s.createObject(std::string("o").append(std::to_string(i)));
            g->transform()->setPosition({float(i % 40), 0, float(i / 40)});
            g->addComponent<SpriteRenderer>()->picture = kPicture;
        }
    });
    e.loadScene("S");
    for (auto _ : state) benchmark::DoNotOptimize(e.buildDrawList());
}
BENCHMARK(BM_DrawList1000Sprites)->Unit(benchmark::kMillisecond);
