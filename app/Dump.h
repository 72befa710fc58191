#pragma once
// JSON views of a frame and of the preference store, a stable interface for tools.
#include <nlohmann/json.hpp>

#include "platform/Engine.h"

namespace app {

nlohmann::ordered_json dumpScene(const engine::Engine& e);
nlohmann::ordered_json dumpPrefs();
// Writes to the file, or to stdout for "-".
bool writeJson(const nlohmann::ordered_json& j, const std::string& target, std::string& error);

}  // namespace app
