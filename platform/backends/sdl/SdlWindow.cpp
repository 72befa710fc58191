#include "platform/backends/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/backends/sdl/SdlCanvas.h"

namespace engine {
namespace {

class WindowRenderer final : public Renderer, public sdl::CanvasOwner {
public:
    explicit WindowRenderer(SDL_Renderer* renderer)
        : renderer_(renderer), canvas_(std::make_unique<sdl::Canvas>(renderer)) {}

    void render(const DrawList& list, PictureSource& pictures) override {
        canvas_->draw(list, &pictures);
        // After present the back buffer is undefined, so a screenshot draws this list again.
        last_ = list;
        hasFrame_ = true;
        SDL_RenderPresent(renderer_);
    }

    bool saveScreenshot(const std::string& path, std::string& error) override {
        if (!hasFrame_) {
            error = "no frame has been rendered yet";
            return false;
        }
        canvas_->draw(last_, nullptr);  // every picture of it is cached already
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32,
                                                           SDL_PIXELFORMAT_RGB888);
        if (!shot) {
            error = std::string("cannot make a surface for the screenshot: ") + SDL_GetError();
            return false;
        }
        bool ok = false;
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels, shot->pitch) != 0) {
            error = std::string("cannot read the frame back: ") + SDL_GetError();
        } else {
            ok = sdl::savePng(shot, path, error);
        }
        SDL_FreeSurface(shot);
        return ok;
    }

    const sdl::Canvas& canvas() const override { return *canvas_; }
    void dropTextures() { canvas_->dropTextures(); }

private:
    SDL_Renderer* renderer_;
    std::unique_ptr<sdl::Canvas> canvas_;
    DrawList last_;
    bool hasFrame_ = false;
};

std::string lowerKeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

class SdlWindow final : public Window {
public:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer, const WindowPlacement& placement)
        : window_(window),
          sdlRenderer_(renderer),
          renderer_(std::make_unique<WindowRenderer>(renderer)),
          windowed_(placement) {
        windowed_.fullscreen = false;
        if (!isFullscreen()) rememberWindowed();
    }

    ~SdlWindow() override {
        renderer_.reset();
        SDL_DestroyRenderer(sdlRenderer_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool pollEvent(InputEvent& out) override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (translate(e, out)) return true;
        }
        return false;
    }

    Renderer& renderer() override { return *renderer_; }

    void size(int& width, int& height) const override {
        width = height = 0;
        SDL_GetRendererOutputSize(sdlRenderer_, &width, &height);
    }

    WindowPlacement placement() const override {
        WindowPlacement p = windowed_;
        if (isFullscreen()) {
            p.fullscreen = true;
        } else {
            SDL_GetWindowPosition(window_, &p.x, &p.y);
            SDL_GetWindowSize(window_, &p.width, &p.height);
        }
        return p;
    }

    void setTitle(const std::string& title) override { SDL_SetWindowTitle(window_, title.c_str()); }

private:
    bool isFullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

    void rememberWindowed() {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    }

    // Window coordinates (points) to drawable pixels, which differ on high-DPI screens.
    void toPixels(int x, int y, InputEvent& out) const {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        size(dw, dh);
        out.x = ww > 0 ? float(x) * float(dw) / float(ww) : float(x);
        out.y = wh > 0 ? float(y) * float(dh) / float(wh) : float(y);
    }

    bool translate(const SDL_Event& e, InputEvent& out) {
        out = InputEvent{};
        switch (e.type) {
        case SDL_QUIT:
            out.kind = InputEvent::Kind::Quit;
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != SDL_GetWindowID(window_)) return false;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_DISPLAY_CHANGED:  // another screen may have another pixel density
                if (!isFullscreen()) rememberWindowed();
                out.kind = InputEvent::Kind::Resized;
                size(out.width, out.height);
                return true;
            case SDL_WINDOWEVENT_MOVED:
                if (!isFullscreen()) rememberWindowed();
                return false;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                out.kind = InputEvent::Kind::FocusLost;
                return true;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                out.kind = InputEvent::Kind::FocusGained;
                return true;
            default:
                return false;
            }
        case SDL_APP_WILLENTERBACKGROUND:  // Android: the activity goes away
            out.kind = InputEvent::Kind::FocusLost;
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            out.kind = InputEvent::Kind::FocusGained;
            return true;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            renderer_->dropTextures();
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; SDL's mouse copies of them would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown : InputEvent::Kind::PointerUp;
            toPixels(e.button.x, e.button.y, out);
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            out.kind = InputEvent::Kind::PointerMove;
            toPixels(e.motion.x, e.motion.y, out);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;  // touch copies of the mouse
            out.kind = e.type == SDL_FINGERDOWN   ? InputEvent::Kind::FingerDown
                       : e.type == SDL_FINGERUP ? InputEvent::Kind::FingerUp
                                                : InputEvent::Kind::FingerMove;
            int dw = 0, dh = 0;
            size(dw, dh);
            // SDL gives fingers in 0..1 of the window.
            out.x = e.tfinger.x * float(dw);
            out.y = e.tfinger.y * float(dh);
            out.finger = static_cast<long long>(e.tfinger.fingerId);
            return true;
        }
        case SDL_TEXTINPUT:
            out.kind = InputEvent::Kind::TextInput;
            out.key = e.text.text;
            return true;
        case SDL_KEYDOWN: {
            // Held backspace repeats, as text fields expect; other keys act once.
            if (e.key.repeat && e.key.keysym.sym != SDLK_BACKSPACE) return false;
            std::string name = lowerKeyName(e.key.keysym.sym);
            if (name.empty()) return false;
            out.kind = InputEvent::Kind::KeyDown;
            out.key = std::move(name);
            return true;
        }
        default:
            return false;
        }
    }

    SDL_Window* window_;
    SDL_Renderer* sdlRenderer_;
    std::unique_ptr<WindowRenderer> renderer_;
    WindowPlacement windowed_;  // size and position outside fullscreen, to be restored next run
};

// The displays as they are now, the main one first; video must be started.
std::vector<DisplayArea> usableDisplays() {
    std::vector<DisplayArea> out;
    const int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
        if (r.w > 0 && r.h > 0) out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

}  // namespace

std::unique_ptr<Window> createSdlWindow(const std::string& title, const WindowPlacement& placement,
                                        std::string& error) {
    // Touches are delivered once, as finger events; the mouse never pretends to be a finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    WindowPlacement defaults;
    WindowPlacement fitted = placement;
    if (fitted.width <= 0) fitted.width = defaults.width;
    if (fitted.height <= 0) fitted.height = defaults.height;
    fitted = fitToDisplays(fitted, usableDisplays());
    int width = fitted.width;
    int height = fitted.height;
    int x = fitted.x >= 0 ? fitted.x : int(SDL_WINDOWPOS_UNDEFINED);
    int y = fitted.y >= 0 ? fitted.y : int(SDL_WINDOWPOS_UNDEFINED);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (placement.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
    if (!window) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    WindowPlacement requested = fitted;
    return std::make_unique<SdlWindow>(window, renderer, requested);
}

}  // namespace engine
