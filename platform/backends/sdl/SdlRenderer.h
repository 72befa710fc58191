#pragma once
// SDL drawing of the engine's DrawLists without a window: headless runs, tests, screenshots.
#include <cstddef>
#include <memory>

#include "platform/Renderer.h"
#include "platform/backends/sdl/SdlText.h"

namespace engine {

// Draws into a software surface of width x height; needs no display and no video driver.
// A DrawList of another size is scaled to fit.
std::unique_ptr<Renderer> createOffscreenRenderer(int width, int height);

// What an SDL renderer (offscreen or a window's) keeps cached, for diagnostics and tests.
struct RenderCacheStats {
    std::size_t pictures = 0;       // names looked up, including those that yielded nothing
    std::size_t textTextures = 0;   // rendered texts kept; bounded
};
// Zeroes for a renderer that is not one of the SDL backend's.
RenderCacheStats renderCacheStats(const Renderer& renderer);

}  // namespace engine
