#pragma once
// The dressing of the game scene: the backdrop, the slider backings and glows, the layered board
// of the composer, and the ColorManager that dresses every match from the shop's items in use.
#include "platform/Engine.h"

class GameManager;

namespace scenes {

// Runs once the board, men, strikers, sliders and panels exist and `gm` knows them.
void buildMatchTheme(engine::Scene& s, GameManager* gm);

}  // namespace scenes
