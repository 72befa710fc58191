// Making each music loop from nothing, as the first start does on its worker thread (a later
// start loads them from the asset cache).
#include <benchmark/benchmark.h>

#include <string>

#include "assets/SoundAssets.h"
#include "platform/Resources.h"

namespace {

void BM_MakeMusicLoop(benchmark::State& state, const std::string& name) {
    for (auto _ : state) {
        engine::Resources r;
        registerSoundAssets(r);
        engine::ClipPtr clip = r.loadClip("Sounds/" + name);
        benchmark::DoNotOptimize(clip);
        state.counters["seconds_of_music"] = clip ? clip->length() : 0.0;
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_MakeMusicLoop, menu, std::string("music_background"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MakeMusicLoop, match, std::string("music_drum"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MakeMusicLoop, endgame, std::string("music_endgame"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MakeMusicLoop, results, std::string("music_results"))->Unit(benchmark::kMillisecond);
