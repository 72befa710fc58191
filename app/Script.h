#pragma once
// The automation language: one command a line, run against the game clock.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace app {

// The longest a script (or the command line) may make the game run: a day of game time.
inline constexpr double kMaxWaitSeconds = 24 * 3600.0;
inline constexpr double kMaxFrames = kMaxWaitSeconds * 60;
// A script is a text of commands, a layout one of entries; anything near this size is neither.
inline constexpr std::size_t kMaxScriptBytes = std::size_t(4) << 20;

struct ScriptCommand {
    enum class Kind {
        Wait, Frames, Down, Move, Up, Drag, Tap, TapText, Key, Type, Screenshot, Dump, Prefs, Network,
        Pause, Resume, PushUrl, Quit
    } kind;
    int line = 0;
    std::vector<double> numbers;
    std::string text;
};

struct Script {
    std::vector<ScriptCommand> commands;
};

// Checks the whole text; on the first fault returns false with "script FILE:LINE: what".
bool parseScript(const std::string& source, const std::string& fileName, Script& out, std::string& error);

// What the runner needs from the program around it.
struct ScriptHost {
    std::function<bool(const std::string& file, std::string& error)> screenshot;
    std::function<bool(const std::string& file, std::string& error)> dump;
    std::function<bool(const std::string& file, std::string& error)> prefs;
};

class ScriptRunner {
public:
    ScriptRunner(Script script, std::string fileName, ScriptHost host)
        : script_(std::move(script)), file_(std::move(fileName)), host_(std::move(host)) {}
    // Called before each frame: feeds input for this frame. Returns false on a runtime error.
    bool beforeFrame(engine::Engine& e, std::string& error);
    // Every command done, the last wait included.
    bool finished() const {
        return pc_ >= script_.commands.size() && !dragging_ && !tapUpPending_ && waitUntil_ < 0 && framesLeft_ <= 0;
    }
    bool quitRequested() const { return quit_; }

private:
    bool step(engine::Engine& e, const ScriptCommand& c, std::string& error, bool& wait);
    Script script_;
    std::string file_;
    ScriptHost host_;
    size_t pc_ = 0;
    double waitUntil_ = -1;
    long long framesLeft_ = 0;
    bool dragging_ = false;
    double dragStart_ = 0, dragSeconds_ = 0;
    engine::Vec2 dragFrom_{}, dragTo_{};
    bool tapUpPending_ = false;
    engine::Vec2 tapAt_{};
    bool quit_ = false;
};

// The screen point where an object is drawn (a screen element's centre).
bool objectScreenPoint(const engine::GameObject* g, engine::Vec2& out);

}  // namespace app
