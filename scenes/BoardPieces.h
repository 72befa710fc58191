#pragma once
// The parts of a scene that every board has, made the same way wherever a board is shown: its
// materials, the camera over it, its surface, cushions and pockets.
#include <array>
#include <functional>
#include <string>

#include "platform/Components.h"

class PocketController;
class CameraBound;

namespace scenes {

struct BoardMaterials {
    engine::MaterialId striker = engine::kDefaultMaterial;
    engine::MaterialId man = engine::kDefaultMaterial;
    engine::MaterialId board = engine::kDefaultMaterial;
    engine::MaterialId cushion = engine::kDefaultMaterial;
};

// The four materials, in the order the computer's planning reads them back, and the ground.
BoardMaterials makeBoardMaterials(engine::Scene& s);

struct BoardCamera {
    engine::Camera* camera = nullptr;
    CameraBound* bound = nullptr;
};
// "Main Camera" looking down on the board, fitting it to any window.
BoardCamera makeBoardCamera(engine::Scene& s);

engine::GameObject* makeSprite(engine::Scene& s, const std::string& name, engine::Transform* parent,
                               const std::string& picture, engine::Vec2 size, int order,
                               engine::Color color = {1, 1, 1, 1});

struct BoardPockets {
    std::array<PocketController*, 4> controllers{};
    std::array<engine::Vec3, 4> centres{};
};
// The surface, the four cushions and the four pocket triggers; `dress` adds to each pocket as it
// is made.
BoardPockets makeBoardFrame(engine::Scene& s, const BoardMaterials& materials,
                            const std::function<void(engine::GameObject*, PocketController*)>& dress = {});

// Man `index` of the rosette (its name, tag, body, collider and picture) at `at`; out of play, it
// is made inactive before it has a body.
engine::GameObject* makeManBody(engine::Scene& s, int index, int type, engine::Vec3 at, engine::MaterialId material,
                                bool inPlay = true);

// A striker's body on a baseline: solid only while it is shot (its collider starts as a trigger).
engine::GameObject* makeStrikerBody(engine::Scene& s, const std::string& name, float z, float facingDeg,
                                    engine::MaterialId material);

}  // namespace scenes
