#pragma once
// Internal to the SDL backend: fonts and rendering of text blocks to surfaces.
#include <string>

#include "platform/Renderer.h"

struct SDL_Surface;

namespace engine::sdl {

// A block of text, one line per '\n', each line aligned inside the block's width.
// Glyphs are white with coverage in alpha so one surface serves every colour (tinted when drawn).
// Returns nullptr for empty text or when no font is available. The caller frees the surface.
SDL_Surface* renderTextBlock(const std::string& text, int pixelSize, bool bold, TextAlign align);

int pixelSizeOf(float fontSize);

}  // namespace engine::sdl
