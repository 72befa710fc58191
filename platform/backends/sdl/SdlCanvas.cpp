#include "platform/backends/sdl/SdlCanvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "platform/backends/sdl/SdlFonts.h"

namespace engine::sdl {
namespace {

// Past this a command is a bug upstream; SDL's software rasteriser would spend ages or overflow on it.
constexpr float kMaxCoord = 1.0e6f;

bool sane(float v) { return std::isfinite(v) && std::fabs(v) < kMaxCoord; }

Uint8 channel(float v) { return Uint8(std::lround(clamp01(std::isfinite(v) ? v : 0.0f) * 255.0f)); }

}  // namespace

std::size_t Canvas::TextKeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    h ^= std::size_t(k.size) * 0x9E3779B97F4A7C15ull + (k.bold ? 0x51u : 0x17u) + (std::size_t(k.align) << 8);
    return h;
}

Canvas::Canvas(SDL_Renderer* renderer) : renderer_(renderer) {}

Canvas::~Canvas() { dropTextures(); }

void Canvas::dropTextures() {
    for (auto& [name, texture] : pictures_) {
        if (texture) SDL_DestroyTexture(texture);
    }
    pictures_.clear();
    for (TextEntry& e : texts_) SDL_DestroyTexture(e.texture);
    texts_.clear();
    textIndex_.clear();
}

RenderCacheStats Canvas::stats() const { return {pictures_.size(), texts_.size()}; }

void Canvas::draw(const DrawList& list, PictureSource* pictures) {
    if (pictures && pictures != source_) {
        // Another source may give other pictures under the same names.
        if (source_) {
            for (auto& [name, texture] : pictures_) {
                if (texture) SDL_DestroyTexture(texture);
            }
            pictures_.clear();
        }
        source_ = pictures;
    }
    current_ = pictures;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    scaleX_ = list.width > 0 ? float(outW) / float(list.width) : 1.0f;
    scaleY_ = list.height > 0 ? float(outH) / float(list.height) : 1.0f;

    SDL_SetRenderDrawColor(renderer_, channel(list.clear.r), channel(list.clear.g), channel(list.clear.b),
                           channel(list.clear.a));
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const DrawCmd& cmd : list.cmds) {
        if (!sane(cmd.cx) || !sane(cmd.cy) || !sane(cmd.w) || !sane(cmd.h) || !std::isfinite(cmd.rotationDeg))
            continue;
        if (!(cmd.color.a > 0.0f)) continue;
        if (cmd.kind == DrawCmd::Kind::Image) {
            drawImage(cmd);
        } else {
            drawText(cmd);
        }
    }
    current_ = nullptr;
}

SDL_Texture* Canvas::pictureTexture(const std::string& name, PictureSource* pictures) {
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
    if (!pictures) return nullptr;  // drawing again without a source: do not remember an absence
    PicturePtr picture = pictures->picture(name);
    SDL_Texture* texture = nullptr;
    if (picture && picture->width > 0 && picture->height > 0 &&
        picture->rgba.size() >= std::size_t(picture->width) * std::size_t(picture->height) * 4) {
        // SDL only reads through the pointer here; the surface does not outlive this call.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<std::uint8_t*>(picture->rgba.data()), picture->width, picture->height, 32,
            picture->width * 4, SDL_PIXELFORMAT_RGBA32);
        if (surface) {
            texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
        }
        if (texture) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        } else {
            std::fprintf(stderr, "warning: picture %s (%dx%d) cannot be made a texture: %s\n", name.c_str(),
                         picture->width, picture->height, SDL_GetError());
        }
    }
    pictures_.emplace(name, texture);
    return texture;
}

const Canvas::TextEntry* Canvas::textTexture(const DrawCmd& cmd) {
    TextKey key{cmd.text, pixelSizeOf(cmd.fontSize), cmd.bold, cmd.align};
    if (auto it = textIndex_.find(key); it != textIndex_.end()) {
        texts_.splice(texts_.begin(), texts_, it->second);
        return &*it->second;
    }
    SDL_Surface* surface = renderTextBlock(key.text, key.size, key.bold, key.align);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // A score counting up makes a new text every frame: keep only the most recently drawn ones.
    while (texts_.size() >= kMaxTextTextures) {
        SDL_DestroyTexture(texts_.back().texture);
        textIndex_.erase(texts_.back().key);
        texts_.pop_back();
    }
    texts_.push_front(TextEntry{key, texture, w, h});
    textIndex_.emplace(std::move(key), texts_.begin());
    return &texts_.front();
}

void Canvas::drawImage(const DrawCmd& cmd) {
    if (!(cmd.w > 0.0f) || !(cmd.h > 0.0f)) return;
    SDL_Texture* texture = nullptr;
    if (!cmd.picture.empty()) {
        texture = pictureTexture(cmd.picture, current_);
        if (!texture) return;
    }
    float amount = cmd.fill == FillMethod::None ? 1.0f : std::min(cmd.fillAmount, 1.0f);
    if (!(amount > 0.0f)) return;  // also NaN
    const float hw = cmd.w * 0.5f, hh = cmd.h * 0.5f;

    if (cmd.sliceUV > 0.0f && cmd.slicePx > 0.0f && amount >= 1.0f) {
        const float b = std::min({cmd.slicePx, hw, hh});
        const float su = std::min(cmd.sliceUV, 0.5f);
        float xs[] = {-hw, -hw + b, hw - b, hw}, ys[] = {-hh, -hh + b, hh - b, hh};
        const float us[] = {0, su, 1 - su, 1};
        if (cmd.rotationDeg == 0.0f && scaleX_ > 0.0f && scaleY_ > 0.0f) {
            // Neighbouring pieces meet on whole output pixels: on a fractional edge both would
            // cover the same row (or neither), and a translucent panel would show a seam.
            for (float& x : xs) x = std::round((cmd.cx + x) * scaleX_) / scaleX_ - cmd.cx;
            for (float& y : ys) y = std::round((cmd.cy + y) * scaleY_) / scaleY_ - cmd.cy;
        }
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                const float local[] = {xs[i], ys[j], xs[i + 1], ys[j], xs[i + 1], ys[j + 1], xs[i], ys[j + 1]};
                const float uv[] = {us[i], us[j], us[i + 1], us[j], us[i + 1], us[j + 1], us[i], us[j + 1]};
                submit(texture, cmd, local, uv, 4);
            }
        return;
    }
    if (amount >= 1.0f || cmd.fill == FillMethod::Horizontal || cmd.fill == FillMethod::Vertical ||
        cmd.fill == FillMethod::None) {
        float x0 = -hw, x1 = hw, y0 = -hh, y1 = hh;
        float u1 = 1, v0 = 0;
        if (amount < 1.0f && cmd.fill == FillMethod::Horizontal) {
            x1 = -hw + cmd.w * amount;  // grows left to right
            u1 = amount;
        } else if (amount < 1.0f && cmd.fill == FillMethod::Vertical) {
            y0 = hh - cmd.h * amount;  // grows bottom to top
            v0 = 1.0f - amount;
        }
        const float local[] = {x0, y0, x1, y0, x1, y1, x0, y1};
        const float uv[] = {0, v0, u1, v0, u1, 1, 0, 1};
        submit(texture, cmd, local, uv, 4);
        return;
    }

    // Radial360: a fan from the centre, clockwise from 12 o'clock. Angles are taken in the image's
    // own unit square, so a quarter always ends at 3 o'clock whatever the aspect.
    float local[2 * 7], uv[2 * 7];
    int n = 0;
    auto add = [&](float nx, float ny) {
        local[2 * n] = nx * hw;
        local[2 * n + 1] = ny * hh;
        uv[2 * n] = (nx + 1.0f) * 0.5f;
        uv[2 * n + 1] = (ny + 1.0f) * 0.5f;
        ++n;
    };
    auto addAt = [&](float angle) {
        float dx = std::sin(angle), dy = -std::cos(angle);
        float m = std::max(std::fabs(dx), std::fabs(dy));
        add(dx / m, dy / m);
    };
    const float end = amount * 2.0f * kPi;
    add(0, 0);
    add(0, -1);
    const float corners[][3] = {{0.25f, 1, -1}, {0.75f, 1, 1}, {1.25f, -1, 1}, {1.75f, -1, -1}};
    for (const auto& c : corners) {
        if (c[0] * kPi < end) add(c[1], c[2]);
    }
    addAt(end);
    submit(texture, cmd, local, uv, n);
}

void Canvas::drawText(const DrawCmd& cmd) {
    const TextEntry* entry = textTexture(cmd);
    if (!entry) return;
    const float tw = float(entry->w), th = float(entry->h);
    float left = -tw * 0.5f;
    if (cmd.align == TextAlign::Left) left = -cmd.w * 0.5f;
    if (cmd.align == TextAlign::Right) left = cmd.w * 0.5f - tw;
    float top = -th * 0.5f;
    if (cmd.rotationDeg == 0.0f && scaleX_ == 1.0f && scaleY_ == 1.0f) {
        // Whole pixels keep upright glyphs crisp under linear filtering.
        left = std::round(cmd.cx + left) - cmd.cx;
        top = std::round(cmd.cy + top) - cmd.cy;
    }
    const float local[] = {left, top, left + tw, top, left + tw, top + th, left, top + th};
    const float uv[] = {0, 0, 1, 0, 1, 1, 0, 1};
    submit(entry->texture, cmd, local, uv, 4);
}

void Canvas::submit(SDL_Texture* texture, const DrawCmd& cmd, const float* local, const float* uv, int count) {
    // Clockwise on screen: with y pointing down the usual rotation matrix turns that way.
    const float r = cmd.rotationDeg * kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    const SDL_Color color{channel(cmd.color.r), channel(cmd.color.g), channel(cmd.color.b), channel(cmd.color.a)};
    vertices_.clear();
    indices_.clear();
    for (int i = 0; i < count; ++i) {
        float x = local[2 * i], y = local[2 * i + 1];
        SDL_Vertex v;
        v.position.x = (cmd.cx + x * c - y * s) * scaleX_;
        v.position.y = (cmd.cy + x * s + y * c) * scaleY_;
        v.color = color;
        v.tex_coord.x = uv[2 * i];
        v.tex_coord.y = uv[2 * i + 1];
        vertices_.push_back(v);
    }
    for (int i = 1; i + 1 < count; ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
}

bool savePng(SDL_Surface* surface, const std::string& path, std::string& error) {
    if (!surface) {
        error = "nothing to save";
        return false;
    }
    if (path.empty()) {
        error = "no screenshot path given";
        return false;
    }
    if (IMG_SavePNG(surface, path.c_str()) != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace engine::sdl

namespace engine {

RenderCacheStats renderCacheStats(const Renderer& renderer) {
    if (auto* owner = dynamic_cast<const sdl::CanvasOwner*>(&renderer)) return owner->canvas().stats();
    return {};
}

}  // namespace engine
