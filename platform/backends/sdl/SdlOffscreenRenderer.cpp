/*
 * Renders DrawLists into memory so that frames can be saved as PNG without a window. The factory
 * builds a surface and a software renderer on top of it, then hands both to the object, which owns
 * them from then on. Each render goes through the canvas into that surface, and saveScreenshot
 * reads the same surface, so it fails until one frame has been rendered.
 */
#include <SDL.h>

#include <algorithm>

#include "platform/backends/sdl/SdlCanvas.h"
#include "platform/backends/sdl/SdlRenderer.h"

namespace engine {
namespace {

// SDL's software renderer drawing into a plain surface: no SDL_Init, no video driver, no display.
class OffscreenRenderer final : public Renderer, public sdl::CanvasOwner {
public:
    OffscreenRenderer(SDL_Surface* surface, SDL_Renderer* renderer)
        : surface_(surface), renderer_(renderer), canvas_(std::make_unique<sdl::Canvas>(renderer)) {}

    ~OffscreenRenderer() override {
        // The canvas goes while its renderer still exists, and the surface goes last because the
        // renderer draws into it.
        canvas_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }

    void render(const DrawList& list, PictureSource& pictures) override {
        canvas_->draw(list, &pictures);
        // SDL may queue draw commands; the flush puts their pixels into the surface before
        // saveScreenshot reads it.
        SDL_RenderFlush(renderer_);
        rendered_ = true;
    }

    bool saveScreenshot(const std::string& path, std::string& error) override {
        if (!rendered_) {
            error = "no frame has been rendered yet";
            return false;
        }
        return sdl::savePng(surface_, path, error);
    }

    const sdl::Canvas& canvas() const override { return *canvas_; }

private:
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    std::unique_ptr<sdl::Canvas> canvas_;
    bool rendered_ = false;
};

}  // namespace

std::unique_ptr<Renderer> createOffscreenRenderer(int width, int height) {
    // Sizes below 1 are raised to 1, so 0 x 600 gives a 1 x 600 surface.
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Opaque like a screen, so a screenshot never comes out see-through.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) return nullptr;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<OffscreenRenderer>(surface, renderer);
}

}  // namespace engine
