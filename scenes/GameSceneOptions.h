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
    bool handsOff = false;                          // the computer plays the player's own turns
    bool tuning = false;                            // testers: F2 opens the physics tuning panel
    // Told of every match that played itself; returns whether to play another.
    std::function<bool(const struct MatchReport&)> onMatchEnd;
};

GameSceneOptions& gameSceneOptions();

// What is wrong with a layout: the entry (from 1; 0 for the whole text), its text as written
// (raw: quote it only through an escaping excerpt) and why.
struct LayoutFault {
    int entry = 0;
    std::string text;
    std::string why;
};

// "x:height:z:type" entries, comma-separated. On a fault: false and what is wrong.
bool parseLayout(const std::string& text, std::vector<LayoutEntry>& out, LayoutFault& fault);

}  // namespace scenes
