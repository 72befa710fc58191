// The game's hot paths on the real game scene: a frame while every body moves, the computer's
// search, and a whole match that plays itself.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Backends.h"
#include "assets/Assets.h"
#include "match/CoinController.h"
#include "match/GameManager.h"
#include "match/PlayerManager.h"
#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "progress/LocalStorage.h"
#include "scenes/GameSceneOptions.h"
#include "scenes/SceneHelpers.h"
#include "scenes/Scenes.h"
#include "striker/ComputerStriker.h"
#include "striker/StrikerController.h"

using namespace engine;

namespace {
// Game time that each tick advances, whatever the wall clock says. Match::run and the frame limit
// of the self-playing match count 60 of these to a second, so they change together.
constexpr float kFrame = 1.0f / 60.0f;

ComputerStriker* computerOf(StrikerController* s) { return s->getComponent<ComputerStriker>(); }

// Owns one running game scene and sets up the process-wide state it starts from. Only one Match
// may live at a time: a second would reset the shared preferences, options and seed under the
// first.
struct Match {
    MemoryPreferenceStore prefs;
    std::unique_ptr<Engine> e;
    GameManager* gm = nullptr;

    explicit Match(GAME_MODE mode, std::optional<std::vector<scenes::LayoutEntry>> layout = std::nullopt,
                   bool autoplay = false) {
        // All shared state is set before loadScene, so that the scene starts from this match's
        // mode and options. Assigning {} first drops whatever was left there, an onMatchEnd
        // callback included.
        Prefs::install(&prefs);
        LocalStorage::resetForTests();
        LocalStorage::getInstance().game_Mode = mode;
        scenes::gameSceneOptions() = {};
        scenes::gameSceneOptions().layout = std::move(layout);
        scenes::gameSceneOptions().autoplay = autoplay;
        Random::seed(7);
        // The library may call a benchmark function several times, and the self-playing one builds
        // a Match per iteration, so the assets are registered just once per process.
        static bool assetsReady = false;
        if (!assetsReady) {
            assets::registerAll(Resources::instance());
            Resources::instance().setClipSamplesNeeded(false);
            assetsReady = true;
        }
        e = std::make_unique<Engine>();
        e->setPhysicsFactory(app::makePhysicsWorld);
        scenes::configureEngine(*e);
        scenes::registerAll(*e);
        e->loadScene("Game2");
        gm = e->findObject("GameManager")->getComponent<GameManager>();
    }
    ~Match() {
        // The engine goes first, while its preferences and options still stand. The store is a
        // member of this object, so the global pointer to it is cleared before it dies.
        e.reset();
        scenes::gameSceneOptions() = {};
        Prefs::install(nullptr);
    }
    void run(double s) {
        // The cast cuts off part of a frame: 1.0 gives 60 ticks, 0.99 gives 59.
        for (int i = 0; i < int(s * 60); ++i) e->tick(kFrame);
    }
};

std::vector<scenes::LayoutEntry> lateGame() {
    return {{{-1.2f, 0.25f, 0.9f}, 0}, {{0.8f, 0.25f, 1.4f}, 1}, {{1.9f, 0.25f, -0.4f}, 0},
            {{-0.3f, 0.25f, -1.1f}, 1}, {{0.1f, 0.25f, 0.3f}, 2}};
}
}  // namespace

// One 60 fps frame (physics steps and every component's logic, no drawing) while all 21 bodies move.
static void BM_GameFrameAllBodiesMoving(benchmark::State& state) {
    Match m(GAME_MODE::CPU);
    m.run(1.0);
    std::vector<Rigidbody*> bodies;
    for (GameObject* g : m.gm->coinList()) bodies.push_back(g->getComponent<Rigidbody>());
    for (int p : {1, 2}) {
        StrikerController* sc = m.gm->striker(p);
        // Both strikers are made visible, solid and unrested, whoever's turn it is, so that they
        // collide like the men.
        sc->visualObject->setActive(true);
        sc->bodyCollider()->setTrigger(false);
        sc->isStrikerRested = false;
        bodies.push_back(sc->body());
    }
    long frame = 0;
    int moving = 0;
    for (auto _ : state) {
        // Frame 0 scatters the bodies before the first tick, then every 30 frames, half a game
        // second, does so again. Each scatter turns the pattern by 0.3 radians (30 * 0.01).
        if (frame++ % 30 == 0) {
            state.PauseTiming();
            // Keep everything in play and on the move, away from the pockets.
            moving = 0;
            for (size_t i = 0; i < bodies.size(); ++i) {
                Transform* t = bodies[i]->transform();
                float a = float(i) * 0.9f + float(frame) * 0.01f;
                // Three rings, of radius 0.6, 1.2 and 1.8, taken in turn by index.
                t->setPosition({1.8f * std::cos(a) * float(i % 3 + 1) / 3.0f, 0.25f, 1.8f * std::sin(a) * float(i % 3 + 1) / 3.0f});
                // A man pocketed since the last scatter is put back in play. The strikers have no
                // CoinController and skip this.
                if (auto* c = t->gameObject()->getComponent<CoinController>()) {
                    c->isCoinActive = true;
                    c->collider()->setTrigger(false);
                    t->gameObject()->setActive(true);
                }
                bodies[i]->setVelocity({4.0f * std::cos(a * 3), 0, 4.0f * std::sin(a * 2)});
                ++moving;
            }
            state.ResumeTiming();
        }
        m.e->tick(kFrame);
    }
    state.counters["bodies_moving"] = moving;
}
BENCHMARK(BM_GameFrameAllBodiesMoving)->Unit(benchmark::kMillisecond);

// One frame of a match where nothing moves: the player's turn on a resting board, the turn clock
// kept from running out. The opening rosette, and a board with a single man left.
static void gameFrameAtRest(benchmark::State& state, std::optional<std::vector<scenes::LayoutEntry>> layout) {
    Match m(GAME_MODE::CPU, std::move(layout));
    m.run(3.0);
    auto* pm = m.e->findObject("PlayerManager")->getComponent<PlayerManager>();
    long frame = 0;
    for (auto _ : state) {
        // Every 600 frames are 10 s of game time, so the refill comes in time only while a turn
        // lasts longer than that.
        if (++frame % 600 == 0) {
            state.PauseTiming();
            pm->timeLeft = PlayerManager::TIME_FOR_TURN;
            state.ResumeTiming();
        }
        m.e->tick(kFrame);
    }
}
static void BM_GameFrameAtRestOpening(benchmark::State& state) { gameFrameAtRest(state, std::nullopt); }
static void BM_GameFrameAtRestOneMan(benchmark::State& state) {
    gameFrameAtRest(state, std::vector<scenes::LayoutEntry>{{{0.6f, 0.25f, 0.4f}, 0}});
}
BENCHMARK(BM_GameFrameAtRestOpening)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameAtRestOneMan)->Unit(benchmark::kMicrosecond);

// The computer's whole sweep of 14 baseline samples and its choice (Club's: the cuts from the
// same samples, their powers and where the striker runs after).
static void computerSearch(benchmark::State& state, std::optional<std::vector<scenes::LayoutEntry>> layout,
                           AI_LEVEL level = AI_LEVEL::CLASSIC) {
    Match m(GAME_MODE::CPU, std::move(layout));
    m.run(1.0);
    StrikerController* sc = m.gm->striker(2);
    computerOf(sc)->level = level;
    // striker(2) is the computer's, so the turn has to be player 2's.
    m.gm->arrangeForTests().turn = TURN::PLAYER_2;
    size_t pockets = 0;
    for (auto _ : state) {
        computerOf(sc)->isAIWorking();
        // Phase 1 is called directly instead of waiting for its invoke, so the search runs with no
        // engine tick. Cancelling phase 4 and clearing the flag below stops it short of the shot,
        // and the next iteration searches the same board.
        computerOf(sc)->cancelInvoke("isAIWorkingPhase1");
        computerOf(sc)->isAIWorkingPhase1();
        pockets = computerOf(sc)->shots.pocketList.size();
        computerOf(sc)->cancelInvoke("isAIWorkingPhase4");
        computerOf(sc)->isAiFinalPhase = false;
        state.PauseTiming();
        Tweens::kill(sc->visualObject);  // the turn toward the chosen shot, never run here
        state.ResumeTiming();
    }
    state.counters["pocket_shots_found"] = double(pockets);
}
static void BM_ComputerSearchOpening(benchmark::State& state) { computerSearch(state, std::nullopt); }
static void BM_ComputerSearchLateGame(benchmark::State& state) { computerSearch(state, lateGame()); }
BENCHMARK(BM_ComputerSearchOpening)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComputerSearchLateGame)->Unit(benchmark::kMicrosecond);
static void BM_ClubSearchOpening(benchmark::State& state) { computerSearch(state, std::nullopt, AI_LEVEL::CLUB); }
static void BM_ClubSearchLateGame(benchmark::State& state) { computerSearch(state, lateGame(), AI_LEVEL::CLUB); }
BENCHMARK(BM_ClubSearchOpening)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClubSearchLateGame)->Unit(benchmark::kMicrosecond);

// A whole computer-against-computer match, headless.
static void BM_WholeSelfPlayingMatch(benchmark::State& state) {
    int matches = 0;
    double gameSeconds = 0;
    for (auto _ : state) {
        Match m(GAME_MODE::CPU, std::nullopt, true);
        bool over = false;
        // Set after the Match is built, because its constructor clears the options. The captured
        // locals belong to this iteration, and ~Match drops the callback.
        scenes::gameSceneOptions().onMatchEnd = [&](const scenes::MatchReport& r) {
            over = true;
            gameSeconds += r.gameSeconds;
            return false;
        };
        // Gives up after 216,000 frames, an hour of game time, so a match that never ends cannot
        // hang the run.
        for (int f = 0; f < 60 * 60 * 60 && !over; ++f) m.e->tick(kFrame);
        ++matches;
    }
    state.counters["game_seconds_per_match"] = gameSeconds / std::max(1, matches);
}
BENCHMARK(BM_WholeSelfPlayingMatch)->Unit(benchmark::kMillisecond)->Iterations(3);
