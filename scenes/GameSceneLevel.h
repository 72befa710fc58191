#pragma once
// The pieces of the game scene that only levels use: the star bar and the level's number on the
// challenge top bar, the reward pile of skill shots, where pocketed men fly, and the obstacles.
#include "match/MatchContext.h"
#include "platform/Engine.h"

class ColorManager;

namespace scenes {

// Runs once the challenge top bar (in `level`), the men and the theme exist; fills in the rest of
// `level`.
void buildLevelPieces(engine::Scene& s, LevelViews& level, ColorManager* theme, engine::Transform* mainPanel);

}  // namespace scenes
