#pragma once
// Plays one shot off screen, in a physics world built from the board model: the same bodies in
// the same order, the same fixed step and frames, and the same reactions of the pieces as on
// screen (a man over a hole stops and falls through, a striker that drops slides into the hole
// and blocks it). So a shot ends here where it ends in the match. The simulator keeps its world
// and resets it between shots (a reset world plays as a new one), so it is one per thread.
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "ai/BoardModel.h"

namespace ai {

struct SimOptions {
    // Run on until every body is exactly still, not just until the match would call the shot over.
    bool toFullStop = false;
    // Stop as soon as the striker drops: the rest of a striker foul does not change its score.
    bool stopAtStrikerFoul = false;
    float maxSeconds = 30.0f;
    // Give up (the result is unfinished) once this is set or the deadline has passed.
    const std::atomic<bool>* abort = nullptr;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

struct ShotResult {
    std::vector<int> dropped;  // men in the order they fell
    bool strikerPocketed = false;
    std::array<engine::Vec3, rules::kMen> pos{};  // where each man came to rest (fallen ones: where they fell)
    std::array<bool, rules::kMen> onBoard{};      // solid on the board at the end
    engine::Vec3 strikerPos{};
    int firstTouched = -1;  // the first man the striker met, or -1
    float seconds = 0.0f;   // game time from the release to the end
    int steps = 0;
    bool finished = true;   // false: maxSeconds ran out, or the play was given up
};

class ShotSimulator {
public:
    explicit ShotSimulator(std::shared_ptr<const BoardModel> model) : model_(std::move(model)) {}
    const BoardModel& model() const { return *model_; }
    // The striker's spot for a slider value on the shooter's baseline.
    engine::Vec3 strikerSpot(int shooter, float x) const;
    ShotResult play(const BoardState& board, const PlannedShot& shot, const SimOptions& options = {});
    // Builds the world now, so that the first shot played only resets it.
    void prepare();

private:
    std::shared_ptr<const BoardModel> model_;
    std::unique_ptr<engine::PhysicsWorld> world_;
};

}  // namespace ai
