#pragma once
// What a level must be to ship, and the making of the shipped level lists from the level tool's
// schedules. A layout ships when every piece lies wholly on the playing surface, no two pieces
// overlap, none covers a pocket or lies where player 1's striker stands on its baseline, and the
// computer's search finds a pocket shot from player 1's baseline. A skill shot's obstacles each
// block some pocket line, and never the last one of a man: alone with the obstacles, every man
// can be pocketed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/PhysicsWorld.h"
#include "rules/GameTypes.h"
#include "rules/LevelLayout.h"

class LevelCuration {
public:
    using WorldFactory = std::function<std::unique_ptr<engine::PhysicsWorld>()>;

    // The seed of the level lists that ship with the game.
    static constexpr std::uint64_t SHIPPED_SEED = 20190811;
    // Room kept between pieces, and between a piece and a pocket or the striker's baseline.
    static constexpr float GAP = 0.004f;

    explicit LevelCuration(WorldFactory makeWorld);
    ~LevelCuration();

    // What keeps the layout from shipping by its pieces' places alone; "" when nothing does.
    static std::string placementFault(const LevelLayout& layout);

    // Whether the computer's search, sweeping player 1's baseline as it does in a match, finds a
    // shot that pockets a man.
    bool hasPocketShot(const LevelLayout& layout);
    // Straight pocket lines open on this board: striker spot on the baseline, man, pocket, in one
    // line, clear of every other piece.
    int pocketShots(const LevelLayout& layout);
    // Alone on the board with the obstacles, every man has an open pocket line.
    bool everyManReachable(const LevelLayout& layout);
    // The whole check of a level of the family; "" when it may ship.
    std::string check(const LevelLayout& layout, LEVEL_FROM family);

    // A level's place in the difficulty order: more men, and more obstacles, are harder; among
    // levels of the same difficulty, the one with fewer open pocket lines comes later.
    static float difficulty(const LevelLayout& layout);

    struct Shipped {
        std::vector<std::string> challengeLines;  // "D11AUG2019_CARROM"
        std::vector<std::string> skillShotLines;  // "OBS_LIST"
        int challengeLeftOut = 0;                 // schedule slots no draw could fill
        int skillShotLeftOut = 0;
        int skillShotsWithoutRoom = 0;            // drawn skill shots no obstacle could join
    };
    // Both lists from one seed: the challenge levels from the "generateQuorilLevels" schedule, the
    // skill shots from "generate1000LevelsAuto_v2" with obstacles added; each in difficulty order.
    Shipped makeShippedLevels(std::uint64_t seed);

    // The text of one level line.
    static std::string lineOf(const LevelLayout& layout);

private:
    struct Probe;
    bool addObstacles(LevelLayout& layout, int count, int firstKind, std::uint64_t& state);
    std::unique_ptr<Probe> probe_;
};
