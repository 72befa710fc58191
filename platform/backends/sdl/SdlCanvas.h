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

struct SDL_Rect;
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
    // The target shows `previous`: draws `list` only where the two differ (the old and new places
    // of the commands that changed), and tells whether anything did. A list of another size or
    // colour is drawn whole.
    bool drawChanges(const DrawList& previous, const DrawList& list, PictureSource* pictures);
    // The areas the last drawChanges repainted, in output pixels.
    std::size_t lastRepaintedArea() const { return lastArea_; }
    const std::vector<SDL_Rect>& lastRepaintedRects() const { return lastRects_; }
    // On SDL's software renderer a picture scaled and clipped comes out a little different from
    // the same picture drawn whole, so a repaint of part of it would show a seam. Upright pictures
    // are then scaled once to their size on screen and copied pixel for pixel (also much quicker
    // than scaling them every frame), and the rest is repainted whole wherever it is touched.
    void setSoftware(bool software) { software_ = software; }
    static constexpr std::size_t kMaxScaledPixels = std::size_t(4) << 20;  // 16 MB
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

    struct Box {
        float x0, y0, x1, y1;  // output pixels
    };
    void begin(const DrawList& list, PictureSource* pictures);
    // Every command, or only those whose bounds (in reach_) meet `within`.
    void drawCommands(const DrawList& list, const SDL_Rect* within = nullptr);
    // Where a command can leave paint on the output, or nothing for what draws nothing.
    bool bounds(const DrawCmd& cmd, Box& out);
    std::vector<Box> reach_;  // by command of the list being repainted
    // Whether a clipped drawing of the command can differ from its whole drawing there.
    bool clipChangesIt(const DrawCmd& cmd) const;
    // An upright picture of the command (whole, partly filled from one side, or a nine-slice
    // panel) drawn as a copy of a picture made once at its size: its screen rectangle in pixels,
    // and the border of a panel in pixels (0 for none).
    bool uprightPicture(const DrawCmd& cmd, SDL_Rect& dst, int& borderX, int& borderY) const;
    SDL_Texture* scaledPicture(const std::string& name, int w, int h, int borderX = 0, int borderY = 0,
                               float sliceUV = 0.0f);
    // The picture scaled to w x h (a panel with those borders): a new surface, or nullptr.
    SDL_Surface* makeScaled(const std::string& name, int w, int h, int borderX, int borderY, float sliceUV);
    void drawRadial(const DrawCmd& cmd, const SDL_Rect& dst);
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
    std::size_t lastArea_ = 0;
    std::vector<SDL_Rect> lastRects_;

    bool software_ = false;
    struct ScaledKey {
        std::string name;
        int w, h, borderX, borderY, slice;  // slice: the border's share of the picture, in 1/4096
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const;
    };
    struct ScaledEntry {
        ScaledKey key;
        SDL_Texture* texture;
    };
    std::unordered_map<std::string, SDL_Surface*> surfaces_;  // the pictures, for scaling
    std::list<ScaledEntry> scaled_;                             // most recently used first
    std::unordered_map<ScaledKey, std::list<ScaledEntry>::iterator, ScaledKeyHash> scaledIndex_;
    std::size_t scaledPixels_ = 0;
    struct Radial {  // the one radially filled picture on screen (a turn clock), kept from frame to frame
        std::string name;
        int w = 0, h = 0;
        SDL_Surface* surface = nullptr;
        SDL_Texture* texture = nullptr;
    } radial_;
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
