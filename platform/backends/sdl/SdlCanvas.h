#pragma once
// Internal to the SDL backend: draws a DrawList into any SDL renderer (a window's or a surface's)
// and keeps the textures it made. SDL types are only forward-declared here.
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Renderer.h"
#include "platform/backends/sdl/SdlRenderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;

namespace engine::sdl {

class Canvas {
public:
    explicit Canvas(SDL_Renderer* renderer);
    ~Canvas();  // before the SDL renderer goes: the textures belong to it
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Clears and draws the list scaled to the renderer's output size. With no source only pictures
    // already cached are drawn (used to draw the last frame again).
    void draw(const DrawList& list, PictureSource* pictures);
    // Textures are lost (device reset on Android or Direct3D): make them again when next needed.
    void dropTextures();
    RenderCacheStats stats() const;

    static constexpr std::size_t kMaxTextTextures = 256;

private:
    struct TextKey {
        std::string text;
        int size;
        bool bold;
        TextAlign align;
        bool operator==(const TextKey&) const = default;
    };
    struct TextKeyHash {
        std::size_t operator()(const TextKey& k) const;
    };
    struct TextEntry {
        TextKey key;
        SDL_Texture* texture;
        int w, h;
    };

    SDL_Texture* pictureTexture(const std::string& name, PictureSource* pictures);
    const TextEntry* textTexture(const DrawCmd& cmd);
    void drawImage(const DrawCmd& cmd);
    void drawText(const DrawCmd& cmd);
    // Rotates local points (pixels about the command's centre) onto the screen and submits them.
    // The points form a fan around the first one.
    void submit(SDL_Texture* texture, const DrawCmd& cmd, const float* local, const float* uv, int count);

    SDL_Renderer* renderer_;
    float scaleX_ = 1, scaleY_ = 1;
    const PictureSource* source_ = nullptr;  // identity only: the source of earlier frames may be gone
    PictureSource* current_ = nullptr;       // the source of the draw under way, if any
    std::unordered_map<std::string, SDL_Texture*> pictures_;  // nullptr: the source had nothing
    std::list<TextEntry> texts_;                                // most recently used first
    std::unordered_map<TextKey, std::list<TextEntry>::iterator, TextKeyHash> textIndex_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

// Writes a PNG of `surface`, reporting SDL's reason on failure.
bool savePng(SDL_Surface* surface, const std::string& path, std::string& error);

// Implemented by the window's and the offscreen renderer, so cache figures can be asked for.
class CanvasOwner {
public:
    virtual ~CanvasOwner() = default;
    virtual const Canvas& canvas() const = 0;
};

}  // namespace engine::sdl
