#pragma once
// Layout helpers and small scene-level components of the game scene.
#include <functional>
#include <string>

#include "platform/Components.h"
#include "platform/UI.h"

class GameManager;
class EditModeManager;

namespace scenes {

// Keeps a baseline slider under its baseline, in a scene whose board sits in the middle of the
// screen (the game screen itself is laid out by GameLayout): its ends sit where the striker's
// range ends on the board, whatever the window's shape. `screenSide` is +1 below the board, -1
// above it.
class BaselineSliderLayout : public engine::Component {
public:
    float screenSide = 1;
    void lateUpdate() override;
};

// What one match played by itself came to.
struct MatchReport {
    std::string mode;
    std::string variant;
    int winner = 0;  // 0 none (stuck), 1, 2
    int shots = 0;
    int fouls = 0;
    int pocketedP1 = 0;
    int pocketedP2 = 0;
    int points[2] = {0, 0};  // international: the game's points
    int boards = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    bool stuck = false;
    bool endedOnFoul = false;  // the match was decided by a foul
    int unsettled = 0;  // men still falling, waiting or gliding home when the match ended (a fault)
    // Per player: the computer's level, shots, striker fouls, shots that pocketed cleanly, and
    // plans the thinking time cut short.
    std::string level[2];
    int shotsBy[2] = {0, 0};
    int strikerFouls[2] = {0, 0};
    int cleanPots[2] = {0, 0};
    int plansCut[2] = {0, 0};
};

// Both strikers play by themselves; each finished match is reported.
class AutoPlay : public engine::Component {
public:
    GameManager* gameManager = nullptr;
    static constexpr double kStuckAfter = 2 * 60 * 60;  // game seconds on one board
    void start() override;
    void update() override;

private:
    double startedAt_ = 0;
    double boardStartedAt_ = 0;
    int board_ = 1;
    double wallStart_ = 0;
    bool reported_ = false;
};

void buildEditPanel(engine::Scene& s, engine::Transform* parent, EditModeManager* em);

}  // namespace scenes
