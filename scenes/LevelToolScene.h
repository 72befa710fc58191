#pragma once
// The level tool's scene "LevelGenerator": runs one schedule of the tool as it starts and, in a
// window, shows the layouts it made on a board.
#include <functional>
#include <string>

#include "platform/Engine.h"

namespace scenes {

struct LevelToolOptions {
    std::string batch = "generateQuorilLevels";
    std::string dataDir;  // the output goes here
    // Told once the schedule has run and been saved.
    std::function<void(bool ok, const std::string& message)> onFinished;
};

LevelToolOptions& levelToolOptions();
void buildLevelTool(engine::Scene& s);

}  // namespace scenes
