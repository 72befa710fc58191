#pragma once
// The board of the game scene as the computer rebuilds it off screen: the same bodies, materials
// and stepping the scene itself makes, from the numbers of BoardGeometry.h.
#include <memory>

#include "ai/BoardModel.h"

namespace scenes {

std::shared_ptr<const ai::BoardModel> describeBoard(ai::WorldFactory makeWorld);

}  // namespace scenes
