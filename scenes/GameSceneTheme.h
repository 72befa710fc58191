#pragma once
// The dressing of the game scene: the backdrop, the slider backings and glows, the layered board
// of the composer, and the ColorManager that dresses every match from the shop's items in use.
#include <array>

#include "platform/Engine.h"

class ColorManager;
class PlayerManager;

namespace scenes {

// What the dressing dresses besides the board and its men.
struct ThemedParts {
    std::array<engine::GameObject*, 2> strikerBodies{};
    std::array<engine::GameObject*, 2> sliders{};
    PlayerManager* players = nullptr;
    engine::GameObject* challengeBar = nullptr;
};

// Runs once the board, men, strikers, sliders and panels exist.
ColorManager* buildMatchTheme(engine::Scene& s, const ThemedParts& parts);

}  // namespace scenes
