/*
 * Turns the board's constants into a model from which a physics world can be built without the
 * scene. Cushions and pockets become a list of fixed bodies, while man and striker are single
 * templates without a position. The rest is numbers for placing the striker, stepping the world
 * and limiting a shot. The result is handed out as a pointer to const, so one model can be shared
 * by several users.
 */
#include "board/BoardDescription.h"

#include "progress/Constants.h"
#include "board/BoardGeometry.h"

namespace board {

using engine::BodyDesc;
using engine::ShapeKind;

std::shared_ptr<const ai::BoardModel> describeBoard(ai::WorldFactory makeWorld) {
    auto m = std::make_shared<ai::BoardModel>();
    m->makeWorld = std::move(makeWorld);
    // The scene makes its materials in this order: striker, man, board, cushion.
    enum { kStriker, kMan, kBoard, kCushion };
    // Bodies name their material by index into this list, so it must keep the enum's order: kMan
    // is 1 and must find kManMaterial at 1.
    m->materials = {kStrikerMaterial, kManMaterial, kBoardMaterial, kCushionMaterial};
    m->groundMaterial = kBoard;
    m->groundGravity = kGroundGravity;

    for (const auto& c : kCushions) {
        BodyDesc d;
        d.name = c.name;
        d.tag = kBoundaryTag;
        d.position = c.centre;
        d.shape.kind = ShapeKind::Box;
        d.shape.halfExtents = c.halfExtents;
        d.material = kCushion;
        m->fixed.push_back(d);
    }
    for (const auto& p : kPockets) {
        BodyDesc d;
        d.name = p.name;
        d.tag = kPocketTag;
        d.position = p.centre;
        d.shape.kind = ShapeKind::Capsule;
        d.shape.radius = kPocketTriggerRadius;
        d.shape.height = kPocketTriggerHeight;
        // A trigger reports overlaps without pushing pieces away. Its radius is 0.18 - 0.13 =
        // 0.05, so a man is reported once his centre is over the hole.
        d.isTrigger = true;
        d.material = -1;  // the world's default, as the scene leaves it
        m->fixed.push_back(d);
        // Pushed in the same pass as the triggers, so both follow the order of kPockets.
        m->pockets.push_back(p.centre);
    }
    auto piece = [](const char* tag, float radius, float mass, float damping, int material) {
        BodyDesc d;
        d.tag = tag;
        d.shape.kind = ShapeKind::Capsule;
        d.shape.radius = radius;
        d.shape.height = kPieceCapsuleHeight;
        d.dynamic = true;
        d.mass = mass;
        d.linearDamping = damping;
        d.material = material;
        return d;
    };
    m->man = piece(kCoinTag, kManRadius, kManMass, kManDamping, kMan);
    m->striker = piece(kStrikerTag, kStrikerRadius, kStrikerMass, kStrikerDamping, kStriker);
    m->pocketTag = kPocketTag;
    m->boundaryTag = kBoundaryTag;

    // Index 0 is player 1 at negative z, index 1 player 2 at positive z.
    m->baselineZ[0] = kPlayer1BaselineZ;
    m->baselineZ[1] = kPlayer2BaselineZ;
    m->pieceY = kPieceY;
    m->baselineEnd = kBaselineEndX;
    m->sliderMin = kSliderMinX;
    m->sliderMax = kSliderMaxX;
    m->halfSize = kHalfSize;
    m->pocketRadius = kPocketRadius;

    m->step = kPhysicsStep;
    m->stepsPerFrame = kPhysicsStepsPerFrame;
    // Must equal step times stepsPerFrame: 5 steps of 1/300 s make 1/60 s. Change the three
    // together.
    m->frame = 1.0f / 60.0f;  // the frame those steps make up
    m->strikerFallTime = Constants::COIN_POCKET_TIME;
    // Compared with a squared speed: 0.001 means about 0.032 units per second.
    m->strikerRestSpeedSqr = kRestSpeedSqr;
    m->maxThrust = kMaxThrust;
    m->minThrust = kMinThrust;
    return m;
}

}  // namespace board
