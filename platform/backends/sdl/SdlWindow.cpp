#include "platform/backends/sdl/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/backends/sdl/SdlCanvas.h"

namespace engine {
namespace {

// Draws into a picture of its own that stays from frame to frame (a target texture, or with SDL's
// software renderer the window's own surface), so that a frame only repaints where the list
// changed and an unchanged frame is not presented at all.
class WindowRenderer final : public Renderer, public sdl::CanvasOwner {
public:
    explicit WindowRenderer(SDL_Renderer* renderer)
        : renderer_(renderer), canvas_(std::make_unique<sdl::Canvas>(renderer)) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(renderer_, &info) == 0) {
            software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
            targets_ = !software_ && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
        }
        canvas_->setSoftware(software_);
    }
    ~WindowRenderer() override {
        if (target_) SDL_DestroyTexture(target_);
    }

    void render(const DrawList& list, PictureSource& pictures) override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        bool whole = !hasFrame_ || w != shownW_ || h != shownH_;
        if (targets_ && (!target_ || whole)) whole |= makeTarget(w, h);
        const bool kept = software_ || target_;  // what was drawn is still there
        if (!kept) whole = true;
        if (!whole && list == last_) {
            if (repaint_) present();
            return;
        }
        if (target_) SDL_SetRenderTarget(renderer_, target_);
        if (whole) {
            canvas_->draw(list, &pictures);
            ++wholeFrames_;
        } else {
            canvas_->drawChanges(last_, list, &pictures);
            ++partialFrames_;
        }
        last_ = list;
        hasFrame_ = true;
        shownW_ = w;
        shownH_ = h;
        if (!whole && software_ && !target_ && !repaint_) {
            presentChanges();
        } else {
            present();
        }
    }

    bool saveScreenshot(const std::string& path, std::string& error) override {
        if (!hasFrame_) {
            error = "no frame has been rendered yet";
            return false;
        }
        if (target_) {
            SDL_SetRenderTarget(renderer_, target_);  // it holds the last frame
        } else {
            canvas_->draw(last_, nullptr);  // after present the back buffer is undefined; all cached
        }
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32,
                                                           SDL_PIXELFORMAT_RGB888);
        bool ok = false;
        if (!shot) {
            error = std::string("cannot make a surface for the screenshot: ") + SDL_GetError();
        } else if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels, shot->pitch) != 0) {
            error = std::string("cannot read the frame back: ") + SDL_GetError();
        } else {
            ok = sdl::savePng(shot, path, error);
        }
        if (shot) SDL_FreeSurface(shot);
        if (target_) SDL_SetRenderTarget(renderer_, nullptr);
        return ok;
    }

    const sdl::Canvas& canvas() const override { return *canvas_; }
    void dropTextures() {
        canvas_->dropTextures();
        if (target_) SDL_DestroyTexture(target_);
        target_ = nullptr;
        hasFrame_ = false;
    }
    // The system lost what the window showed (uncovered, restored): show it again.
    void repaint() { repaint_ = true; }
    long long wholeFrames() const { return wholeFrames_; }
    long long partialFrames() const { return partialFrames_; }

private:
    // True when a new target was made (its content is undefined).
    bool makeTarget(int w, int h) {
        if (target_) {
            int tw = 0, th = 0;
            SDL_QueryTexture(target_, nullptr, nullptr, &tw, &th);
            if (tw == w && th == h) return false;
            SDL_DestroyTexture(target_);
        }
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, std::max(w, 1),
                                    std::max(h, 1));
        if (target_) SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
        else targets_ = false;  // draw straight to the window from now on
        return true;
    }

    // Software drawing goes straight into the window's surface: only what was repainted is sent to
    // the screen, instead of SDL's copy of the whole window on every present.
    void presentChanges() {
        const std::vector<SDL_Rect>& rects = canvas_->lastRepaintedRects();
        SDL_Window* window = SDL_RenderGetWindow(renderer_);
        if (rects.empty()) return;
        SDL_RenderFlush(renderer_);
        if (!window || SDL_UpdateWindowSurfaceRects(window, rects.data(), int(rects.size())) != 0) present();
    }

    void present() {
        if (target_) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer_);
        repaint_ = false;
    }

    SDL_Renderer* renderer_;
    std::unique_ptr<sdl::Canvas> canvas_;
    SDL_Texture* target_ = nullptr;
    bool software_ = false;
    bool targets_ = false;
    DrawList last_;
    bool hasFrame_ = false;
    bool repaint_ = false;
    int shownW_ = 0, shownH_ = 0;
    long long wholeFrames_ = 0, partialFrames_ = 0;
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

    bool waitEvent(InputEvent& out, double seconds) override {
        if (pollEvent(out)) return true;
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, std::max(1, int(seconds * 1000.0))) == 0) return false;
        return translate(e, out) || pollEvent(out);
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
    bool setClipboardText(const std::string& text) override { return SDL_SetClipboardText(text.c_str()) == 0; }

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
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
                renderer_->repaint();
                return false;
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

// Without a render node there is no graphics driver for GL to use: it could only draw on the
// processor, and starting it just to find that out costs a tenth of a second.
bool mayHaveGraphicsDriver() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

// A renderer on OpenGL whose driver is one of Mesa's software rasterisers. Someone who asked for a
// renderer by name (SDL_RENDER_DRIVER) keeps it.
bool rasterisesOnTheCpu(SDL_Renderer* renderer) {
    if (const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER); asked && *asked) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    const std::string name = info.name;
    if (name.rfind("opengl", 0) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString || !SDL_GL_GetCurrentContext()) return false;
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* r = getString(kGlRenderer);
    if (!r) return false;
    std::string gl(reinterpret_cast<const char*>(r));
    std::transform(gl.begin(), gl.end(), gl.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos ||
           gl.find("software") != std::string::npos;
}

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
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    bool software = (placement.softwareDrawing || !mayHaveGraphicsDriver()) && !(asked && *asked);
    SDL_Renderer* renderer =
        software ? nullptr : SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer && rasterisesOnTheCpu(renderer)) {
        // A GL that draws on the processor (no graphics driver, a virtual display) spends far more
        // on our few quads than SDL's own software drawing does, and uses every core for it.
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        software = true;
    }
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // nor show it through that GL
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    WindowPlacement requested = fitted;
    requested.softwareDrawing = software;
    return std::make_unique<SdlWindow>(window, renderer, requested);
}

}  // namespace engine
