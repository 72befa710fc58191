/*
 * Fills a board model with fixed bodies, templates for the moving pieces, and the limits and
 * timing of a strike. The cushions and pockets go into one list of fixed bodies and are told apart
 * by their tags. Bodies refer to materials by index, so the material list has to be in place in
 * the order of the enum. The finished model is handed out as const and shared.
 */
#include "scenes/BoardDescription.h"

#include "progress/Constants.h"
#include "scenes/BoardGeometry.h"
#include "striker/StrikerController.h"

namespace scenes {

using namespace engine;

std::shared_ptr<const ai::BoardModel> describeBoard(ai::WorldFactory makeWorld) {
    auto m = std::make_shared<ai::BoardModel>();
    m->makeWorld = std::move(makeWorld);
    // The scene makes its materials in this order: striker, man, board, cushion.
    enum { kStriker, kMan, kBoard, kCushion };
    // The enum values are positions in this list: striker 0, man 1, board 2, cushion 3. Reordering
    // one without the other gives bodies the wrong bounce and friction.
    m->materials = {board::kStrikerMaterial, board::kManMaterial, board::kBoardMaterial, board::kCushionMaterial};
    m->groundMaterial = kBoard;
    m->groundGravity = board::kGroundGravity;

    for (const auto& c : board::kCushions) {
        BodyDesc d;
        d.name = c.name;
        d.tag = board::kBoundaryTag;
        d.position = c.centre;
        d.shape.kind = ShapeKind::Box;
        d.shape.halfExtents = c.halfExtents;
        d.material = kCushion;
        m->fixed.push_back(d);
    }
    for (const auto& p : board::kPockets) {
        BodyDesc d;
        d.name = p.name;
        d.tag = board::kPocketTag;
        d.position = p.centre;
        d.shape.kind = ShapeKind::Capsule;
        d.shape.radius = board::kPocketTriggerRadius;
        d.shape.height = board::kPocketTriggerHeight;
        // A trigger reports an overlap without pushing back, so a piece can move over the hole.
        d.isTrigger = true;
        d.material = -1;  // the world's default, as the scene leaves it
        m->fixed.push_back(d);
        // The centres are also kept on their own, in the same order as the pocket bodies.
        m->pockets.push_back(p.centre);
    }
    // Men and striker differ only in tag, radius, mass, damping and material. No position is set
    // here, as these are templates and not placed bodies.
    auto piece = [](const char* tag, float radius, float mass, float damping, int material) {
        BodyDesc d;
        d.tag = tag;
        d.shape.kind = ShapeKind::Capsule;
        d.shape.radius = radius;
        d.shape.height = board::kPieceCapsuleHeight;
        d.dynamic = true;
        d.mass = mass;
        d.linearDamping = damping;
        d.material = material;
        return d;
    };
    m->man = piece(board::kCoinTag, board::kManRadius, board::kManMass, board::kManDamping, kMan);
    m->striker = piece(board::kStrikerTag, board::kStrikerRadius, board::kStrikerMass, board::kStrikerDamping, kStriker);
    m->pocketTag = board::kPocketTag;
    m->boundaryTag = board::kBoundaryTag;

    // Index 0 is player 1 and 1 is player 2, the same numbering as playerIndex.
    m->baselineZ[0] = board::kPlayer1BaselineZ;
    m->baselineZ[1] = board::kPlayer2BaselineZ;
    m->pieceY = board::kPieceY;
    m->sliderMin = board::kSliderMinX;
    m->sliderMax = board::kSliderMaxX;
    m->halfSize = board::kHalfSize;
    m->pocketRadius = board::kPocketRadius;

    m->step = board::kPhysicsStep;
    m->stepsPerFrame = board::kPhysicsStepsPerFrame;
    // Five steps of 1/300 s make 1/60 s; a change to the step or the step count has to be matched
    // here.
    m->frame = 1.0f / 60.0f;  // the frame those steps make up
    m->strikerFallTime = Constants::COIN_POCKET_TIME;
    m->strikerRestSpeedSqr = board::kRestSpeedSqr;
    m->maxThrust = StrikerController::MAX_THRUST;
    m->minThrust = StrikerController::THRUS_THRESTHOLD;
    return m;
}

}  // namespace scenes
