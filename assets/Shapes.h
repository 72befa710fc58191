#pragma once
// Drawing helpers of the shop's pictures (strikers, puck sets, boards): shaded discs whose every
// pixel comes from a function, polygons, stars, noise for wood and stone. Deterministic, so every
// run draws the same pictures.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Math.h"
#include "platform/Paint.h"

namespace assets::shapes {

using engine::Color;
using engine::Vec2;

// Value noise in 0..1 and its sum over octaves (also 0..1), seeded.
float hash(int x, int y, std::uint32_t seed);
float noise(float x, float y, std::uint32_t seed = 0);
float fbm(float x, float y, int octaves, std::uint32_t seed = 0);

float smooth(float edge0, float edge1, float x);
Color rgb(int r, int g, int b, int a = 255);
Color lerp(Color a, Color b, float t);
Color lighter(Color c, float t);  // toward white
Color darker(Color c, float t);   // toward black
Color withAlpha(Color c, float a);
// Colour from hue (0..1 round the wheel), saturation and value.
Color hsv(float h, float s, float v, float a = 1.0f);

// Fills a disc, asking `colourAt` for every pixel with u, v = offset from the centre / r (so the
// rim is at distance 1; v grows downwards). The rim is anti-aliased.
using Shader = std::function<Color(float u, float v)>;
void shadeDisc(engine::Painter& p, float cx, float cy, float r, const Shader& colourAt);
// The same for a rounded rectangle; u, v run 0..1 across it.
void shadeBox(engine::Painter& p, float x, float y, float w, float h, float radius, const Shader& colourAt);

// A filled polygon, anti-aliased by 4 x 4 samples a pixel.
void polygon(engine::Painter& p, const std::vector<Vec2>& pts, Color c);
std::vector<Vec2> starPoints(float cx, float cy, float outer, float inner, int points, float turnRad = 0.0f);
// A ring cut into `segments` arcs with gaps between them.
void dashedRing(engine::Painter& p, float cx, float cy, float r, float thickness, int segments, float gapShare, Color c);
// A soft light spot toward the top left, as a glossy surface shows it.
void gloss(engine::Painter& p, float cx, float cy, float r, float strength = 0.22f);
// A crescent: the disc (cx, cy, r) less the disc shifted by (dx, dy).
void crescent(engine::Painter& p, float cx, float cy, float r, float dx, float dy, Color c);

}  // namespace assets::shapes
