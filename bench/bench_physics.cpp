// Physics benchmarks: casts on the board (fast and generic), the bot's whole search, one 60 fps
// frame of steps with every piece moving, and a soak of 10,000 shots to rest; the frame and the
// soak on each backend in the same run.
// Build with -DCMAKE_BUILD_TYPE=Release for figures (scripts/bench does).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cmath>
#include <random>
#include <vector>

#include "ai/BotSearch.h"
#include "tests/physics/PhysicsBoard.h"

using namespace engine;
using physics_test::PhysicsBoard;

namespace {

// One cast to replay. The direction is not normalised: it reaches from the origin to the man's
// centre.
struct Probe {
    Vec3 origin;
    Vec3 dir;
};

// The opening board as the game has it before player 1's shot: 19 men, both strikers resting
// on their baselines (triggers), 4 cushions, 4 pocket triggers: 29 colliders.
struct CastBoard {
    PhysicsBoard b{&createBulletWorld};
    BodyId striker2 = kNoBody;
    std::vector<Probe> probes;
    CastBoard() {
        b.addOpeningLayout();
        b.addStriker(0.0f, board::kPlayer1BaselineZ);
        b.world->setTrigger(b.striker, true);
        // Kept because adding the second striker can change b.striker; it is restored below, so
        // that b.striker still means player 1's.
        const BodyId s1 = b.striker;
        striker2 = b.addStriker(0.0f, board::kPlayer2BaselineZ);
        b.world->setTrigger(striker2, true);
        b.striker = s1;
        // The computer's probes: from 14 baseline samples toward every man.
        for (int i = 0; i < 14; ++i) {
            // The samples run from x = -1.35 to 1.25 in steps of 0.2. With 19 men that makes 14 *
            // 19 = 266 probes, built once here so that the timed loops only cast.
            const Vec3 o{-1.35f + 0.2f * float(i), board::kPieceY, board::kPlayer1BaselineZ};
            for (BodyId m : b.men) probes.push_back({o, b.world->position(m) - o});
        }
    }
};

void BM_SphereCastFast(benchmark::State& state) {
    CastBoard cb;
    const PhysicsWorld& w = *cb.b.world;
    std::size_t i = 0, hits = 0;
    // The loop walks the probes in turn and starts over at the end, so the time is an average over
    // near and far men. DoNotOptimize keeps the compiler from dropping a cast whose result goes
    // unused.
    for (auto _ : state) {
        const Probe& p = cb.probes[i];
        auto h = w.sphereCast(p.origin, board::kStrikerRadius, p.dir);
        hits += h.has_value();
        benchmark::DoNotOptimize(h);
        if (++i == cb.probes.size()) i = 0;
    }
    // Written by hand: 19 men, 2 strikers, 4 cushions and 4 pockets. It has to follow any change
    // to CastBoard.
    state.counters["colliders"] = 29;
    state.counters["hitRate"] = double(hits) / double(state.iterations());
}
BENCHMARK(BM_SphereCastFast);

// The same probes as the sphere casts but without a radius, so the difference in time is what
// sweeping a sphere costs.
void BM_RaycastFast(benchmark::State& state) {
    CastBoard cb;
    const PhysicsWorld& w = *cb.b.world;
    std::size_t i = 0;
    for (auto _ : state) {
        const Probe& p = cb.probes[i];
        benchmark::DoNotOptimize(w.raycast(p.origin, p.dir));
        if (++i == cb.probes.size()) i = 0;
    }
}
BENCHMARK(BM_RaycastFast);

// Uses the probes and radius of BM_SphereCastFast, so the two times can be set directly against
// each other.
void BM_SphereCastGeneric(benchmark::State& state) {
    CastBoard cb;
    const PhysicsWorld& w = *cb.b.world;
    std::size_t i = 0;
    for (auto _ : state) {
        const Probe& p = cb.probes[i];
        benchmark::DoNotOptimize(sphereCastGeneric(w, p.origin, board::kStrikerRadius, p.dir));
        if (++i == cb.probes.size()) i = 0;
    }
    state.counters["colliders"] = 29;
}
BENCHMARK(BM_SphereCastGeneric);

// The online bot's search: 30 sample strikers (static triggers on the baseline,
// switched on for the search) x 360 yaws, a sphere cast each, and a second cast from every man hit.
void BM_BotSearch(benchmark::State& state) {
    CastBoard cb;
    PhysicsWorld& w = *cb.b.world;
    std::vector<BodyId> samples;
    for (int i = 0; i < 30; ++i) {
        BodyDesc d;
        d.name = "AI_Striker";
        d.tag = "AI_List2";
        // The 30 samples stand 0.09 apart, from x = -1.35 to 1.26.
        d.position = {-1.35f + 0.09f * float(i), board::kPieceY, board::kPlayer2BaselineZ};
        d.shape.kind = ShapeKind::Capsule;
        d.shape.radius = board::kStrikerRadius;
        d.shape.height = board::kPieceCapsuleHeight;
        d.isTrigger = true;
        samples.push_back(w.addBody(d));
    }
    long long casts = 0, pocketShots = 0;
    for (auto _ : state) {
        for (BodyId s : samples) {
            const Vec3 p = w.position(s);
            for (int j = 0; j < 360; ++j) {
                const Vec3 f = headingToDirection(float(j));
                auto h = w.sphereCast(p, board::kStrikerRadius, p - f * 10.0f);
                ++casts;
                // A miss, or a first hit on anything but a man, ends this heading with one cast.
                if (!h || w.tag(h->body) != board::kCoinTag) continue;
                // The second cast sweeps the struck man from its own centre, with its own radius,
                // along the line from the sample to the contact point. It counts as a pocket shot
                // only if the first thing met is a pocket.
                auto h2 = w.sphereCast(w.position(h->body), board::kManRadius, h->point - p);
                ++casts;
                if (h2 && w.tag(h2->body) == board::kPocketTag) ++pocketShots;
            }
        }
    }
    // At least 30 * 360 = 10,800, plus one for every man hit.
    state.counters["castsPerSearch"] = double(casts) / double(state.iterations());
    // A rate counts casts per second; inverted, it gives seconds per cast.
    state.counters["timePerCast"] = benchmark::Counter(double(casts), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["pocketShots"] = double(pocketShots) / double(state.iterations());
    // The 29 of CastBoard plus the 30 samples.
    state.counters["colliders"] = 59;
}
BENCHMARK(BM_BotSearch)->Unit(benchmark::kMillisecond);

// The bot's search as the game runs it: the same 30 samples x 360 headings, with the directions
// whose swept striker cannot touch a man left uncast. The goal is well under 2 ms, inside a frame.
void BM_BotSearchPruned(benchmark::State& state) {
    CastBoard cb;
    PhysicsWorld& w = *cb.b.world;
    std::vector<Vec3> samples;
    for (int i = 0; i < 30; ++i) {
        BodyDesc d;
        d.name = "AI_Striker";
        d.tag = "AI_List2";
        d.position = {-1.35f + 0.09f * float(i), board::kPieceY, board::kPlayer2BaselineZ};
        d.shape.kind = ShapeKind::Capsule;
        d.shape.radius = board::kStrikerRadius;
        d.shape.height = board::kPieceCapsuleHeight;
        d.isTrigger = true;
        // The bodies are added to the world as in BM_BotSearch, so the casts meet the same
        // colliders, but the search itself takes only their positions.
        w.addBody(d);
        samples.push_back(d.position);
    }
    rules::MatchSetup setup;
    setup.mode = GAME_MODE::CPU;
    for (int i = 0; i < board::kOpeningMen; ++i) {
        // The first man is the queen, then the colours alternate: 1, 3 and 5 white, 2, 4 and 6
        // black.
        setup.types[size_t(i)] = i == 0 ? rules::QUEEN : i % 2 ? rules::WHITE : rules::BLACK;
        setup.present[size_t(i)] = true;
    }
    rules::MatchState match = rules::newMatch(setup);
    // The samples stand on player 2's baseline, so the search has to be for player 2.
    match.turn = TURN::PLAYER_2;
    ai::SearchBoard sb;
    // The search board only points at the world and the match, so both have to outlive it.
    sb.world = &w;
    sb.match = &match;
    sb.strikerRadius = board::kStrikerRadius;
    // A man's number is its index in b.men and also picks its type, so the layout's order and the
    // setup's order have to agree.
    for (size_t i = 0; i < cb.b.men.size(); ++i)
        sb.men.push_back({int(i), setup.types[i], w.position(cb.b.men[i]), board::kManRadius});
    // Turns a body that a cast hit back into a man's number; -1 stands for anything else, such as
    // a cushion or a pocket.
    sb.manOf = [&cb](BodyId body) {
        for (size_t i = 0; i < cb.b.men.size(); ++i)
            if (cb.b.men[i] == body) return int(i);
        return -1;
    };
    // Worked out once before the loop, so its cost is not in the measured time.
    const ai::ValidLists lists = ai::validLists(sb);
    const ai::SphereCast cast = [&w](Vec3 o, float r, Vec3 d) { return w.sphereCast(o, r, d); };
    ai::BotSearchStats stats;
    for (auto _ : state) {
        ai::Candidates c = ai::botSearch(sb, lists, samples, cast, true, &stats);
        benchmark::DoNotOptimize(c);
    }
    state.counters["castsPerSearch"] = double(stats.casts);
    state.counters["prunedDirections"] = double(stats.prunedDirections);
}
BENCHMARK(BM_BotSearchPruned)->Unit(benchmark::kMillisecond);

// One 60 fps frame (5 steps of 1/300 s) with all 21 pieces moving at the given speed in random
// directions (velocities re-drawn every frame so that nothing settles).
void BM_PhysicsFrameAllMoving(benchmark::State& state, physics_test::WorldMaker make) {
    const float speed = float(state.range(0));
    PhysicsBoard b(make);
    b.addOpeningLayout();
    b.addStriker(0.0f, board::kPlayer1BaselineZ);
    const BodyId s2 = b.addStriker(0.0f, board::kPlayer2BaselineZ);
    std::vector<BodyId> pieces = b.men;
    pieces.push_back(b.striker);
    pieces.push_back(s2);
    // A fixed seed gives each backend the same velocities.
    std::mt19937 rng(5u);
    std::uniform_real_distribution<float> ang(0.0f, 360.0f);
    // Directions are drawn ahead of time, so that neither the random generator nor the
    // trigonometry is timed with the physics.
    std::vector<Vec3> table(4096);
    for (Vec3& v : table) v = headingToDirection(ang(rng)) * speed;
    std::size_t k = 0;
    std::vector<ContactEvent> ev;
    long long events = 0;
    // The world counts substeps from its creation; the difference taken after the loop leaves the
    // earlier ones out.
    const long long substeps0 = b.world->stats().substeps;
    for (auto _ : state) {
        for (BodyId id : pieces) {
            b.world->setVelocity(id, table[k]);
            // The mask wraps 4096 back to 0. It works because the table's size is a power of two,
            // so the two numbers change together.
            k = (k + 1) & 4095;
        }
        for (int i = 0; i < board::kPhysicsStepsPerFrame; ++i) b.world->step(board::kPhysicsStep);
        // Events are drained every frame, as part of the timed work, so that they do not pile up
        // from one frame to the next.
        ev.clear();
        b.world->drainEvents(ev);
        events += long(ev.size());
    }
    const auto stats = b.world->stats();
    state.counters["bodiesMoving"] = double(pieces.size());
    state.counters["eventsPerFrame"] = double(events) / double(state.iterations());
    state.counters["substepsPerStep"] =
        double(stats.substeps - substeps0) / double(state.iterations() * board::kPhysicsStepsPerFrame);
}
BENCHMARK_CAPTURE(BM_PhysicsFrameAllMoving, plane, &createPlaneWorld)->Arg(3)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PhysicsFrameAllMoving, bullet, &createBulletWorld)->Arg(3)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PhysicsFrameAllMoving, box2d, &createBox2DWorld)->Arg(3)->Arg(10)->Arg(25)->Unit(benchmark::kMicrosecond);

// ---- Soak ------------------------------------------------------------------------------------

struct SoakTotals {
    long long shots = 0, steps = 0, escaped = 0, tunnelled = 0, notAtRest = 0, pocketed = 0, energyGains = 0;
    float maxOverlap = 0.0f;
    std::vector<float> restTimes;
};

float pieceRadius(const PhysicsBoard& b, BodyId id) {
    return id == b.striker ? board::kStrikerRadius : board::kManRadius;
}

// Plays one random shot on a fresh board and checks every step until all is still or 8 s have
// passed. The random draws are all made before the checked steps and never depend on the physics,
// so a given seed sets the same shots for each backend.
void soakShot(SoakTotals& t, std::mt19937& rng, bool opening, physics_test::WorldMaker make) {
    std::uniform_real_distribution<float> U(0.0f, 1.0f);
    PhysicsBoard b(make);
    const bool top = U(rng) < 0.5f;
    const float sx = board::kSliderMinX + (board::kSliderMaxX - board::kSliderMinX) * U(rng);
    const float sz = top ? board::kPlayer2BaselineZ : board::kPlayer1BaselineZ;
    if (opening) {
        b.addOpeningLayout();
    } else {
        std::vector<Vec3> placed;
        // Draws points in the square of ±2.85 and keeps one only if it clears the striker, the
        // pockets and the men already placed. The small margins keep pieces from starting in
        // contact, which would show up as overlap the physics did not cause.
        while (placed.size() < 19) {
            const float x = -2.85f + 5.7f * U(rng), z = -2.85f + 5.7f * U(rng);
            const Vec3 p{x, 0.0f, z};
            bool ok = distance(p, Vec3{sx, 0.0f, sz}) > board::kManRadius + board::kStrikerRadius + 0.01f;
            for (const auto& pk : board::kPockets)
                if (distance(p, Vec3{pk.centre.x, 0.0f, pk.centre.z}) < board::kPocketRadius + 0.01f) ok = false;
            for (const Vec3& q : placed)
                if (distance(p, q) < 2.0f * board::kManRadius + 0.005f) ok = false;
            if (ok) placed.push_back(p);
        }
        for (const Vec3& p : placed) b.addMan(p.x, p.z);
    }
    b.addStriker(sx, sz);
    PhysicsWorld& w = *b.world;
    // The game's shot: the resting striker (a trigger) turns solid and gets one step of force.
    w.setTrigger(b.striker, true);
    w.step(board::kPhysicsStep);
    w.setTrigger(b.striker, false);
    // Any heading, with a force from 3600 to 24000: a draw of 0.5 gives 13800.
    b.shoot(b.striker, 360.0f * U(rng), 3600.0f + (24000.0f - 3600.0f) * U(rng));

    std::vector<BodyId> pieces = b.men;
    pieces.push_back(b.striker);
    const std::size_t n = pieces.size();
    // What only this loop changes is kept here (which pieces are on the board, their masses), so
    // that a step's checks cost little beside the physics.
    std::vector<char> on(n, 1);
    std::vector<float> xs(n), zs(n), radius(n), mass(n);
    // The largest radius on the board, which bounds the search for near pairs below.
    float widest = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        radius[i] = pieceRadius(b, pieces[i]);
        mass[i] = w.mass(pieces[i]);
        widest = std::max(widest, radius[i]);
    }
    // The pieces on the board by x, sorted again each step from the last step's order.
    std::vector<std::size_t> byX(n);
    for (std::size_t i = 0; i < n; ++i) byX[i] = i;
    std::vector<ContactEvent> ev;
    float lastEnergy = 0.0f;
    // Eight seconds of game time, about 2400 steps of 1/300 s.
    const int maxSteps = int(8.0f / board::kPhysicsStep);
    float rest = -1.0f;
    for (int step = 0; step < maxSteps; ++step) {
        w.step(board::kPhysicsStep);
        ++t.steps;
        ev.clear();
        w.drainEvents(ev);
        for (const auto& e : ev) {
            if (e.kind != ContactKind::TriggerEnter) continue;
            for (BodyId pk : b.pockets) {
                // The pocket may be either body of the event, so the other one is the piece. The
                // enabled check then counts it once, even if several events name it.
                const BodyId other = e.a == pk ? e.b : (e.b == pk ? e.a : kNoBody);
                if (other != kNoBody && w.enabled(other)) {
                    w.setEnabled(other, false);
                    ++t.pocketed;
                    // Mirrors the change into the loop's own flags, so that the checks below leave
                    // the piece out from this step on.
                    for (std::size_t i = 0; i < n; ++i)
                        if (pieces[i] == other) on[i] = 0;
                }
            }
        }
        // Kinetic energy of movement only, half the mass times the speed squared; spin is not
        // included.
        float energy = 0.0f;
        bool still = true;
        for (std::size_t i = 0; i < n; ++i) {
            if (!on[i]) continue;
            const Vec3 p = w.position(pieces[i]);
            const float v2 = w.velocity(pieces[i]).sqrMagnitude();
            xs[i] = p.x;
            zs[i] = p.z;
            energy += 0.5f * mass[i] * v2;
            if (v2 >= board::kRestSpeedSqr) still = false;
            const float r = radius[i];
            if (std::fabs(p.x) > board::kHalfSize || std::fabs(p.z) > board::kHalfSize) ++t.escaped;
            // How far a piece's edge reaches past the cushion line. Inside the board this is
            // negative, and the starting value of 0 keeps it out of the maximum.
            t.maxOverlap = std::max({t.maxOverlap, std::fabs(p.x) - (board::kHalfSize - r), std::fabs(p.z) - (board::kHalfSize - r)});
        }
        // Pocketed pieces leave before the sort, because their xs and zs are no longer updated.
        byX.erase(std::remove_if(byX.begin(), byX.end(), [&](std::size_t i) { return !on[i]; }), byX.end());
        // An insertion sort, since pieces move little in one step and the last order is nearly
        // right: it then costs close to one pass.
        for (std::size_t k = 1; k < byX.size(); ++k)
            for (std::size_t m = k; m > 0 && xs[byX[m]] < xs[byX[m - 1]]; --m) std::swap(byX[m], byX[m - 1]);
        // Every pair nearer than its radii (a tunnelled one nearer than half of them), looked for
        // among the pieces near enough in x to be either.
        for (std::size_t k = 0; k < byX.size(); ++k) {
            const std::size_t i = byX[k];
            const float x = xs[i], z = zs[i], r = radius[i];
            // With the pieces sorted by x, the first one at least r + widest away ends the search,
            // as no later one can touch. Starting at k + 1 looks at each pair once.
            for (std::size_t m = k + 1; m < byX.size() && xs[byX[m]] - x < r + widest; ++m) {
                const std::size_t j = byX[m];
                const float sum = r + radius[j], dx = x - xs[j], dz = z - zs[j];
                const float d2 = dx * dx + dz * dz, s2 = sum * sum;
                if (d2 >= s2) continue;
                // Centres nearer than half the sum of the radii, compared squared. With a sum of
                // 0.4 and a distance of 0.15, 0.0225 is below 0.04 and counts.
                if (d2 < 0.25f * s2) ++t.tunnelled;
                t.maxOverlap = std::max(t.maxOverlap, sum - std::sqrt(d2));
            }
        }
        // Rounding is allowed for: after an energy of 2, only more than about 2.00002 counts as a
        // gain. The first step has no earlier energy to compare with.
        if (step > 0 && energy > lastEnergy * (1.0f + 1e-5f) + 1e-7f) ++t.energyGains;
        lastEnergy = energy;
        if (step > 0 && still) {
            // step counts from 0, so stopping at step 299 means 300 steps, or 1 s.
            rest = float(step + 1) * board::kPhysicsStep;
            break;
        }
    }
    ++t.shots;
    if (rest < 0.0f) ++t.notAtRest;
    else t.restTimes.push_back(rest);
}

void BM_SoakShots(benchmark::State& state, physics_test::WorldMaker make) {
    const int shots = int(state.range(0));
    SoakTotals t;
    std::mt19937 rng(20240607u);
    // Processor time, not the wall clock: on a shared machine the two differ by half.
    double seconds = 0.0;
    for (auto _ : state) {
        const std::clock_t t0 = std::clock();
        // Even shots start from the opening layout, odd ones from a random scatter.
        for (int i = 0; i < shots; ++i) soakShot(t, rng, i % 2 == 0, make);
        seconds += double(std::clock() - t0) / CLOCKS_PER_SEC;
    }
    // The median and the worst time below are read by position, so the times have to be in order.
    // For an even number the median is the upper of the middle two, and with no shot at rest both
    // are 0.
    std::sort(t.restTimes.begin(), t.restTimes.end());
    state.counters["shots"] = double(t.shots);
    state.counters["escapedOrTunnelled"] = double(t.escaped + t.tunnelled);
    state.counters["notAtRestIn8s"] = double(t.notAtRest);
    state.counters["energyGainSteps"] = double(t.energyGains);
    state.counters["restMedian_s"] = t.restTimes.empty() ? 0.0 : t.restTimes[t.restTimes.size() / 2];
    state.counters["restWorst_s"] = t.restTimes.empty() ? 0.0 : t.restTimes.back();
    state.counters["maxOverlap"] = t.maxOverlap;
    state.counters["pocketedPerShot"] = double(t.pocketed) / double(t.shots);
    state.counters["shotsPerSecond"] = double(t.shots) / seconds;
    state.counters["stepsPerSecond"] = double(t.steps) / seconds;
}
// All 10,000 shots are inside one iteration, so the library is told not to repeat it.
BENCHMARK_CAPTURE(BM_SoakShots, plane, &createPlaneWorld)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_SoakShots, bullet, &createBulletWorld)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_SoakShots, box2d, &createBox2DWorld)->Arg(10000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
