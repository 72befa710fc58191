#pragma once
// The command line of tivolan.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    std::string dataDir;          // empty: the default place
    std::optional<std::uint64_t> seed;
    int width = 540;
    int height = 960;
    bool sizeGiven = false;
    bool headless = false;
    bool fullscreen = false;
    bool verbose = false;
    std::optional<double> seconds;
    std::optional<long long> frames;
    std::string screenshot;
    std::string dump;
    std::string script;
    std::string scene;            // start in this scene instead of the usual one
    std::string mode;             // local | practice | cpu: straight into a match
    std::string variant;          // freestyle | black-white
    std::string layout;           // a file of men positions for the match
    bool autoplay = false;        // both strikers play by themselves
    bool handsOff = false;        // the computer plays the player's own turns, in matches from the menus
    std::optional<long long> matches;  // with autoplay: play this many matches, one JSON line each
    std::string ai;               // classic | club | champion: the computer's level for this run
    std::string aiPlayer1;        // with autoplay: the level the first player plays itself at
    std::string platform = "desktop";  // desktop | android | iphone: whose branches the game takes
    bool adsFail = false;              // every ad load fails (the "no ad ready" branches)
    std::string clock;                 // YYYY-MM-DDTHH:MM:SS: the local time the game's clock starts at
    bool tuning = false;          // testers: F2 opens the physics tuning panel
    std::string physics;          // bullet | box2d; empty: the default backend
    std::string cloud;            // the record service's address (http://host:port); empty: none
    std::string socialSecretFile;  // the stand-in social provider's secret, shared with the service
    std::string remoteConfig;     // the remote configuration's file; empty: the data folder's
    std::string pushUrl;          // a push message's link, opened by the start-up scene
    std::optional<bool> network;  // --network on|off: the device's reachability pinned
    std::optional<int> level;          // straight into this challenge level
    std::optional<int> skillShot;      // straight into this skill-shot level
    std::string levelTool;             // a schedule of the level tool, or "curate"
    bool preview = false;              // with the level tool: stay open in a window and show the layouts
};

struct ParseResult {
    Options options;
    std::string error;  // one line; empty when the command line is fine
};

ParseResult parseCommandLine(const std::vector<std::string>& args);

// A local time of day given on the command line (--clock), not yet checked against the calendar.
struct ClockStart {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
std::optional<ClockStart> parseClock(const std::string& text);
std::string usage();

}  // namespace app
