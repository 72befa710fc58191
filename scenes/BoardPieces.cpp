#include "scenes/BoardPieces.h"

#include "match/CameraBound.h"
#include "match/PocketController.h"
#include "scenes/BoardGeometry.h"

namespace scenes {

using namespace engine;

BoardMaterials makeBoardMaterials(Scene& s) {
    BoardMaterials m;
    PhysicsWorld* w = s.physics();
    if (!w) return m;
    m.striker = w->createMaterial(board::kStrikerMaterial);
    m.man = w->createMaterial(board::kManMaterial);
    m.board = w->createMaterial(board::kBoardMaterial);
    m.cushion = w->createMaterial(board::kCushionMaterial);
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
        if (dress) dress(g, pc);
        pockets.controllers[size_t(i)] = pc;
        pockets.centres[size_t(i)] = p.centre;
    }
    return pockets;
}

}  // namespace scenes
