// The window on SDL's dummy video driver: no display needed, events are injected into SDL's queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/backends/sdl/SdlRenderer.h"
#include "platform/backends/sdl/SdlWindow.h"
#include "tests/sdl/SdlTestSupport.h"

using namespace engine;
using sdltest::near;

namespace {

// Each test gets a window of its own, opened with the default placement. SDL's handle is kept
// beside the engine's, because injected window, mouse and key events must carry the SDL window id.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before the window is created: SDL reads the variable when its video subsystem
        // starts.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        std::string error;
        window = createSdlWindow("Tivolan test", WindowPlacement{}, error);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use both
        // pointers without checking them.
        ASSERT_TRUE(window) << error;
        sdlWindow = findWindow();
        ASSERT_NE(sdlWindow, nullptr);
    }

    // The one window of this process; ids are not reused, so look further than 1.
    static SDL_Window* findWindow() {
        for (Uint32 id = 1; id < 1000; ++id) {
            if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
        }
        return nullptr;
    }

    // Polls until the window has nothing more to report and returns the translated events in the
    // order they came. Called first in a test, it throws away what opening the window queued.
    std::vector<InputEvent> drain() {
        std::vector<InputEvent> events;
        InputEvent e;
        while (window->pollEvent(e)) events.push_back(e);
        return events;
    }

    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // value on error, so a filtered event fails the test too. SDL copies the event, so callers may
    // change theirs and push it again.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

    // `which` names the device: SDL_TOUCH_MOUSEID there marks a mouse event that SDL made up from
    // a touch.
    SDL_Event mouseButton(Uint32 type, Uint32 which, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(sdlWindow);
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        return e;
    }

    SDL_Event key(SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = SDL_GetWindowID(sdlWindow);
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    // Fingers are placed by fractions of the window, 0 to 1, as SDL reports them, not by pixels.
    // No window id is filled in.
    SDL_Event finger(Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    std::unique_ptr<Window> window;
    // Looked up, not owned: nothing in the fixture destroys it.
    SDL_Window* sdlWindow = nullptr;
};

TEST_F(SdlWindowTest, OpensPortraitAndDrawsWhatAScreenshotReadsBack) {
    int w = 0, h = 0;
    window->size(w, h);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);

    std::string error;
    // Nothing has been rendered yet, so there is no frame to save and the call has to report
    // failure.
    EXPECT_FALSE(window->renderer().saveScreenshot(sdltest::tempPng("early"), error));

    sdltest::MapSource source;
    DrawList list;
    list.width = w;
    list.height = h;
    DrawCmd red;
    // Centred at (100, 200) and 50 wide and high, the square covers 75 to 125 across and 175 to
    // 225 down. The first pixel read below is its centre; the second, (300, 600), lies far outside
    // and must be the black background.
    red.cx = 100;
    red.cy = 200;
    red.w = 50;
    red.h = 50;
    red.color = {1, 0, 0, 1};
    list.cmds = {red};
    window->renderer().render(list, source);
    sdltest::Image img = sdltest::snapshot(window->renderer());
    // Fatal checks, since reading a pixel of an empty or smaller image would run past its buffer.
    ASSERT_EQ(img.width, 540);
    ASSERT_EQ(img.height, 960);
    EXPECT_TRUE(near(img.at(100, 200), 255, 0, 0));
    EXPECT_TRUE(near(img.at(300, 600), 0, 0, 0));
}

TEST_F(SdlWindowTest, TranslatesMouseFingersAndKeys) {
    drain();  // whatever the driver queued on opening
    const SDL_TouchID touch = 7;
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 10, 20));
    push(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, SDL_BUTTON_LEFT, 30, 40));  // SDL's copy of a touch
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_RIGHT, 10, 20));
    {
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.windowID = SDL_GetWindowID(sdlWindow);
        m.motion.x = 15;
        m.motion.y = 25;
        push(m);
    }
    push(mouseButton(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_LEFT, 16, 26));
    push(finger(SDL_FINGERDOWN, touch, 3, 0.5f, 0.25f));
    push(finger(SDL_FINGERMOTION, touch, 3, 0.25f, 0.5f));
    push(finger(SDL_FINGERUP, touch, 3, 0.25f, 0.5f));
    push(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.1f, 0.1f));  // SDL's copy of the mouse
    push(key(SDLK_ESCAPE));
    push(key(SDLK_RETURN));
    push(key(SDLK_SPACE));
    push(key(SDLK_e));
    push(key(SDLK_e, true));  // auto-repeat
    push(key(SDLK_F1));

    using K = InputEvent::Kind;
    std::vector<InputEvent> ev = drain();
    // Fifteen events went in and four must vanish: the mouse copy of a touch, the right button,
    // the touch copy of the mouse and the repeated "e". The check is fatal because the lines below
    // index up to ev[10].
    ASSERT_EQ(ev.size(), 11u);
    EXPECT_EQ(ev[0].kind, K::PointerDown);
    EXPECT_EQ(ev[0].x, 10);
    EXPECT_EQ(ev[0].y, 20);
    EXPECT_EQ(ev[1].kind, K::PointerMove);
    EXPECT_EQ(ev[1].x, 15);
    EXPECT_EQ(ev[2].kind, K::PointerUp);
    EXPECT_EQ(ev[2].y, 26);
    EXPECT_EQ(ev[3].kind, K::FingerDown);
    // 0.5 of the width 540 is 270 and 0.25 of the height 960 is 240; after the move, 0.25 and 0.5
    // give 135 and 480.
    EXPECT_FLOAT_EQ(ev[3].x, 270);  // normalised by SDL, pixels for us
    EXPECT_FLOAT_EQ(ev[3].y, 240);
    EXPECT_EQ(ev[3].finger, 3);
    EXPECT_EQ(ev[4].kind, K::FingerMove);
    EXPECT_FLOAT_EQ(ev[4].x, 135);
    EXPECT_FLOAT_EQ(ev[4].y, 480);
    EXPECT_EQ(ev[5].kind, K::FingerUp);
    std::vector<std::string> keys;
    for (int i = 6; i < 10; ++i) {
        EXPECT_EQ(ev[i].kind, K::KeyDown);
        keys.push_back(ev[i].key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"escape", "return", "space", "e"}));
    // "f1" following directly on the single "e" shows that the auto-repeat was dropped and not
    // merely delayed.
    EXPECT_EQ(ev[10].kind, K::KeyDown);
    EXPECT_EQ(ev[10].key, "f1");
}

TEST_F(SdlWindowTest, ReportsQuitFocusAndResize) {
    drain();
    using K = InputEvent::Kind;
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.windowID = SDL_GetWindowID(sdlWindow);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(focus);
    focus.window.windowID = SDL_GetWindowID(sdlWindow) + 100;  // another window's
    push(focus);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    std::vector<InputEvent> ev = drain();
    // The third focus event carries a foreign window id and must be ignored, which leaves lost,
    // gained and quit in the order pushed.
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].kind, K::FocusLost);
    EXPECT_EQ(ev[1].kind, K::FocusGained);
    EXPECT_EQ(ev[2].kind, K::Quit);

    SDL_SetWindowSize(sdlWindow, 600, 800);
    ev = drain();
    // Resizing through SDL may queue other window events as well, so the wanted one is searched
    // for instead of expected at a fixed place.
    auto resized = std::find_if(ev.begin(), ev.end(), [](const InputEvent& e) { return e.kind == K::Resized; });
    ASSERT_NE(resized, ev.end());
    EXPECT_EQ(resized->width, 600);
    EXPECT_EQ(resized->height, 800);
    WindowPlacement p = window->placement();
    EXPECT_EQ(p.width, 600);
    EXPECT_EQ(p.height, 800);
    EXPECT_FALSE(p.fullscreen);
}

// Does without the fixture, which would already have opened a window at the default placement. The
// asked rectangle ends at 440 across and 730 down, inside the dummy display, and must come back
// unchanged.
TEST(SdlWindowPlacement, OpensAtTheRememberedSize) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowPlacement asked;
    asked.x = 40;
    asked.y = 30;
    asked.width = 400;
    asked.height = 700;
    std::string error;
    auto window = createSdlWindow("Tivolan", asked, error);
    ASSERT_TRUE(window) << error;
    int w = 0, h = 0;
    window->size(w, h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 700);
    WindowPlacement p = window->placement();
    EXPECT_EQ(p.x, 40);
    EXPECT_EQ(p.y, 30);
    EXPECT_EQ(p.width, 400);
    EXPECT_EQ(p.height, 700);
    window->setTitle("Tivolan - renamed");
}

// The square request is cut to the display's height and stays square: 768 x 768, not 1024 x 768.
// The far-off x of 5000 is then pulled back to 1024 - 768 = 256, where the right edge meets the
// display's, and y drops from 40 to 0 because the full height leaves no room.
TEST(SdlWindowPlacement, ARememberedPlacementFitsTheDisplay) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // one display of 1024x768
    WindowPlacement asked;
    asked.x = 5000;
    asked.y = 40;
    asked.width = 8192;
    asked.height = 8192;
    asked.keepOnDisplay = asked.fitDisplay = true;
    std::string error;
    auto window = createSdlWindow("Tivolan", asked, error);
    ASSERT_TRUE(window) << error;
    int w = 0, h = 0;
    window->size(w, h);
    EXPECT_EQ(w, 768);
    EXPECT_EQ(h, 768);
    WindowPlacement p = window->placement();
    EXPECT_EQ(p.x, 1024 - 768);
    EXPECT_EQ(p.y, 0);
    EXPECT_EQ(p.width, 768);
}

TEST(SdlWindowPlacement, FullscreenRemembersTheWindowedSize) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    WindowPlacement asked;
    asked.width = 400;
    asked.height = 700;
    asked.fullscreen = true;
    std::string error;
    auto window = createSdlWindow("Tivolan", asked, error);
    ASSERT_TRUE(window) << error;
    InputEvent e;
    // Handles whatever going fullscreen queued before the placement is read, so a size event from
    // the switch would show up here if it overwrote the windowed size.
    while (window->pollEvent(e)) {
    }
    WindowPlacement p = window->placement();
    EXPECT_TRUE(p.fullscreen);
    EXPECT_EQ(p.width, 400);  // what to come back to when leaving fullscreen next run
    EXPECT_EQ(p.height, 700);
}

TEST(SdlWindowPlacement, NoVideoDriverIsAnErrorNotACrash) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    std::string error;
    auto window = createSdlWindow("Tivolan", WindowPlacement{}, error);
    EXPECT_FALSE(window);
    EXPECT_FALSE(error.empty());
    // The environment belongs to the whole process, so the working driver is put back for tests
    // that run after this one.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
}

}  // namespace
