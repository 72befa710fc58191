#pragma once
// The game's scenes and the engine settings they need.
#include <string>

#include "platform/Engine.h"
#include "platform/UI.h"

class DataManager;
class SettingsManager;

namespace scenes {

void configureEngine(engine::Engine& e);
void registerAll(engine::Engine& e);
// Where the game starts: the start-up scene "logo".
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

// The long-lived data hub: the one of the run, or one made here (a scene started straight from the
// command line); `recordNow`: its player record is read at once, for a scene that needs it built.
DataManager* ensureHub(engine::Scene& s, bool recordNow);

// The home menu "Home2" and the results scene "SceneOver".
void buildHome(engine::Scene& s);
void buildSceneOver(engine::Scene& s);

// The music, sound and vibration switches, stacked over the whole of `parent` (which should be at
// least about 700 x 450 canvas units), run by the returned SettingsManager. For the settings view
// and the match's pause panel.
SettingsManager* buildSettingsSwitches(engine::Scene& s, engine::Transform* parent);

}  // namespace scenes
