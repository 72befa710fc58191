#pragma once
// The board as the computer rebuilds it off screen: the bodies, materials and stepping the game
// scene uses (handed down by the scene, which owns the numbers), and a snapshot of where every
// piece stands when a turn begins. Plain data: copied into the worker threads as it is.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/physics/PhysicsWorld.h"
#include "rules/Match.h"

namespace ai {

// Makes an empty physics world of the engine's backend; one per off-screen shot.
using WorldFactory = std::function<std::unique_ptr<engine::PhysicsWorld>()>;

struct BoardModel {
    WorldFactory makeWorld;
    // Materials in the order the scene makes them, first thing in its world (so they have the ids
    // 1, 2, ... there). Every `material` below is an index into this list, -1 the world's default.
    std::vector<engine::PhysicsMaterial> materials;
    int groundMaterial = -1;  // -1: no ground friction
    float groundGravity = 0.0f;
    // The fixed bodies (cushions, pockets) in the order the scene makes them, before the men.
    std::vector<engine::BodyDesc> fixed;
    // A man and a striker as the scene makes them; the position is set per piece.
    engine::BodyDesc man;
    engine::BodyDesc striker;
    std::string pocketTag = "PocketTrigger";
    std::string boundaryTag = "Boundary";

    // Where the strikers stand: player 1's baseline at baselineZ[0], player 2's at baselineZ[1];
    // a player may stand anywhere on the baseline, |x| <= baselineEnd; the computer samples its
    // spots within [sliderMin, sliderMax].
    float baselineZ[2] = {-2.19f, 2.19f};
    float pieceY = 0.25f;
    float baselineEnd = 1.9f;
    float sliderMin = -1.35f;
    float sliderMax = 1.26f;
    float halfSize = 3.0f;  // the playing surface is x, z in [-halfSize, halfSize]
    std::vector<engine::Vec3> pockets;  // hole centres
    float pocketRadius = 0.18f;

    // Stepping: the engine's fixed step, how many of them one frame of play takes, and the frame.
    float step = 1.0f / 300.0f;
    int stepsPerFrame = 5;
    float frame = 1.0f / 60.0f;
    // A pocketed striker slides into the hole's centre over this time, blocking it meanwhile.
    float strikerFallTime = 0.5f;
    // A man sent home closes this share of its way each frame, and lands once this near (squared).
    float homeGlide = 0.1f;
    float arrivedSqr = 1e-10f;
    // A shot is over once it has run this long and every piece is slower than the rest speeds.
    float minShotSeconds = 1.0f;
    float strikerRestSpeedSqr = 0.001f;
    float manRestSpeedSqr = 0.0001f;
    // The strongest shot a hand can give.
    float maxThrust = 18000.0f;
    float minThrust = 200.0f;
};

// Where a man is, as far as its body is concerned.
enum class ManBody : std::uint8_t {
    Gone,       // no body in play (credited, waiting queen, not in this layout)
    Solid,      // on the board
    Returning,  // sent home: it glides there untouchable and turns solid on arrival
};

struct ManSnapshot {
    ManBody body = ManBody::Gone;
    int type = rules::BLACK;
    engine::Vec3 pos{};
    engine::Vec3 home{};  // its own spot, where a man sent home goes
    float mass = 1.8f;
};

// The board when a turn begins, in the match's own order of men.
struct BoardState {
    std::array<ManSnapshot, rules::kMen> men{};
    // The strikers' bodies: the idle one stands where it last stopped; it is a trigger and
    // never touches anything.
    engine::Vec3 strikerPos[2] = {{0, 0.25f, -2.19f}, {0, 0.25f, 2.19f}};
    bool strikerPresent[2] = {true, true};
    float strikerMass = 2.4f;
    // The materials as they are now (the tuning panel may have changed them); empty: the model's.
    std::vector<engine::PhysicsMaterial> materials;
};

// One shot: from `x` on the shooter's baseline, facing `headingDeg` (a turn about +y; 0 is +z),
// with the force `thrust` for one step, exactly as the striker gives it.
struct PlannedShot {
    int shooter = 1;  // 0: player 1, 1: player 2
    float x = 0.0f;
    float headingDeg = 0.0f;
    float thrust = 0.0f;
};

}  // namespace ai
