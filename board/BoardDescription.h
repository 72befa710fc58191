#pragma once
// The board of the game scene as it is rebuilt off screen (the computer's planning, the service's
// judging of live matches): the same bodies, materials and stepping the scene itself makes, from the
// numbers of BoardGeometry.h.
#include <memory>

#include "ai/BoardModel.h"

namespace board {

std::shared_ptr<const ai::BoardModel> describeBoard(ai::WorldFactory makeWorld);

}  // namespace board
