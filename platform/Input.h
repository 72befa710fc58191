#pragma once
// Pointer, touches and keys as the game reads them during a frame. Screen points are pixels from
// the top-left corner of the window, y down.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Window.h"

namespace engine {

class GameObject;
class Selectable;

struct Touch {
    long long finger = 0;
    Vec2 position{};
    bool moved = false;  // since the previous frame
};

class Input {
public:
    bool pointerHeld() const { return held_; }
    Vec2 pointerPosition() const { return pointer_; }
    bool pointerMovedThisFrame() const { return movedThisFrame_; }
    int touchCount() const { return int(touches_.size()); }
    const std::vector<Touch>& touches() const { return touches_; }
    bool keyDown(const std::string& key) const { return keysThisFrame_.count(key) > 0; }
    // The collider pressed by the pointer, if any (held until release).
    GameObject* pressedObject() const { return pressed_; }
    // When the player last did anything (touched, typed, moved the mouse, came back to the
    // window), on the unscaled clock.
    double lastInputTime() const { return lastInput_; }

private:
    friend class Engine;
    bool held_ = false;
    double lastInput_ = 0.0;
    Vec2 pointer_{};
    bool movedThisFrame_ = false;
    std::vector<Touch> touches_;
    std::set<std::string> keysThisFrame_;
    GameObject* pressed_ = nullptr;
    std::uint64_t pressedId_ = 0;
    Selectable* pressedControl_ = nullptr;
    std::uint64_t pressedControlId_ = 0;
};

}  // namespace engine
