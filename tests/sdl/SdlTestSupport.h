/*
 * Turns what a renderer last drew into pixels a test can compare, and supplies things to draw. A
 * snapshot has the renderer write a PNG to a fresh temporary path, loads it back as RGBA bytes and
 * deletes it, after which single pixels are read and compared within a tolerance. Draw commands, a
 * picture source backed by a map and a four-coloured test picture make up the input side. A
 * screenshot that cannot be written or loaded is recorded as a test failure and gives an empty
 * image, so check the size before reading pixels.
 */
#pragma once
// Reading frames back for the SDL backend tests: through the PNG the renderer writes.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Renderer.h"

namespace sdltest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    Rgba at(int x, int y) const {
        // Rows are packed without padding: in an image 540 wide, (100, 200) starts at byte (200 *
        // 540 + 100) * 4 = 432400. Nothing checks bounds, so x and y must lie inside the image.
        const std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

// A rectangle of `color`, or of a picture tinted by it, centred at (cx, cy).
inline engine::DrawCmd quad(float cx, float cy, float w, float h, engine::Color color, float rotationDeg = 0,
                            std::string picture = "") {
    engine::DrawCmd c;
    c.cx = cx;
    c.cy = cy;
    c.w = w;
    c.h = h;
    c.color = color;
    c.rotationDeg = rotationDeg;
    c.picture = std::move(picture);
    return c;
}

// Each colour channel may be off by up to `tolerance`; alpha is not compared.
inline bool near(Rgba c, int r, int g, int b, int tolerance = 3) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

inline std::string tempPng(const std::string& stem) {
    static int counter = 0;
    // Null when no test is running, hence the fallback name.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "frame";
    for (char& c : name) {
        // Parameterised tests have '/' in their names, which would read as a directory.
        if (c == '/') c = '_';
    }
    return ::testing::TempDir() + "tivolan_" + name + "_" + stem + std::to_string(counter++) + ".png";
}

inline Image loadPng(const std::string& path) {
    Image image;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        ADD_FAILURE() << "cannot load " << path << ": " << IMG_GetError();
        return image;
    }
    // RGBA32 means the bytes lie in the order r, g, b, a on any endianness, which is what at()
    // indexes.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(std::size_t(rgba->w) * std::size_t(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y) {
        // Copied row by row because a surface's pitch may exceed width * 4.
        std::memcpy(&image.rgba[std::size_t(y) * std::size_t(rgba->w) * 4],
                    static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * std::size_t(rgba->pitch),
                    std::size_t(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

// The last frame of `renderer`, through a screenshot.
inline Image snapshot(engine::Renderer& renderer) {
    std::string path = tempPng("shot");
    std::string error;
    if (!renderer.saveScreenshot(path, error)) {
        ADD_FAILURE() << "screenshot failed: " << error;
        return {};
    }
    Image image = loadPng(path);
    std::remove(path.c_str());
    return image;
}

// Pictures by name, counting how often each is asked for.
class MapSource : public engine::PictureSource {
public:
    std::map<std::string, engine::PicturePtr> pictures;
    std::map<std::string, int> lookups;
    engine::PicturePtr picture(const std::string& name) override {
        // Counted before the search, so names that have no picture are counted too.
        ++lookups[name];
        auto it = pictures.find(name);
        return it == pictures.end() ? nullptr : it->second;
    }
};

// A picture of four coloured quadrants: red, green / blue, white (top row first).
inline engine::PicturePtr quadrantPicture() {
    auto p = std::make_shared<engine::Picture>();
    p->width = p->height = 4;
    p->rgba.resize(4 * 4 * 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* px = &p->rgba[std::size_t(y * 4 + x) * 4];
            bool right = x >= 2, bottom = y >= 2;
            std::uint8_t r = 0, g = 0, b = 0;
            if (!bottom && !right) r = 255;
            if (!bottom && right) g = 255;
            if (bottom && !right) b = 255;
            if (bottom && right) r = g = b = 255;
            px[0] = r;
            px[1] = g;
            px[2] = b;
            px[3] = 255;
        }
    }
    return p;
}

}  // namespace sdltest
