#pragma once
// The carrom board in world units: constants only, shared by the scene builders, the tests and the
// benchmarks. The board lies in the x-z plane, y up; the camera looks down with screen-up = +z and
// screen-right = +x. Player 1 sits at the bottom (negative z), player 2 at the top.
//
// Scale: a tournament board's playing surface is 74 cm square and is 6 world units here, so one
// unit is 12.33 cm. Men (3.18 cm) have radius 0.13, the striker (4.13 cm) 0.17, pockets (4.45 cm)
// 0.18, and the baselines lie about 10 cm (0.81 units) from the cushions. The plain measures (surface,
// radii, pockets, baselines, level box) are in rules/BoardDimensions.h, below every layer that needs them.
#include "platform/Math.h"
#include "platform/physics/PhysicsWorld.h"
#include "rules/BoardDimensions.h"

namespace board {

using engine::Vec3;

// ---- Playing surface -------------------------------------------------------------------------
constexpr float kSurfaceY = 0.0f;   // height of the board surface

// ---- Pieces ------------------------------------------------------------------------------------
// Men and strikers are upright capsules whose centres all sit at the same height, so that every
// contact between pieces, and every cast from one piece centre to another, is horizontal.
constexpr float kPieceY = 0.25f;            // centre height of every man and striker
constexpr float kPieceCapsuleHeight = 0.5f; // whole capsule height, caps included (resting on y = 0)

constexpr float kManMass = 1.8f;
constexpr float kStrikerMass = 2.4f;

// ---- Cushions (tag "Boundary") ---------------------------------------------------------------
// Four thick boxes whose inner faces bound the surface; they overlap at the corners (static pairs
// raise no events). 0.6 units thick (7.4 cm, like a real frame), so nothing can get through.
constexpr float kCushionThickness = 0.6f;
constexpr float kCushionHalfHeight = 0.3f;
constexpr float kCushionY = kCushionHalfHeight;                  // boxes span y 0 .. 0.6
constexpr float kCushionHalfLength = kHalfSize + kCushionThickness;
constexpr float kCushionOffset = kHalfSize + kCushionThickness * 0.5f;  // centre distance from origin

struct CushionSpot {
    const char* name;
    Vec3 centre;
    Vec3 halfExtents;
};
constexpr const char* kBoundaryTag = "Boundary";
constexpr CushionSpot kCushions[4] = {
    {"CushionBottom", {0.0f, kCushionY, -kCushionOffset}, {kCushionHalfLength, kCushionHalfHeight, kCushionThickness * 0.5f}},
    {"CushionTop", {0.0f, kCushionY, kCushionOffset}, {kCushionHalfLength, kCushionHalfHeight, kCushionThickness * 0.5f}},
    {"CushionLeft", {-kCushionOffset, kCushionY, 0.0f}, {kCushionThickness * 0.5f, kCushionHalfHeight, kCushionHalfLength}},
    {"CushionRight", {kCushionOffset, kCushionY, 0.0f}, {kCushionThickness * 0.5f, kCushionHalfHeight, kCushionHalfLength}},
};

// ---- Pockets (tag "PocketTrigger") -----------------------------------------------------------
// Corner holes of radius 0.18 that touch both cushions. The trigger volume is a thin upright
// capsule at the hole's centre, of radius hole - man radius: a man (radius 0.13) overlaps it
// exactly when its centre is over the hole, not when it merely grazes the rim. (A striker,
// radius 0.17, drops when its centre is within 0.22 of the hole's centre.)
// Names, counter-clockwise seen from above, starting at player 1's left:
//   PT1 bottom-left (-x, -z), PT2 bottom-right (+x, -z), PT3 top-right (+x, +z), PT4 top-left (-x, +z).
constexpr float kPocketTriggerRadius = kPocketRadius - kManRadius;  // 0.05
constexpr float kPocketTriggerHeight = kPieceCapsuleHeight;
constexpr const char* kPocketTag = "PocketTrigger";

struct PocketSpot {
    const char* name;
    Vec3 centre;
};
constexpr PocketSpot kPockets[4] = {
    {"PT1", {-kPocketCentre, kPieceY, -kPocketCentre}},
    {"PT2", {kPocketCentre, kPieceY, -kPocketCentre}},
    {"PT3", {kPocketCentre, kPieceY, kPocketCentre}},
    {"PT4", {-kPocketCentre, kPieceY, kPocketCentre}},
};

// ---- Baselines and the striker slider ---------------------------------------------------------
// The striker's centre rests on its player's baseline: z = -kBaselineZ for player 1 (bottom),
// +kBaselineZ for player 2 (top). The slider moves it along x within [kSliderMinX, kSliderMaxX].
constexpr float kBaselineHalfLength = 1.9f;  // drawn length of a baseline (47 cm)
constexpr float kPlayer1BaselineZ = -kBaselineZ;
constexpr float kPlayer2BaselineZ = kBaselineZ;

// ---- Tags -------------------------------------------------------------------------------------
constexpr const char* kCoinTag = "Coin";
constexpr const char* kStrikerTag = "Striker";

// ---- Materials (the physics tuning panel's starting values) -----------------------------------
constexpr engine::PhysicsMaterial kStrikerMaterial{0.4f, 0.0f, 0.0f};
constexpr engine::PhysicsMaterial kManMaterial{0.6f, 0.0f, 0.0f};
constexpr engine::PhysicsMaterial kBoardMaterial{0.4f, 0.3f, 0.2f};
constexpr engine::PhysicsMaterial kCushionMaterial{0.7f, 0.0f, 0.0f};

// ---- Physics feel -------------------------------------------------------------------------------
// A shot is a force for one step: speed = thrust x step / mass. At 1/300 s and mass 2.4 the
// softest counted shot (3600) leaves at 5 units/s, a full human shot (18000) at 25 and the
// computer's strongest (24000) at 33.3.
constexpr float kPhysicsStep = 1.0f / 300.0f;
constexpr int kPhysicsStepsPerFrame = 5;   // at 60 frames per second
constexpr float kManDamping = 1.0f;        // linear damping, exponential, per second
constexpr float kStrikerDamping = 1.0f;
constexpr float kGroundGravity = 9.81f;    // presses every piece on the board material
constexpr float kRestSpeedSqr = 0.001f;    // a piece slower than this (speed squared) is still

// ---- Opening layout -------------------------------------------------------------------------
// The standard rosette: the queen in the middle, six men touching it, twelve around those
// (hexagonal packing). A gap of 2 mm-equivalent keeps the men from starting in contact.
constexpr float kRosetteSpacing = 2.0f * kManRadius + 0.002f;  // centre distance of neighbours
constexpr float kSin60 = 0.8660254f;
constexpr int kOpeningMen = 19;
constexpr Vec3 kOpeningLayout[kOpeningMen] = {
    // queen
    {0.0f, kPieceY, 0.0f},
    // inner ring, touching the queen
    {kRosetteSpacing, kPieceY, 0.0f},
    {0.5f * kRosetteSpacing, kPieceY, kSin60 * kRosetteSpacing},
    {-0.5f * kRosetteSpacing, kPieceY, kSin60 * kRosetteSpacing},
    {-kRosetteSpacing, kPieceY, 0.0f},
    {-0.5f * kRosetteSpacing, kPieceY, -kSin60 * kRosetteSpacing},
    {0.5f * kRosetteSpacing, kPieceY, -kSin60 * kRosetteSpacing},
    // outer ring: six in line with the inner ones ...
    {2.0f * kRosetteSpacing, kPieceY, 0.0f},
    {kRosetteSpacing, kPieceY, 2.0f * kSin60 * kRosetteSpacing},
    {-kRosetteSpacing, kPieceY, 2.0f * kSin60 * kRosetteSpacing},
    {-2.0f * kRosetteSpacing, kPieceY, 0.0f},
    {-kRosetteSpacing, kPieceY, -2.0f * kSin60 * kRosetteSpacing},
    {kRosetteSpacing, kPieceY, -2.0f * kSin60 * kRosetteSpacing},
    // ... and six in the gaps between them
    {1.5f * kRosetteSpacing, kPieceY, kSin60 * kRosetteSpacing},
    {0.0f, kPieceY, 2.0f * kSin60 * kRosetteSpacing},
    {-1.5f * kRosetteSpacing, kPieceY, kSin60 * kRosetteSpacing},
    {-1.5f * kRosetteSpacing, kPieceY, -kSin60 * kRosetteSpacing},
    {0.0f, kPieceY, -2.0f * kSin60 * kRosetteSpacing},
    {1.5f * kRosetteSpacing, kPieceY, -kSin60 * kRosetteSpacing},
};

// Their colours (0 black, 1 white, 2 queen): alternating in the inner ring, a white Y in the
// outer ring.
constexpr int kOpeningTypes[kOpeningMen] = {2, 1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0};
constexpr int openingCount(int type) {
    int n = 0;
    for (int t : kOpeningTypes) n += t == type;
    return n;
}
static_assert(openingCount(2) == 1 && openingCount(1) == 9 && openingCount(0) == 9);

static_assert(kPieceCapsuleHeight >= 2.0f * kStrikerRadius);

}  // namespace board
