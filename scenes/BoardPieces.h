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

}  // namespace scenes
