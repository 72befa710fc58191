#pragma once
// Text measuring for layout code, backed by SDL2_ttf and the DejaVu fonts.
#include <string>

#include "platform/Math.h"

namespace engine {

// Size in pixels of `text` (lines split on '\n') at a pixel font size; 0,0 if no font can be loaded.
Vec2 measureText(const std::string& text, float fontSize, bool bold);

// Replaces the font files (e.g. fonts shipped inside an Android package). An empty bold path
// uses the regular face for bold text. Drops every font opened so far.
void setTextFontFiles(const std::string& regular, const std::string& bold);

}  // namespace engine
