#pragma once
// How the next game scene is to be built, beyond the match settings: set by the command line.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace scenes {

struct LayoutEntry {
    engine::Vec3 pos;  // x, height, z as written
    int type = 0;      // 0 black, 1 white, 2 queen
};

struct GameSceneOptions {
    std::optional<std::vector<LayoutEntry>> layout;  // men not listed start off the board
    bool autoplay = false;                          // both strikers play by themselves
    // Told of every match that played itself; returns whether to play another.
    std::function<bool(const struct MatchReport&)> onMatchEnd;
};

GameSceneOptions& gameSceneOptions();

// "x:height:z:type" entries, comma-separated. On a fault: false and one line naming the entry.
bool parseLayout(const std::string& text, std::vector<LayoutEntry>& out, std::string& error);

}  // namespace scenes
