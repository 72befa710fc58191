#pragma once
// A desktop window (or, on Android, the activity's surface) and the input it delivers.
#include <string>
#include <vector>

#include "platform/Renderer.h"

namespace engine {

struct InputEvent {
    enum class Kind {
        PointerDown, PointerMove, PointerUp,   // mouse, button 1; pixels
        FingerDown, FingerMove, FingerUp,      // touch; pixels of the window, `finger` tells them apart
        KeyDown,                               // `key`: the lower-case key name ("escape", "return", "e", "f1")
        TextInput,                             // `key`: UTF-8 text typed
        Quit, Resized, FocusLost, FocusGained,
    } kind = Kind::PointerMove;
    float x = 0, y = 0;
    long long finger = 0;
    std::string key;
    int width = 0, height = 0;  // Resized

    static InputEvent pointer(Kind k, float x, float y) {
        InputEvent e;
        e.kind = k;
        e.x = x;
        e.y = y;
        return e;
    }
    static InputEvent keyDown(std::string name) {
        InputEvent e;
        e.kind = Kind::KeyDown;
        e.key = std::move(name);
        return e;
    }
};

struct WindowPlacement {
    int x = -1, y = -1;          // -1: let the system place it
    int width = 540, height = 960;
    bool fullscreen = false;
    // For a placement remembered from an earlier run: the displays may have changed since.
    bool keepOnDisplay = false;  // a window (nearly) off every display comes back onto one
    bool fitDisplay = false;     // a window larger than its display shrinks to fit, keeping its shape
    // The system's GL was found to draw on the processor: draw in software from the start (finding
    // out again costs a GL start-up, a tenth of a second and a hundred megabytes).
    bool softwareDrawing = false;
};

// The usable part of one display (without panels and docks), in the window system's units.
struct DisplayArea {
    int x = 0, y = 0, width = 0, height = 0;
};

// Where the window goes on these displays, the main one first, as the placement's flags ask.
// Without displays, or without flags, the placement stays as it is.
WindowPlacement fitToDisplays(WindowPlacement p, const std::vector<DisplayArea>& displays);

class Window {
public:
    virtual ~Window() = default;
    virtual bool pollEvent(InputEvent& out) = 0;
    // Like pollEvent, but sleeps up to `seconds` for an event to come.
    virtual bool waitEvent(InputEvent& out, double seconds) {
        (void)seconds;
        return pollEvent(out);
    }
    virtual Renderer& renderer() = 0;
    virtual void size(int& width, int& height) const = 0;  // drawable size in pixels
    virtual WindowPlacement placement() const = 0;         // for remembering between runs
    virtual void setTitle(const std::string& title) = 0;
    // Puts text on the system's clipboard; false when it could not.
    virtual bool setClipboardText(const std::string& text) {
        (void)text;
        return false;
    }
};

}  // namespace engine
