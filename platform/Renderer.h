#pragma once
// What a frame draws, resolved to screen pixels, and the backend that draws it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace engine {

// Straight-alpha RGBA, 8 bits a channel, rows top to bottom.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
};
using PicturePtr = std::shared_ptr<const Picture>;

enum class FillMethod { None, Horizontal, Vertical, Radial360 };
enum class TextAlign { Left, Center, Right };

struct DrawCmd {
    enum class Kind { Image, Text } kind = Kind::Image;
    std::string picture;        // Image: a picture name; empty draws a plain rectangle of `color`
    float cx = 0, cy = 0;       // centre, screen pixels
    float w = 0, h = 0;         // size before rotation, pixels
    float rotationDeg = 0;      // clockwise on screen
    Color color{1, 1, 1, 1};    // tint and alpha
    FillMethod fill = FillMethod::None;
    float fillAmount = 1.0f;    // 0..1: part of the image shown (left to right, bottom to top, clockwise from 12 o'clock)
    // Nine-slice: the outer `sliceUV` of the picture on each side keeps its shape as a border of
    // `slicePx` pixels on screen, and only the middle stretches (rounded panels of any size).
    float sliceUV = 0.0f;
    float slicePx = 0.0f;
    std::string text;           // Text: UTF-8, may hold '\n'
    float fontSize = 24;        // pixels
    bool bold = false;
    TextAlign align = TextAlign::Center;
    bool operator==(const DrawCmd&) const = default;
};

struct DrawList {
    int width = 0;
    int height = 0;
    Color clear{0, 0, 0, 1};
    std::vector<DrawCmd> cmds;  // painter's order
    bool operator==(const DrawList&) const = default;
};

// Looks pictures up by name; the renderer asks once per name and caches what it gets.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    virtual PicturePtr picture(const std::string& name) = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // A window's renderer may leave what is on screen where the list has not changed (and not
    // present at all when nothing changed).
    virtual void render(const DrawList& list, PictureSource& pictures) = 0;
    // PNG of the last rendered frame.
    virtual bool saveScreenshot(const std::string& path, std::string& error) = 0;
};

}  // namespace engine
