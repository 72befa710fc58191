#pragma once
// The game's scenes and the engine settings they need.
#include <string>

#include "platform/Engine.h"
#include "platform/UI.h"

namespace scenes {

void configureEngine(engine::Engine& e);
void registerAll(engine::Engine& e);
std::string startScene();

// Building blocks shared by the scene builders.
// Rounded corners for an Image showing "ui/panel", whatever its size.
void roundCorners(engine::Image* img, float border = 36.0f);
engine::GameObject* makeCanvas(engine::Scene& s, const std::string& name, int sortingOrder = 0);
engine::GameObject* makePanel(engine::Scene& s, const std::string& name, engine::Transform* parent, engine::Color c);
engine::Text* makeText(engine::Scene& s, const std::string& name, engine::Transform* parent, const std::string& text,
                       float size, engine::Color c = {1, 1, 1, 1});
engine::Button* makeButton(engine::Scene& s, const std::string& name, engine::Transform* parent, const std::string& label,
                           engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, engine::Color c);

}  // namespace scenes
