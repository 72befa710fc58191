#pragma once
// The level "Champion": plans by playing shots forward. From the board at the start of its turn
// it lists candidate shots (cuts into every open hole from spots along its baseline, rebounds off
// the cushions, plain and breaking shots, each at the power the cut needs and above), plays them
// off screen on worker threads, scores every outcome with the rules (men credited, fouls, the
// queen and its cover, the match) and the chances left to whoever strikes next, then refines the
// best few. The caller only starts the search and collects the answer; the thinking time bounds it.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "ai/BoardModel.h"
#include "rules/Match.h"

namespace ai {

// A hand that strays from the planned shot, one standard deviation: the aim in degrees and the
// power as a share. Zero: the shot is played exactly as it was played off screen.
struct PlannerHand {
    float aimDegrees = 0;
    float power = 0;
};

struct ChampionSettings {
    int workers = 1;            // threads playing shots
    int candidatesPerWorker = 170;  // the first pass
    int refinesPerWorker = 40;      // variations of the best few
    double seconds = 2.3;        // wall-clock thinking time; past it the best so far stands
    // Whether a candidate is also judged by the chances it leaves for the next shot (its own when it
    // keeps the turn, the opponent's when not), or only by what it pockets.
    bool plansNext = true;
    PlannerHand hand;
};

// The settings for this machine: one worker per core but the frame's, two on two cores, up to four.
ChampionSettings championSettingsFor(int cores);

struct ChampionInput {
    std::shared_ptr<const BoardModel> model;
    BoardState board;
    rules::MatchState match;  // its turn is the computer's
    // Shots within a hair of each other in score are told apart by a draw from this seed, so
    // that matches vary from one seed to the next, and repeat for the same one.
    std::uint64_t seed = 0;
};

struct Plan {
    bool found = false;
    PlannedShot shot;          // as the hand plays it
    PlannedShot planned;       // as it was played off screen
    float score = 0;
    std::vector<int> dropped;  // what the chosen shot is expected to pocket
    bool strikerFoul = false;
    int candidates = 0;   // listed
    int simulated = 0;    // played off screen
    bool cut = false;     // the thinking time ran out first
    double seconds = 0;   // wall-clock time to the answer
    double waited = 0;    // how long collecting it held the caller up (in play: nothing)
};

class ChampionSearch {
public:
    // The thread that thinks is made here, once, and waits for a turn: starting a search in the
    // middle of play only hands it the board. It runs below the frame's priority, so that the
    // frames never wait for it, even on one core.
    ChampionSearch();
    ~ChampionSearch();
    ChampionSearch(const ChampionSearch&) = delete;
    ChampionSearch& operator=(const ChampionSearch&) = delete;

    // Gets the worlds of this board and the worker threads ready in the background, so that the
    // first search finds them made (a search makes them itself when they are not).
    void prepare(std::shared_ptr<const BoardModel> model, const ChampionSettings& settings);
    // Starts thinking on worker threads and returns at once.
    void start(ChampionInput input, ChampionSettings settings);
    bool running() const { return state_ != nullptr; }
    bool ready() const;
    // The answer once it is ready. With `due` (the thinking time is over on the game's clock) it
    // waits for it, but never past the search's own wall-clock thinking time.
    std::optional<Plan> collect(bool due);
    void cancel();

    // The whole search on the calling thread and its workers, for tests and benchmarks.
    static Plan run(const ChampionInput& input, const ChampionSettings& settings);

    struct State;
    struct Thinker;

private:
    std::shared_ptr<State> state_;
    std::unique_ptr<Thinker> thinker_;
};

}  // namespace ai
