#pragma once
// A small painter for generated pictures: anti-aliased discs, rings, rounded boxes and gradients.
#include "platform/Math.h"
#include "platform/Renderer.h"

namespace engine {

class Painter {
public:
    Painter(int width, int height, Color fill = {0, 0, 0, 0});
    Picture& picture() { return pic_; }
    Picture take() { return std::move(pic_); }
    int width() const { return pic_.width; }
    int height() const { return pic_.height; }

    // Blends `c` over the pixel with coverage `a` (0..1).
    void blend(int x, int y, Color c, float a = 1.0f);
    Color get(int x, int y) const;
    void disc(float cx, float cy, float r, Color c);
    void ring(float cx, float cy, float r, float thickness, Color c);
    void rect(float x, float y, float w, float h, Color c);
    void roundedRect(float x, float y, float w, float h, float radius, Color c);
    // Radial gradient inside a disc: `inner` at the centre to `outer` at the rim.
    void radialDisc(float cx, float cy, float r, Color inner, Color outer);
    void verticalGradient(Color top, Color bottom);
    void line(float x0, float y0, float x1, float y1, float thickness, Color c);

private:
    Picture pic_;
};

Color mix(Color a, Color b, float t);

}  // namespace engine
