/*
 * Builds a board's physics and pictures in a scene, piece by piece, for the caller to assemble.
 * Materials come first, because their ids are passed to the functions that make the cushions, men
 * and strikers. Play lies in the x-z plane with the camera looking down the y axis, and sorting
 * orders stack the pictures: surface 0, men 2, striker 4.
 */
#include "scenes/BoardPieces.h"

#include "match/CameraBound.h"
#include "match/PocketController.h"
#include "platform/Engine.h"
#include "board/BoardGeometry.h"

namespace scenes {

using namespace engine;

BoardMaterials makeBoardMaterials(Scene& s) {
    BoardMaterials m;
    PhysicsWorld* w = s.physics();
    // Without a physics world the four ids stay at kDefaultMaterial and no ground is set.
    if (!w) return m;
    m.striker = w->createMaterial(board::kStrikerMaterial);
    m.man = w->createMaterial(board::kManMaterial);
    m.board = w->createMaterial(board::kBoardMaterial);
    m.cushion = w->createMaterial(board::kCushionMaterial);
    // Must follow the creation of the board material, or the ground would be given the default id.
    w->setGround(m.board, board::kGroundGravity);
    return m;
}

BoardCamera makeBoardCamera(Scene& s) {
    GameObject* cam = s.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0, 10, 0});
    cam->transform()->setEulerAngles({90, 0, 0});
    BoardCamera c;
    c.camera = cam->addComponent<Camera>();
    c.camera->backgroundColor = Color::rgb8(32, 20, 14);
    c.bound = cam->addComponent<CameraBound>();
    // Width is the playing field plus a cushion on both sides, with 0.1 to spare at each edge.
    // This is only a starting box: GameLayout::placeCamera overwrites it when it holds this bound.
    c.bound->targetSize = {2 * (board::kHalfSize + board::kCushionThickness) + 0.2f, 1, 11.0f};
    return c;
}

GameObject* makeSprite(Scene& s, const std::string& name, Transform* parent, const std::string& picture, Vec2 size,
                       int order, Color color) {
    GameObject* g = s.createObject(name, parent);
    auto* r = g->addComponent<SpriteRenderer>();
    r->picture = picture;
    r->size = size;
    r->sortingOrder = order;
    r->color = color;
    return g;
}

BoardPockets makeBoardFrame(Scene& s, const BoardMaterials& materials,
                            const std::function<void(GameObject*, PocketController*)>& dress) {
    makeSprite(s, "Board", nullptr, "board/surface", {7.2f, 7.2f}, 0);
    for (const auto& c : board::kCushions) {
        GameObject* g = s.createObject(c.name);
        g->setTag(board::kBoundaryTag);
        g->transform()->setPosition(c.centre);
        // The table stores half extents while the collider is given the full size, hence the
        // doubling.
        g->addComponent<BoxCollider>(c.halfExtents * 2.0f)->setMaterial(materials.cushion);
    }
    BoardPockets pockets;
    for (int i = 0; i < 4; ++i) {
        const auto& p = board::kPockets[i];
        GameObject* g = s.createObject(p.name);
        g->setTag(board::kPocketTag);
        g->transform()->setPosition(p.centre);
        g->addComponent<CapsuleCollider>(board::kPocketTriggerRadius, board::kPocketTriggerHeight)->setTrigger(true);
        PocketController* pc = g->addComponent<PocketController>();
        pc->index = i;
        // Runs once the trigger and index are set but before the pocket is stored in the result,
        // so `dress` must work from its arguments. An empty function is skipped.
        if (dress) dress(g, pc);
        pockets.controllers[size_t(i)] = pc;
        pockets.centres[size_t(i)] = p.centre;
    }
    return pockets;
}

GameObject* makeManBody(Scene& s, int index, int type, Vec3 at, MaterialId material, bool inPlay) {
    GameObject* g = s.createObject("Coin" + std::to_string(index));
    g->setTag(board::kCoinTag);
    if (!inPlay) g->setActive(false);
    g->transform()->setPosition(at);
    g->addComponent<Rigidbody>()->setDrag(board::kManDamping);
    g->getComponent<Rigidbody>()->setMass(board::kManMass);
    g->addComponent<CapsuleCollider>(board::kManRadius, board::kPieceCapsuleHeight)->setMaterial(material);
    auto* sr = g->addComponent<SpriteRenderer>();
    // 0 is black and 1 is white; any other type gets the queen's picture.
    sr->picture = type == 0 ? "board/man_black" : type == 1 ? "board/man_white" : "board/queen";
    // The picture spans the collider's diameter, so what is seen touching is what collides.
    sr->size = {2 * board::kManRadius, 2 * board::kManRadius};
    sr->sortingOrder = 2;
    return g;
}

GameObject* makeStrikerBody(Scene& s, const std::string& name, float z, float facingDeg, MaterialId material) {
    GameObject* body = s.createObject(name);
    body->setTag(board::kStrikerTag);
    body->transform()->setPosition({0, board::kPieceY, z});
    body->transform()->setEulerAngles({0, facingDeg, 0});
    body->addComponent<Rigidbody>()->setDrag(board::kStrikerDamping);
    body->getComponent<Rigidbody>()->setMass(board::kStrikerMass);
    auto* col = body->addComponent<CapsuleCollider>(board::kStrikerRadius, board::kPieceCapsuleHeight);
    col->setMaterial(material);
    // As a trigger it overlaps men without pushing them; whoever shoots it must clear the flag
    // first, or it passes through men and cushions.
    col->setTrigger(true);
    auto* sr = body->addComponent<SpriteRenderer>();
    sr->picture = "board/striker";
    sr->size = {2 * board::kStrikerRadius, 2 * board::kStrikerRadius};
    sr->sortingOrder = 4;
    return body;
}

}  // namespace scenes
