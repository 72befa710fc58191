// The computer's planning: one shot played off screen, and the whole search of each level.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "ai/ChampionSearch.h"
#include "ai/ShotSimulator.h"
#include "app/Backends.h"
#include "platform/Cpu.h"
#include "scenes/BoardDescription.h"
#include "scenes/BoardGeometry.h"

using namespace engine;

namespace {

ai::BoardState openingBoard() {
    ai::BoardState b;
    static const int types[19] = {2, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0};
    for (int i = 0; i < 19; ++i) {
        b.men[size_t(i)].body = ai::ManBody::Solid;
        b.men[size_t(i)].type = types[i];
        b.men[size_t(i)].pos = board::kOpeningLayout[i];
    }
    return b;
}

}  // namespace

// One shot off screen, from building its world to rest: the break, straight at the rosette.
static void BM_OffScreenBreak(benchmark::State& state) {
    ai::ShotSimulator sim(scenes::describeBoard(app::makePhysicsWorld));
    ai::BoardState b = openingBoard();
    ai::PlannedShot s{1, 0.1f, 180.0f, float(state.range(0))};
    long steps = 0;
    for (auto _ : state) {
        ai::ShotResult r = sim.play(b, s);
        steps += r.steps;
        benchmark::DoNotOptimize(r);
    }
    state.counters["steps/shot"] = double(steps) / double(state.iterations());
}
BENCHMARK(BM_OffScreenBreak)->Arg(6000)->Arg(18000)->Unit(benchmark::kMillisecond);

namespace {

rules::MatchState matchOf(const ai::BoardState& b, bool freestyle, TURN turn) {
    rules::MatchSetup setup;
    setup.mode = GAME_MODE::CPU;
    setup.freestyle = freestyle;
    for (int i = 0; i < 19; ++i) {
        setup.types[size_t(i)] = b.men[size_t(i)].type;
        setup.present[size_t(i)] = b.men[size_t(i)].body != ai::ManBody::Gone;
    }
    rules::MatchState m = rules::newMatch(setup);
    m.turn = turn;
    return m;
}

// A late board: five men left, spread out.
ai::BoardState lateBoard() {
    ai::BoardState b = openingBoard();
    for (auto& m : b.men) m.body = ai::ManBody::Gone;
    const Vec3 spots[5] = {{-1.2f, 0.25f, 0.9f}, {0.8f, 0.25f, 1.4f}, {1.9f, 0.25f, -0.4f}, {-0.3f, 0.25f, -1.1f}, {0.1f, 0.25f, 0.3f}};
    const int men[5] = {2, 1, 4, 7, 0};
    for (int i = 0; i < 5; ++i) {
        auto& m = b.men[size_t(men[i])];
        m.body = ai::ManBody::Solid;
        m.pos = spots[i];
    }
    for (auto& m : b.men) m.home = m.pos;
    return b;
}

// The search as the game runs it on this process's cores (taskset -c 0,1 for a 2-core machine).
void championSearch(benchmark::State& state, const ai::BoardState& b) {
    ai::ChampionInput in;
    in.model = scenes::describeBoard(app::makePhysicsWorld);
    in.board = b;
    in.match = matchOf(b, true, TURN::PLAYER_2);
    const int cores = engine::usableCores();
    ai::ChampionSettings s = ai::championSettingsFor(cores);
    double simulated = 0, seconds = 0, cut = 0;
    for (auto _ : state) {
        ai::Plan p = ai::ChampionSearch::run(in, s);
        simulated += p.simulated;
        seconds += p.seconds;
        cut += p.cut;
        state.counters["listed"] = p.candidates;
        state.counters["pockets"] = double(p.dropped.size());
    }
    state.counters["cores"] = cores;
    state.counters["workers"] = s.workers;
    state.counters["simulated"] = simulated / double(state.iterations());
    state.counters["shots/s/core"] = simulated / seconds / s.workers;
    state.counters["cut"] = cut / double(state.iterations());
}

}  // namespace

// Champion's whole search, from the board to the answer: the time is the time to answer.
static void BM_ChampionOpening(benchmark::State& state) { championSearch(state, openingBoard()); }
BENCHMARK(BM_ChampionOpening)->Unit(benchmark::kMillisecond)->UseRealTime();
static void BM_ChampionLateGame(benchmark::State& state) { championSearch(state, lateBoard()); }
BENCHMARK(BM_ChampionLateGame)->Unit(benchmark::kMillisecond)->UseRealTime();
