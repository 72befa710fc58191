#pragma once
// The pieces of the game scene that only levels use: the star bar and the level's number on the
// challenge top bar, the reward pile of skill shots, where pocketed men fly, and the obstacles.
#include "platform/Engine.h"

class GameManager;

namespace scenes {

// Runs once the challenge top bar, the men and the match controller exist.
void buildLevelPieces(engine::Scene& s, GameManager* gm);

}  // namespace scenes
