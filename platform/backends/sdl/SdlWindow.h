#pragma once
// The desktop (and later Android) window: SDL video, input and an accelerated renderer.
#include <memory>
#include <string>

#include "platform/Window.h"

namespace engine {

// Resizable, high-DPI aware; pixels everywhere (drawing, pointer and finger positions) are the
// drawable's. Desktop fullscreen when the placement asks for it; a remembered placement is first
// fitted to the displays as they are now (fitToDisplays). nullptr with `error` when no
// window can be made (no display, no video driver).
std::unique_ptr<Window> createSdlWindow(const std::string& title, const WindowPlacement& placement,
                                        std::string& error);

}  // namespace engine
