// The computer's planning: one shot played off screen, and the whole search of each level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ai/ChampionSearch.h"
#include "ai/ShotSimulator.h"
#include "app/Backends.h"
#include "platform/Cpu.h"
#include "board/BoardDescription.h"
#include "board/BoardGeometry.h"

using namespace engine;

namespace {

// Only the body, type and position of each man are set. The types split into one man of type 2
// (man 0), nine of type 1 and nine of type 0, and index i pairs a type with the same slot of
// kOpeningLayout, so the two tables must keep the same order.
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

namespace {

// Takes types and presence from the board so that the match and the board agree on which men are
// left. The turn is written after newMatch, replacing whatever turn the new match starts with.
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
    // Starting from the opening board keeps the types, so men 2, 1, 4, 7 and 0 leave three of type
    // 0, one of type 1 and the one of type 2.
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
    in.model = board::describeBoard(app::makePhysicsWorld);
    in.board = b;
    in.match = matchOf(b, true, TURN::PLAYER_2);
    const int cores = engine::usableCores();
    ai::ChampionSettings s = ai::championSettingsFor(cores);
    double simulated = 0, seconds = 0, cut = 0;
    // The sums are divided by the iteration count further down, while "listed" and "pockets" are
    // overwritten on each pass and so show the last search.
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
    // Uses the time the plans report, not the benchmark's clock, and divides by workers: 6,000
    // shots in 2 seconds on 3 workers give 1,000.
    state.counters["shots/s/core"] = simulated / seconds / s.workers;
    state.counters["cut"] = cut / double(state.iterations());
}

}  // namespace

// Champion's whole search, from the board to the answer: the time is the time to answer.
static void BM_ChampionOpening(benchmark::State& state) { championSearch(state, openingBoard()); }
// Wall time is measured because work done on other threads would not show in the main thread's CPU
// time.
BENCHMARK(BM_ChampionOpening)->Unit(benchmark::kMillisecond)->UseRealTime();
static void BM_ChampionLateGame(benchmark::State& state) { championSearch(state, lateBoard()); }
BENCHMARK(BM_ChampionLateGame)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// A board of nineteen men scattered where layouts put them, none touching another or a baseline.
ai::BoardState scatteredBoard(std::mt19937& rng) {
    // The generator comes in by reference, so successive calls carry on its sequence and give
    // different boards.
    std::uniform_real_distribution<float> x(board::kLayoutMinX, board::kLayoutMaxX), z(board::kLayoutMinZ, board::kLayoutMaxZ);
    ai::BoardState b = openingBoard();
    std::vector<Vec3> placed;
    for (auto& m : b.men) {
        // Draws again until a spot fits. There is no limit on the tries, so the layout area must
        // have room for all nineteen men at this spacing.
        for (;;) {
            const Vec3 p{x(rng), board::kPieceY, z(rng)};
            // The inner abs folds both baselines into one test: with a baseline at 3, z = -2.8 is
            // 0.2 away and is refused.
            bool clear = std::abs(std::abs(p.z) - board::kBaselineZ) > 0.35f;
            for (const Vec3& q : placed)
                if (distance(p, q) < 2 * board::kManRadius + 0.02f) clear = false;
            if (clear) {
                placed.push_back(p);
                m.pos = m.home = p;
                break;
            }
        }
    }
    return b;
}

}  // namespace

// The same shots on the same layouts on two backends, side by side: how often they pocket the
// same men (and the striker or not), meet the same man first, how far apart the men end, and the
// rest times. Half the shots break the rosette, half play a scattered board.
static void BM_SameShots(benchmark::State& state, const char* first, const char* second) {
    const int shots = int(state.range(0));
    for (auto _ : state) {
        ai::ShotSimulator one(board::describeBoard(app::physicsFactory(first)));
        ai::ShotSimulator two(board::describeBoard(app::physicsFactory(second)));
        // The fixed seed, renewed on each pass, repeats the same boards and shots. Adding,
        // removing or reordering a draw changes all the shots after it.
        std::mt19937 rng(4242u);
        std::uniform_real_distribution<float> U(0.0f, 1.0f);
        int samePots = 0, sameFirst = 0, sameFoul = 0, pots[2] = {0, 0}, fouls[2] = {0, 0};
        std::vector<float> apart, rest[2];
        for (int i = 0; i < shots; ++i) {
            const ai::BoardState b = i % 2 == 0 ? openingBoard() : scatteredBoard(rng);
            ai::PlannedShot s;
            s.shooter = 0;
            s.x = board::kSliderMinX + (board::kSliderMaxX - board::kSliderMinX) * U(rng);
            const Vec3 from{s.x, 0, board::kPlayer1BaselineZ};
            const Vec3 at = b.men[std::size_t(rng() % 19)].pos;
            // Aims from the striker's spot at a randomly picked man, then turns by up to 3 degrees
            // either way: a draw of 0 gives -3, 0.5 gives none.
            s.headingDeg = directionToHeading({at.x - from.x, 0, at.z - from.z}) + (U(rng) - 0.5f) * 6.0f;
            s.thrust = 3600.0f + 14400.0f * U(rng);
            ai::SimOptions full;
            // End positions and rest times are compared below, so both simulators are asked to
            // play to a full stop.
            full.toFullStop = true;
            const ai::ShotResult r[2] = {one.play(b, s, full), two.play(b, s, full)};
            std::vector<int> d0 = r[0].dropped, d1 = r[1].dropped;
            // Sorted so that the order of pocketing does not matter: 7 then 3 equals 3 then 7.
            std::sort(d0.begin(), d0.end());
            std::sort(d1.begin(), d1.end());
            samePots += d0 == d1;
            sameFoul += r[0].strikerPocketed == r[1].strikerPocketed;
            sameFirst += r[0].firstTouched == r[1].firstTouched;
            for (int k = 0; k < 2; ++k) {
                pots[k] += int(r[k].dropped.size());
                fouls[k] += r[k].strikerPocketed;
                rest[k].push_back(r[k].seconds);
            }
            // The largest gap among men still on both boards. A man pocketed on one backend only
            // is left out here and shows up in samePocketed instead; with no man in common the gap
            // is 0.
            float worst = 0;
            for (int m = 0; m < 19; ++m)
                if (r[0].onBoard[std::size_t(m)] && r[1].onBoard[std::size_t(m)])
                    worst = std::max(worst, distance(r[0].pos[std::size_t(m)], r[1].pos[std::size_t(m)]));
            apart.push_back(worst);
        }
        // Takes a copy, so the caller's order is kept. For an even count it returns the upper
        // middle value, element 1000 of 2,000, and it needs at least one shot.
        auto median = [](std::vector<float> v) {
            std::sort(v.begin(), v.end());
            return double(v[v.size() / 2]);
        };
        state.counters["samePocketed"] = double(samePots) / shots;
        state.counters["sameStrikerFoul"] = double(sameFoul) / shots;
        state.counters["sameFirstTouched"] = double(sameFirst) / shots;
        state.counters["menApartMedian"] = median(apart);
        const std::string a = first, b = second;
        state.counters["pocketed_" + a] = double(pots[0]) / shots;
        state.counters["pocketed_" + b] = double(pots[1]) / shots;
        state.counters["fouls_" + a] = double(fouls[0]) / shots;
        state.counters["fouls_" + b] = double(fouls[1]) / shots;
        state.counters["restMedian_" + a] = median(rest[0]);
        state.counters["restMedian_" + b] = median(rest[1]);
    }
}
// One iteration is enough, as it already plays 2,000 shots on each backend and the counters
// describe that single pass.
BENCHMARK_CAPTURE(BM_SameShots, plane_bullet, "plane", "bullet")->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_SameShots, box2d_bullet, "box2d", "bullet")->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);

// One shot off screen on each backend, the simulator's world reset between shots.
static void BM_OffScreenBreakOn(benchmark::State& state, const char* backend) {
    ai::ShotSimulator sim(board::describeBoard(app::physicsFactory(backend)));
    ai::BoardState b = openingBoard();
    // The braces fill the fields in the order they are declared, so reordering PlannedShot would
    // change this shot. The benchmark argument is the thrust.
    ai::PlannedShot s{1, 0.1f, 180.0f, float(state.range(0))};
    long steps = 0;
    for (auto _ : state) {
        // The same board and shot are passed each time, with the default options rather than the
        // full stop asked for in BM_SameShots.
        ai::ShotResult r = sim.play(b, s);
        steps += r.steps;
        benchmark::DoNotOptimize(r);
    }
    state.counters["steps/shot"] = double(steps) / double(state.iterations());
}
// The upper thrust, 18000, is also the top of the range BM_SameShots draws from.
BENCHMARK_CAPTURE(BM_OffScreenBreakOn, plane, "plane")->Arg(6000)->Arg(18000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OffScreenBreakOn, bullet, "bullet")->Arg(6000)->Arg(18000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OffScreenBreakOn, box2d, "box2d")->Arg(6000)->Arg(18000)->Unit(benchmark::kMillisecond);
