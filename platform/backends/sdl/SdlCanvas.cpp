/*
 * Turns a DrawList into SDL draw calls, either for the whole output or, in drawChanges, for the
 * few rectangles where two lists differ. Both ways go through begin, which fixes the picture
 * source and the scale for the pass, and then drawCommands, which skips what cannot show and hands
 * the rest to drawImage or drawText in list order. Most drawing ends in submit as a triangle fan;
 * on the software renderer upright pictures are copied from ready-scaled textures instead.
 * Textures are cached between frames: text and scaled pictures in most-recently-used lists with a
 * hash index beside each, pictures by name until the source changes. The helpers read current_ and
 * the scales, so they must run between begin and the end of the pass.
 */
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

// The limit itself is excluded, and NaN or infinity fails the first test before fabs is compared.
bool sane(float v) { return std::isfinite(v) && std::fabs(v) < kMaxCoord; }

// NaN and both infinities become 0, so a broken colour turns dark rather than reaching the integer
// conversion. Halves round up: 0.5 gives 127.5, stored as 128.
Uint8 channel(float v) { return Uint8(std::lround(clamp01(std::isfinite(v) ? v : 0.0f) * 255.0f)); }

}  // namespace

// Size, weight and alignment are mixed in so that one string in several styles spreads over
// buckets. A collision costs only a comparison, because TextKey equality checks all the fields.
std::size_t Canvas::TextKeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    h ^= std::size_t(k.size) * 0x9E3779B97F4A7C15ull + (k.bold ? 0x51u : 0x17u) + (std::size_t(k.align) << 8);
    return h;
}

std::size_t Canvas::ScaledKeyHash::operator()(const ScaledKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.name);
    // Multiplying after each xor makes the order of the numbers count, so 10 x 20 and 20 x 10 hash
    // differently.
    for (int v : {k.w, k.h, k.borderX, k.borderY, k.slice}) h = (h ^ std::size_t(v)) * 0x100000001B3ull;
    return h;
}

Canvas::Canvas(SDL_Renderer* renderer) : renderer_(renderer) {}

// The renderer is borrowed and stays alive here. The source surfaces are freed separately because
// dropTextures keeps them: they are ordinary memory and survive a lost device.
Canvas::~Canvas() {
    dropTextures();
    for (auto& [name, surface] : surfaces_)
        if (surface) SDL_FreeSurface(surface);
}

// Each index holds iterators into its list, so list and index must be emptied together. source_
// and surfaces_ stay, which lets scaled pictures be rebuilt without asking the source for their
// pixels again.
void Canvas::dropTextures() {
    if (radial_.texture) SDL_DestroyTexture(radial_.texture);
    if (radial_.surface) SDL_FreeSurface(radial_.surface);
    radial_ = Radial{};
    for (ScaledEntry& e : scaled_) SDL_DestroyTexture(e.texture);
    scaled_.clear();
    scaledIndex_.clear();
    scaledPixels_ = 0;
    // Null entries stand for names that gave no texture. Clearing the map forgets those too, so
    // such names are asked for again.
    for (auto& [name, texture] : pictures_) {
        if (texture) SDL_DestroyTexture(texture);
    }
    pictures_.clear();
    for (TextEntry& e : texts_) SDL_DestroyTexture(e.texture);
    texts_.clear();
    textIndex_.clear();
}

// The picture figure includes names remembered as having no texture. Ready-scaled copies and the
// radial picture are in neither figure.
RenderCacheStats Canvas::stats() const { return {pictures_.size(), texts_.size()}; }

// A null source leaves source_ and the caches as they are, so the last frame can be drawn again
// from them. Only the addresses of sources are compared; the old one is never called.
void Canvas::begin(const DrawList& list, PictureSource* pictures) {
    if (pictures && pictures != source_) {
        // Another source may give other pictures under the same names.
        if (source_) {
            // Unscaled textures, source surfaces and scaled copies all derive from the old
            // source's pixels, so they go together. Text textures do not depend on the source and
            // stay.
            for (auto& [name, texture] : pictures_) {
                if (texture) SDL_DestroyTexture(texture);
            }
            pictures_.clear();
            for (auto& [name, surface] : surfaces_)
                if (surface) SDL_FreeSurface(surface);
            surfaces_.clear();
            for (ScaledEntry& e : scaled_) SDL_DestroyTexture(e.texture);
            scaled_.clear();
            scaledIndex_.clear();
            scaledPixels_ = 0;
        }
        source_ = pictures;
    }
    current_ = pictures;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // List units to output pixels: a list 800 wide on an output 1600 wide gives 2. A list without
    // a size gets 1 instead of a division by zero.
    scaleX_ = list.width > 0 ? float(outW) / float(list.width) : 1.0f;
    scaleY_ = list.height > 0 ? float(outH) / float(list.height) : 1.0f;
}

// With `within` set, reach_ must already hold one box for each command of this same list, in the
// same order. Without it reach_ is not read.
void Canvas::drawCommands(const DrawList& list, const SDL_Rect* within) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (std::size_t i = 0; i < list.cmds.size(); ++i) {
        const DrawCmd& cmd = list.cmds[i];
        if (within) {
            const Box& b = reach_[i];
            // One pixel of slack is allowed on each side. The inverted box {0, 0, -1, -1} of a
            // command that draws nothing still fails: its x1 + 1 is 0, and the rectangles passed
            // in start at 0 or more.
            if (!(b.x0 - 1.0f < float(within->x + within->w) && float(within->x) < b.x1 + 1.0f &&
                  b.y0 - 1.0f < float(within->y + within->h) && float(within->y) < b.y1 + 1.0f))
                continue;
        }
        if (!sane(cmd.cx) || !sane(cmd.cy) || !sane(cmd.w) || !sane(cmd.h) || !std::isfinite(cmd.rotationDeg))
            continue;
        // Written as a negated comparison so that a NaN alpha is skipped as well.
        if (!(cmd.color.a > 0.0f)) continue;
        if (cmd.kind == DrawCmd::Kind::Image) {
            drawImage(cmd);
        } else {
            drawText(cmd);
        }
    }
}

// The clip is lifted first, since one left on the renderer would cut the commands. current_ is
// cleared at the end so that no pointer to the source is kept for use after the call.
void Canvas::draw(const DrawList& list, PictureSource* pictures) {
    begin(list, pictures);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, channel(list.clear.r), channel(list.clear.g), channel(list.clear.b),
                           channel(list.clear.a));
    SDL_RenderClear(renderer_);
    drawCommands(list);
    current_ = nullptr;
}

// The first tests match those of drawCommands, so a command skipped there has no box here. It
// needs the scales set by begin, and for text it may render and cache a texture, or evict an older
// one, just to learn the size.
bool Canvas::bounds(const DrawCmd& cmd, Box& out) {
    if (!sane(cmd.cx) || !sane(cmd.cy) || !sane(cmd.w) || !sane(cmd.h) || !std::isfinite(cmd.rotationDeg)) return false;
    if (!(cmd.color.a > 0.0f)) return false;
    // The local rectangle the command fills, about its centre.
    float x0 = -cmd.w * 0.5f, x1 = cmd.w * 0.5f, y0 = -cmd.h * 0.5f, y1 = cmd.h * 0.5f;
    if (cmd.kind == DrawCmd::Kind::Text) {
        // Text is drawn at the size of its rendering (lines wrap to the box), not of the box.
        const TextEntry* entry = cmd.text.empty() ? nullptr : textTexture(cmd);
        if (!entry) return false;
        const float tw = float(entry->w), th = float(entry->h);
        // The box grows on the side where the text can run over. With a box 100 wide and
        // left-aligned text 140 wide, x0 stays -50 and x1 becomes 90.
        if (cmd.align == TextAlign::Left) x1 = std::max(x1, x0 + tw);
        else if (cmd.align == TextAlign::Right) x0 = std::min(x0, x1 - tw);
        else x0 = std::min(x0, -tw * 0.5f), x1 = std::max(x1, tw * 0.5f);
        y0 = std::min(y0, -th * 0.5f);
        y1 = std::max(y1, th * 0.5f);
    }
    const float r = cmd.rotationDeg * kDeg2Rad;
    const float c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    // The larger reach on each axis is used for both sides, so the result holds for either
    // direction of rotation. In the example above hx is 90, which overestimates the left side but
    // never cuts anything.
    const float hx = std::max(-x0, x1), hy = std::max(-y0, y1);
    // Half extents of the rotated rectangle. At 90 degrees c is 0 and s is 1, so hx = 90, hy = 10
    // become ex = 10, ey = 90.
    const float ex = hx * c + hy * s, ey = hx * s + hy * c;
    // Rounding of text to whole pixels and linear filtering reach a pixel or two further.
    constexpr float kMargin = 3.0f;
    out = {(cmd.cx - ex) * scaleX_ - kMargin, (cmd.cy - ey) * scaleY_ - kMargin, (cmd.cx + ex) * scaleX_ + kMargin,
           (cmd.cy + ey) * scaleY_ + kMargin};
    return true;
}

// Works in order: collect the boxes of changed commands, merge them, grow them over what must not
// be cut, then clear and redraw each one clipped. A false result means nothing was drawn and the
// target already shows `list`; true can also come with no repainted area, when the changes lie
// outside the output.
bool Canvas::drawChanges(const DrawList& previous, const DrawList& list, PictureSource* pictures) {
    lastArea_ = 0;
    lastRects_.clear();
    // Another list size changes the scale and so moves everything, and the clear colour shows
    // wherever nothing covers it; neither can be confined to a few boxes.
    if (previous.width != list.width || previous.height != list.height || !(previous.clear == list.clear)) {
        draw(list, pictures);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        lastArea_ = std::size_t(w) * std::size_t(h);
        lastRects_.push_back(SDL_Rect{0, 0, w, h});
        return true;
    }
    // Must come before the first bounds call, which uses the scales set here.
    begin(list, pictures);
    std::vector<Box> dirty;
    // A command that draws nothing adds no box. One fading from alpha 1 to 0 therefore contributes
    // only its old place, which is what has to be wiped.
    auto add = [&](const DrawCmd& cmd) {
        Box b;
        if (bounds(cmd, b)) dirty.push_back(b);
    };
    const auto& a = previous.cmds;
    const auto& b = list.cmds;
    if (a.size() == b.size()) {
        // With equal counts commands are paired by index, and a differing pair adds both its old
        // and its new place.
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!(a[i] == b[i])) {
                add(a[i]);
                add(b[i]);
            }
    } else {
        // Something appeared or went: what lies between the common start and the common end.
        std::size_t head = 0;
        while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
        // The tail may not reach back into the head, or a command would be counted in both. From A
        // B C to A X B C the head is 1 and the tail 2, leaving only X. From A A to A A A the head
        // takes both old commands, the tail stays 0 and the third A is added.
        std::size_t tail = 0;
        while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
            ++tail;
        for (std::size_t i = head; i < a.size() - tail; ++i) add(a[i]);
        for (std::size_t i = head; i < b.size() - tail; ++i) add(b[i]);
    }
    if (dirty.empty()) {
        current_ = nullptr;
        return false;
    }
    // Few rectangles: merge those that touch, and everything once there are too many.
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    auto merge = [](Box& into, const Box& o) {
        into.x0 = std::min(into.x0, o.x0);
        into.y0 = std::min(into.y0, o.y0);
        into.x1 = std::max(into.x1, o.x1);
        into.y1 = std::max(into.y1, o.y1);
    };
    // Each merge restarts the search, because the enlarged box may now touch one already passed
    // over and the erase has shifted the indices. It ends because every merge removes a box.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < dirty.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < dirty.size() && !merged; ++j) {
                const Box &p = dirty[i], &q = dirty[j];
                // Boxes that merely share an edge count as touching here.
                if (p.x0 <= q.x1 && q.x0 <= p.x1 && p.y0 <= q.y1 && q.y0 <= p.y1) {
                    merge(dirty[i], q);
                    dirty.erase(dirty.begin() + std::ptrdiff_t(j));
                    merged = true;
                }
            }
    }
    constexpr std::size_t kMaxAreas = 4;
    // Surplus boxes are folded into the first: with six, the sixth and then the fifth go into it,
    // leaving four. The result may overlap the others, which the loop below sorts out.
    while (dirty.size() > kMaxAreas) {
        merge(dirty[0], dirty.back());
        dirty.pop_back();
    }
    // What would come out different when cut is repainted whole: areas grow over it (and may then
    // meet more of it, or each other).
    for (bool grown = true; grown;) {
        // Repeats until a pass changes nothing, since a box grown for one command can start to cut
        // another that was already checked. It ends because boxes only grow, within the union of
        // all bounds, or become fewer.
        grown = false;
        for (const DrawCmd& cmd : b) {
            Box cb;
            // clipChangesIt is asked first, as it is cheap and rules out every command when the
            // renderer is not the software one; bounds may have to render text.
            if (!clipChangesIt(cmd) || !bounds(cmd, cb)) continue;
            for (Box& d : dirty) {
                const bool meets = cb.x0 < d.x1 && d.x0 < cb.x1 && cb.y0 < d.y1 && d.y0 < cb.y1;
                const bool inside = cb.x0 >= d.x0 && cb.x1 <= d.x1 && cb.y0 >= d.y0 && cb.y1 <= d.y1;
                // A command wholly inside the area is not cut by its clip, and one that does not
                // meet it is not drawn there. Only a partial overlap forces growth.
                if (meets && !inside) {
                    merge(d, cb);
                    grown = true;
                }
            }
        }
        // Overlapping areas are joined, or their common part would be repainted twice and counted
        // twice in lastArea_.
        for (std::size_t i = 0; i < dirty.size(); ++i)
            for (std::size_t j = i + 1; j < dirty.size();) {
                const Box &p = dirty[i], &q = dirty[j];
                if (p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1) {
                    merge(dirty[i], q);
                    dirty.erase(dirty.begin() + std::ptrdiff_t(j));
                    grown = true;
                } else {
                    ++j;
                }
            }
    }
    SDL_SetRenderDrawColor(renderer_, channel(list.clear.r), channel(list.clear.g), channel(list.clear.b),
                           channel(list.clear.a));
    // Each area repaints only what reaches into it: the rest would be clipped away whole.
    reach_.resize(list.cmds.size());
    // Filled only after the areas are final, and indexed like list.cmds because drawCommands looks
    // boxes up by position. The inverted box marks a command that no area can meet.
    for (std::size_t i = 0; i < list.cmds.size(); ++i)
        if (!bounds(list.cmds[i], reach_[i])) reach_[i] = Box{0, 0, -1, -1};
    for (const Box& d : dirty) {
        SDL_Rect r;
        // Edges are rounded outwards so that partly covered pixels are included, then clamped to
        // the output before the size is taken. From -4.2 to 10.3 gives x = 0 and w = 11.
        r.x = std::clamp(int(std::floor(d.x0)), 0, outW);
        r.y = std::clamp(int(std::floor(d.y0)), 0, outH);
        r.w = std::clamp(int(std::ceil(d.x1)), 0, outW) - r.x;
        r.h = std::clamp(int(std::ceil(d.y1)), 0, outH) - r.y;
        if (r.w <= 0 || r.h <= 0) continue;
        lastArea_ += std::size_t(r.w) * std::size_t(r.h);
        lastRects_.push_back(r);
        SDL_RenderSetClipRect(renderer_, &r);
        // The fill must replace the old pixels, even when the clear colour is translucent, so
        // blending is off for it; drawCommands turns it on again. A filled rectangle is used
        // because SDL_RenderClear ignores the clip and would wipe the whole target.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer_, &r);
        drawCommands(list, &r);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    current_ = nullptr;
    return true;
}

// A null result is remembered like a texture, so a missing or unusable picture is asked for, and a
// failed upload warned about, once rather than every frame. The cache keeps ownership of what is
// returned.
SDL_Texture* Canvas::pictureTexture(const std::string& name, PictureSource* pictures) {
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
    if (!pictures) return nullptr;  // drawing again without a source: do not remember an absence
    PicturePtr picture = pictures->picture(name);
    SDL_Texture* texture = nullptr;
    // Four bytes are needed per pixel: 2 x 3 needs 24. The widening to size_t comes before the
    // multiplication so that large sizes do not overflow int.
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

// Colour is not part of the key, because submit tints through the vertices: the same text in two
// colours shares one texture. The returned pointer holds until the entry is evicted by a later
// miss or the caches are dropped, so use it at once.
const Canvas::TextEntry* Canvas::textTexture(const DrawCmd& cmd) {
    TextKey key{cmd.text, pixelSizeOf(cmd.fontSize), cmd.bold, cmd.align};
    if (auto it = textIndex_.find(key); it != textIndex_.end()) {
        // splice moves the node to the front without invalidating the iterator kept in textIndex_.
        texts_.splice(texts_.begin(), texts_, it->second);
        return &*it->second;
    }
    SDL_Surface* surface = renderTextBlock(key.text, key.size, key.bold, key.align);
    // Failures are not cached, so the text is tried again at the next draw.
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
    // The list gets a copy of the key and the index takes the original, after the node exists for
    // the iterator to point to.
    texts_.push_front(TextEntry{key, texture, w, h});
    textIndex_.emplace(std::move(key), texts_.begin());
    return &texts_.front();
}

// The outputs are meaningful only when it returns true. drawImage and clipChangesIt both rely on
// this decision, so a change here alters which pictures are copied and which must be repainted
// whole.
bool Canvas::uprightPicture(const DrawCmd& cmd, SDL_Rect& dst, int& borderX, int& borderY) const {
    if (!software_ || cmd.kind != DrawCmd::Kind::Image || cmd.picture.empty() || cmd.rotationDeg != 0.0f) return false;
    const bool partial = cmd.fill != FillMethod::None && cmd.fillAmount < 1.0f;
    const float x0 = (cmd.cx - cmd.w * 0.5f) * scaleX_, x1 = (cmd.cx + cmd.w * 0.5f) * scaleX_;
    const float y0 = (cmd.cy - cmd.h * 0.5f) * scaleY_, y1 = (cmd.cy + cmd.h * 0.5f) * scaleY_;
    // The edges are rounded, not the width, so pictures sharing an edge meet on the same pixel.
    // Edges at 10.4 and 20.6 give x = 10 and w = 11, though the width is only 10.2.
    dst.x = int(std::lround(x0));
    dst.y = int(std::lround(y0));
    dst.w = int(std::lround(x1)) - dst.x;
    dst.h = int(std::lround(y1)) - dst.y;
    borderX = borderY = 0;
    if (cmd.sliceUV > 0.0f && cmd.slicePx > 0.0f && !partial) {
        const float b = std::min({cmd.slicePx, cmd.w * 0.5f, cmd.h * 0.5f});
        // Halving with integer division keeps the two borders from overlapping: for dst.w = 15 a
        // border of 8 is cut to 7, leaving one column for the middle.
        borderX = std::min(int(std::lround(b * scaleX_)), dst.w / 2);
        borderY = std::min(int(std::lround(b * scaleY_)), dst.h / 2);
    } else if (cmd.sliceUV > 0.0f && cmd.slicePx > 0.0f) {
        return false;  // a partly filled panel: as SDL draws it
    }
    // One copy may take at most a quarter of the cache, 1048576 pixels or 1024 x 1024, so a single
    // large picture cannot push out everything else.
    return dst.w > 0 && dst.h > 0 && std::size_t(dst.w) * std::size_t(dst.h) <= kMaxScaledPixels / 4;
}

// The caller owns the returned surface. The unscaled source is converted once and kept in
// surfaces_, null included, so later sizes of the same picture need no new conversion.
SDL_Surface* Canvas::makeScaled(const std::string& name, int w, int h, int borderX, int borderY, float su) {
    const bool panel = borderX || borderY;
    SDL_Surface* source = nullptr;
    if (auto it = surfaces_.find(name); it != surfaces_.end()) {
        source = it->second;
    } else {
        PicturePtr picture = current_ ? current_->picture(name) : nullptr;
        if (picture && picture->width > 0 && picture->height > 0 &&
            picture->rgba.size() >= std::size_t(picture->width) * std::size_t(picture->height) * 4) {
            SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(picture->rgba.data()),
                                                                   picture->width, picture->height, 32,
                                                                   picture->width * 4, SDL_PIXELFORMAT_RGBA32);
            if (from) {
                // The conversion copies the pixels, so the kept surface does not depend on
                // `picture`, which goes out of scope here.
                source = SDL_ConvertSurfaceFormat(from, SDL_PIXELFORMAT_ARGB8888, 0);
                SDL_FreeSurface(from);
            }
        }
        if (!current_) return nullptr;  // drawing again without a source: do not remember an absence
        surfaces_.emplace(name, source);
    }
    if (!source) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    bool ok = true;
    if (!panel) {
        ok = SDL_SoftStretchLinear(source, nullptr, out, nullptr) == 0;
    } else {
        // A panel: the corners keep their shape, the edges stretch one way, the middle both.
        SDL_FillRect(out, nullptr, 0);
        const int sx = int(std::lround(su * float(source->w))), sy = int(std::lround(su * float(source->h)));
        // Cut lines of the nine pieces. A source 64 wide with su = 0.25 is cut at 0, 16, 48, 64; a
        // target 100 wide with a border of 10 at 0, 10, 90, 100.
        const int srcX[] = {0, sx, source->w - sx, source->w}, srcY[] = {0, sy, source->h - sy, source->h};
        const int dstX[] = {0, borderX, w - borderX, w}, dstY[] = {0, borderY, h - borderY, h};
        for (int j = 0; j < 3 && ok; ++j)
            for (int i = 0; i < 3 && ok; ++i) {
                SDL_Rect from{srcX[i], srcY[j], srcX[i + 1] - srcX[i], srcY[j + 1] - srcY[j]};
                SDL_Rect to{dstX[i], dstY[j], dstX[i + 1] - dstX[i], dstY[j + 1] - dstY[j]};
                // Empty pieces are normal: with su = 0.5 the source has no middle. Their place in
                // the target stays transparent from the fill above.
                if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) continue;
                ok = SDL_SoftStretchLinear(source, &from, out, &to) == 0;
            }
    }
    if (!ok) {
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

SDL_Texture* Canvas::scaledPicture(const std::string& name, int w, int h, int borderX, int borderY, float sliceUV) {
    const float su = std::clamp(sliceUV, 0.0f, 0.5f);
    // The slice is rounded to 1/4096 so that keys compare as integers: 0.25 becomes 1024. Without
    // borders it is 0, so plain pictures share a copy whatever their sliceUV.
    ScaledKey key{name, w, h, borderX, borderY, borderX || borderY ? int(std::lround(su * 4096.0f)) : 0};
    if (auto it = scaledIndex_.find(key); it != scaledIndex_.end()) {
        scaled_.splice(scaled_.begin(), scaled_, it->second);
        return it->second->texture;
    }
    SDL_Surface* out = makeScaled(name, w, h, borderX, borderY, su);
    if (!out) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, out);
    SDL_FreeSurface(out);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    const std::size_t pixels = std::size_t(w) * std::size_t(h);
    // Drops the least recently used copies until the new one fits the budget. The pixel count is
    // taken from the old key, so it must be subtracted before the entry is popped.
    while (!scaled_.empty() && scaledPixels_ + pixels > kMaxScaledPixels) {
        ScaledEntry& old = scaled_.back();
        scaledPixels_ -= std::size_t(old.key.w) * std::size_t(old.key.h);
        SDL_DestroyTexture(old.texture);
        scaledIndex_.erase(old.key);
        scaled_.pop_back();
    }
    scaled_.push_front(ScaledEntry{key, texture});
    scaledIndex_.emplace(std::move(key), scaled_.begin());
    scaledPixels_ += pixels;
    return texture;
}

namespace {
// A number that grows with the angle of (x, y) from +x towards +y, over [0, 4): cheaper than atan2.
float pseudoAngle(float x, float y) {
    // The centre has no direction; without this the next line would divide 0 by 0.
    if (x == 0.0f && y == 0.0f) return 0.0f;
    // Each quadrant covers one unit: (1, 0) gives 0, (1, 1) gives 0.5, (0, 1) gives 1, (-1, 0)
    // gives 2 and (0, -1) gives 3. Only the ordering matches real angles, so compare these values
    // with each other, never with radians.
    if (y >= 0.0f) return x >= 0.0f ? y / (x + y) : 1.0f - x / (-x + y);
    return x < 0.0f ? 2.0f - y / (-x - y) : 3.0f + x / (x - y);
}
}  // namespace

// A radial fill, clockwise from 12 o'clock with angles taken in the image's own unit square (as
// the fan of drawImage): the picture made once at its size, the swept part of it copied out.
void Canvas::drawRadial(const DrawCmd& cmd, const SDL_Rect& dst) {
    const float amount = std::max(cmd.fillAmount, 0.0f);  // also NaN
    if (!(amount > 0.0f)) return;
    const int w = dst.w, h = dst.h;
    // Amount and colour are not compared, as they are applied on every draw; only another picture
    // or size needs new pixels. If scaling failed, the null surface makes the next draw try again.
    if (!radial_.surface || radial_.name != cmd.picture || radial_.w != w || radial_.h != h) {
        if (radial_.surface) SDL_FreeSurface(radial_.surface);
        if (radial_.texture) SDL_DestroyTexture(radial_.texture);
        radial_ = Radial{cmd.picture, w, h, makeScaled(cmd.picture, w, h, 0, 0, 0.0f), nullptr};
        if (radial_.surface)
            radial_.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (radial_.texture) SDL_SetTextureBlendMode(radial_.texture, SDL_BLENDMODE_BLEND);
    }
    if (!radial_.texture) return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(radial_.texture, nullptr, &pixels, &pitch) != 0) return;
    // The amount must be below 1, which drawImage ensures: a full turn ends where it began and
    // could not be told from an empty one. For 0.25 the end is a quarter turn and the limit about
    // 1.
    const float end = amount * 2.0f * kPi;
    const float limit = pseudoAngle(std::cos(end), std::sin(end));
    const float hx = float(w) * 0.5f, hy = float(h) * 0.5f;
    for (int y = 0; y < h; ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(radial_.surface->pixels) +
                                                                 std::size_t(y) * std::size_t(radial_.surface->pitch));
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + std::size_t(y) * std::size_t(pitch));
        // Pixel centres are scaled to the range -1 to 1. With h = 100 the top row gives 0.99 and
        // the bottom row -0.99.
        const float up = -((float(y) + 0.5f - hy) / hy);  // towards 12 o'clock
        for (int x = 0; x < w; ++x) {
            const float right = (float(x) + 0.5f - hx) / hx;  // towards 3 o'clock
            // Passing up as x and right as y makes the angle start at 12 o'clock and run
            // clockwise. Pixels outside the sweep are written as 0, not skipped, because a locked
            // texture need not contain its former pixels.
            to[x] = pseudoAngle(up, right) < limit ? from[x] : 0u;
        }
    }
    SDL_UnlockTexture(radial_.texture);
    SDL_SetTextureColorMod(radial_.texture, channel(cmd.color.r), channel(cmd.color.g), channel(cmd.color.b));
    SDL_SetTextureAlphaMod(radial_.texture, channel(cmd.color.a));
    SDL_RenderCopy(renderer_, radial_.texture, nullptr, &dst);
}

// True only for drawing that is resampled along the axes: text at a scale other than 1, and
// upright pictures that are not copied pixel for pixel. Plain rectangles, rotated pictures and
// partial radial fans may be cut anywhere.
bool Canvas::clipChangesIt(const DrawCmd& cmd) const {
    if (!software_) return false;  // GL's scissor clips without changing what is drawn
    if (cmd.kind == DrawCmd::Kind::Text) return scaleX_ != 1.0f || scaleY_ != 1.0f;
    if (cmd.picture.empty()) return false;
    SDL_Rect dst;
    int bx = 0, by = 0;
    if (uprightPicture(cmd, dst, bx, by)) return false;  // copied pixel for pixel
    return cmd.rotationDeg == 0.0f && !(cmd.fill == FillMethod::Radial360 && cmd.fillAmount < 1.0f);
}

// Takes the pixel copy when uprightPicture allows it. If the scaled copy cannot be made, it falls
// through to the geometry below, so the picture still appears.
void Canvas::drawImage(const DrawCmd& cmd) {
    if (!(cmd.w > 0.0f) || !(cmd.h > 0.0f)) return;
    SDL_Rect upright;
    int bx = 0, by = 0;
    if (uprightPicture(cmd, upright, bx, by)) {
        if (!pictureTexture(cmd.picture, current_)) return;  // an unknown name draws nothing
        if (SDL_Texture* t = scaledPicture(cmd.picture, upright.w, upright.h, bx, by, cmd.sliceUV)) {
            // The tint stays on the texture, which several commands may share, so it is set again
            // before each copy.
            SDL_SetTextureColorMod(t, channel(cmd.color.r), channel(cmd.color.g), channel(cmd.color.b));
            SDL_SetTextureAlphaMod(t, channel(cmd.color.a));
            SDL_Rect from{0, 0, upright.w, upright.h};
            if (cmd.fill == FillMethod::Radial360 && cmd.fillAmount < 1.0f) {
                drawRadial(cmd, upright);
                return;
            }
            if (cmd.fill != FillMethod::None && cmd.fillAmount < 1.0f) {
                const float amount = std::max(cmd.fillAmount, 0.0f);  // also NaN
                if (!(amount > 0.0f)) return;
                if (cmd.fill == FillMethod::Horizontal) {  // grows left to right
                    from.w = int(std::lround(float(upright.w) * amount));
                } else {                                   // grows bottom to top
                    // The lowest rows are kept: 80 high at 0.25 gives from.h = 20 and from.y = 60.
                    from.h = int(std::lround(float(upright.h) * amount));
                    from.y = upright.h - from.h;
                }
                if (from.w <= 0 || from.h <= 0) return;
            }
            // The target is shifted by the same offset and has the same size as the source part,
            // so each pixel lands where the full picture would put it.
            SDL_Rect to{upright.x + from.x, upright.y + from.y, from.w, from.h};
            SDL_RenderCopy(renderer_, t, &from, &to);
            return;
        }
    }
    SDL_Texture* texture = nullptr;
    if (!cmd.picture.empty()) {
        texture = pictureTexture(cmd.picture, current_);
        // From here a null texture means a plain coloured shape, so a named picture that is not
        // available must stop here or it would appear as a solid block.
        if (!texture) return;
    }
    float amount = cmd.fill == FillMethod::None ? 1.0f : std::min(cmd.fillAmount, 1.0f);
    if (!(amount > 0.0f)) return;  // also NaN
    const float hw = cmd.w * 0.5f, hh = cmd.h * 0.5f;

    // Only full panels are sliced. One that is partly filled goes on to the branches below and is
    // stretched as an ordinary picture.
    if (cmd.sliceUV > 0.0f && cmd.slicePx > 0.0f && amount >= 1.0f) {
        const float b = std::min({cmd.slicePx, hw, hh});
        const float su = std::min(cmd.sliceUV, 0.5f);
        float xs[] = {-hw, -hw + b, hw - b, hw}, ys[] = {-hh, -hh + b, hh - b, hh};
        const float us[] = {0, su, 1 - su, 1};
        if (cmd.rotationDeg == 0.0f && scaleX_ > 0.0f && scaleY_ > 0.0f) {
            // Neighbouring pieces meet on whole output pixels: on a fractional edge both would
            // cover the same row (or neither), and a translucent panel would show a seam.
            for (float& x : xs) x = std::round((cmd.cx + x) * scaleX_) / scaleX_ - cmd.cx;
            // The centre is taken off again because submit adds it back. With cy = 100.3, a scale
            // of 1 and an edge at -20, the edge lands on row 80 and is stored as about -20.3.
            for (float& y : ys) y = std::round((cmd.cy + y) * scaleY_) / scaleY_ - cmd.cy;
        }
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                // Pieces without extent occur when the borders use up the whole width or height,
                // or when rounding brings two edges together.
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
            // The texture is cut in the same proportion as the shape, so the picture is revealed,
            // not squeezed. With h = 80 and an amount of 0.25, y0 is 20 and v0 is 0.75.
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
    // At most seven points are added, which is exactly what the arrays hold: the centre, the top,
    // four corners and the end of the sweep.
    int n = 0;
    auto add = [&](float nx, float ny) {
        local[2 * n] = nx * hw;
        local[2 * n + 1] = ny * hh;
        uv[2 * n] = (nx + 1.0f) * 0.5f;
        uv[2 * n + 1] = (ny + 1.0f) * 0.5f;
        ++n;
    };
    // Dividing by the larger component pushes the direction out to the edge of the square: 45
    // degrees gives the corner (1, -1). The divisor cannot be 0, as sine and cosine are never both
    // 0.
    auto addAt = [&](float angle) {
        float dx = std::sin(angle), dy = -std::cos(angle);
        float m = std::max(std::fabs(dx), std::fabs(dy));
        add(dx / m, dy / m);
    };
    const float end = amount * 2.0f * kPi;
    add(0, 0);
    add(0, -1);
    // Each row holds a corner's angle in units of pi and its position, in clockwise order, which
    // the fan needs. For an amount of 0.25 the end is 0.5 pi, so only the first corner is added:
    // centre, top, top right, then 3 o'clock.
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

// Both arrays must hold two floats per point. The rotation is done in list units and the scale
// applied afterwards, so positions match those that bounds computes.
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
        // At 90 degrees c is 0 and s is 1, so the point (0, -10) above the centre moves to (10,
        // 0), to its right.
        v.position.x = (cmd.cx + x * c - y * s) * scaleX_;
        v.position.y = (cmd.cy + x * s + y * c) * scaleY_;
        v.color = color;
        v.tex_coord.x = uv[2 * i];
        v.tex_coord.y = uv[2 * i + 1];
        vertices_.push_back(v);
    }
    // Four points give the triangles 0 1 2 and 0 2 3; fewer than three give none.
    for (int i = 1; i + 1 < count; ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
}

// The surface remains the caller's. `error` is written only on failure, so success leaves any
// earlier text in it.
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
    // A cross-cast: CanvasOwner is a separate interface that a renderer may also implement. One
    // that does not gets default figures instead of an error.
    if (auto* owner = dynamic_cast<const sdl::CanvasOwner*>(&renderer)) return owner->canvas().stats();
    return {};
}

}  // namespace engine
