#pragma once
// The board's measures in world units, as plain numbers: what the level checks, the level tool and
// the scene builders all agree on. The board lies in the x-z plane; player 1 sits at negative z.
// board/BoardGeometry.h builds the scene's shapes from these.

namespace board {

// ---- Playing surface -------------------------------------------------------------------------
constexpr float kHalfSize = 3.0f;  // the surface is x, z in [-3, 3] (inner faces of the cushions)

// ---- Pieces ------------------------------------------------------------------------------------
constexpr float kManRadius = 0.13f;
constexpr float kStrikerRadius = 0.17f;

// ---- Pockets -----------------------------------------------------------------------------------
// Corner holes of radius 0.18 that touch both cushions; |x| = |z| = 2.82 at their centres.
constexpr float kPocketRadius = 0.18f;
constexpr float kPocketCentre = kHalfSize - kPocketRadius;
struct PocketXZ {
    float x, z;
};
// PT1 bottom-left, PT2 bottom-right, PT3 top-right, PT4 top-left (counter-clockwise from above).
constexpr PocketXZ kPocketCentres[4] = {
    {-kPocketCentre, -kPocketCentre}, {kPocketCentre, -kPocketCentre}, {kPocketCentre, kPocketCentre}, {-kPocketCentre, kPocketCentre}};

// ---- Baselines and the striker slider ---------------------------------------------------------
constexpr float kBaselineZ = 2.19f;  // player 1 at -kBaselineZ, player 2 at +kBaselineZ
// The drawn baseline ends in a circle at each end, |x| = 1.9; a player's striker may stand anywhere
// from one circle's centre to the other's.
constexpr float kBaselineEndX = 1.9f;
constexpr float kPlayerSliderMinX = -kBaselineEndX;
constexpr float kPlayerSliderMaxX = kBaselineEndX;
// The stretch the computer samples its spots from (its searches and the shipped levels' checks were
// tuned on it); it lies within the player's.
constexpr float kSliderMinX = -1.35f;
constexpr float kSliderMaxX = 1.26f;

// ---- The shot ----------------------------------------------------------------------------------
// A shot is one step of force along the striker's facing. A pull gives at most the longest pull's
// force; less than the least is no shot at all.
constexpr float kMaxThrust = 18000.0f;
constexpr float kMinThrust = 200.0f;

// ---- Level layouts ------------------------------------------------------------------------------
// The level tool draws men within this box and mirrors them into the other quarters.
constexpr float kLayoutMinX = -2.75f;
constexpr float kLayoutMaxX = 1.911f;
constexpr float kLayoutMinZ = -2.58f;
constexpr float kLayoutMaxZ = 2.07f;

// ---- Obstacles of skill shots ------------------------------------------------------------------
// Three round posts and three square blocks (sides along the board's axes, never turned), by piece
// type code 3 to 8. `size` is the post's radius or half the block's side.
struct ObstacleShape {
    bool square;
    float size;
};
constexpr int kFirstObstacleType = 3;
constexpr int kObstacleKinds = 6;
constexpr ObstacleShape kObstacleShapes[kObstacleKinds] = {
    {false, 0.10f}, {false, 0.15f}, {false, 0.20f}, {true, 0.10f}, {true, 0.15f}, {true, 0.20f}};
// The shape of an obstacle type code; nullptr for any other code.
constexpr const ObstacleShape* obstacleShape(int type) {
    return type >= kFirstObstacleType && type < kFirstObstacleType + kObstacleKinds ? &kObstacleShapes[type - kFirstObstacleType]
                                                                                  : nullptr;
}

static_assert(kLayoutMinX - kManRadius > -kHalfSize && kLayoutMaxX + kManRadius < kHalfSize);
static_assert(kLayoutMinZ - kManRadius > -kHalfSize && kLayoutMaxZ + kManRadius < kHalfSize);
static_assert(kSliderMinX - kStrikerRadius > -kHalfSize && kSliderMaxX + kStrikerRadius < kHalfSize);
static_assert(kPlayerSliderMinX <= kSliderMinX && kPlayerSliderMaxX >= kSliderMaxX);
// At a baseline's end the striker stays clear of the pocket beside it.
static_assert(kBaselineEndX + kStrikerRadius + kPocketRadius < kPocketCentre);
static_assert(kObstacleShapes[kObstacleKinds - 1].size < 2 * kManRadius);

}  // namespace board
