/*
 * Opens TrueType fonts through SDL_ttf, measures texts with them and renders texts of several
 * lines into white surfaces whose alpha holds the glyphs. Measuring and rendering both get their
 * font from one shared FontLibrary and use the same line splitting and height formula, so their
 * sizes follow the same rules. The library opens fonts on demand and keeps them open, together
 * with flags for what has failed. It takes no lock, so calls must not overlap across threads.
 */
#include "platform/backends/sdl/SdlFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "platform/backends/sdl/SdlText.h"

namespace engine::sdl {
namespace {

constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Sizes in use are few (a dozen in the whole UI); past this something animates the size.
constexpr std::size_t kMaxOpenFonts = 48;

// One font per (pixel size, weight); TTF_SetFontSize would throw away the glyph cache each switch.
class FontLibrary {
public:
    static FontLibrary& instance() {
        static FontLibrary library;
        return library;
    }

    // Fonts must be closed while SDL_ttf is still running, so TTF_Quit comes last.
    ~FontLibrary() {
        closeAll();
        if (ttfReady_) TTF_Quit();
    }

    // The cache key holds size and weight but no path, so fonts of the old files must go or they
    // would still be handed out. Clearing the flags gives the new files a fresh try and a fresh
    // warning.
    void setFiles(std::string regular, std::string bold) {
        closeAll();
        regular_ = std::move(regular);
        bold_ = std::move(bold);
        regularMissing_ = false;
        boldMissing_ = false;
        warned_ = false;
    }

    // The library keeps ownership of the returned font. Use it before asking for another, since a
    // later call may close every open font. A bold face that fails to open falls through to the
    // regular one within the same call, and one failed open rules out that face at all sizes until
    // setFiles.
    TTF_Font* font(int pixelSize, bool bold) {
        if (!ensureTtf()) return nullptr;
        if (bold && !boldMissing_ && !bold_.empty()) {
            if (TTF_Font* f = open(pixelSize, true)) return f;
        }
        return regularMissing_ ? nullptr : open(pixelSize, false);
    }

private:
    FontLibrary() = default;

    bool ensureTtf() {
        if (ttfReady_) return true;
        if (ttfFailed_) return false;
        if (TTF_Init() != 0) {
            ttfFailed_ = true;
            std::fprintf(stderr, "warning: SDL_ttf unavailable, texts are not drawn: %s\n", TTF_GetError());
            return false;
        }
        ttfReady_ = true;
        return true;
    }

    TTF_Font* open(int pixelSize, bool bold) {
        auto key = std::make_pair(pixelSize, bold);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        // With 48 fonts open, a 49th size or weight closes them all and the cache starts over.
        if (fonts_.size() >= kMaxOpenFonts) closeAll();
        const std::string& path = bold ? bold_ : regular_;
        TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
        if (!f) {
            // A missing file stays missing: remember it so we neither retry every frame nor warn twice.
            (bold ? boldMissing_ : regularMissing_) = true;
            if (!warned_) {
                warned_ = true;
                std::fprintf(stderr, "warning: font %s cannot be opened (%s); %s\n", path.c_str(), TTF_GetError(),
                             bold ? "bold texts use the regular face" : "texts are not drawn");
            }
            return nullptr;
        }
        fonts_.emplace(key, f);
        return f;
    }

    void closeAll() {
        for (auto& [key, f] : fonts_) TTF_CloseFont(f);
        fonts_.clear();
    }

    std::string regular_ = kRegularFont;
    std::string bold_ = kBoldFont;
    bool ttfReady_ = false, ttfFailed_ = false;
    bool regularMissing_ = false, boldMissing_ = false, warned_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

// Gives at least one line, and a trailing newline adds an empty one. "a\r\n\nb" becomes "a", ""
// and "b".
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Needs at least one line. The last takes the full font height instead of the line skip: 3 lines
// with skip 14 and height 15 make 2 * 14 + 15 = 43.
int blockHeight(TTF_Font* font, std::size_t lines) {
    return int(lines - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
}

}  // namespace

int pixelSizeOf(float fontSize) {
    // NaN and infinities become 1, and large sizes are capped before rounding. 12.5 gives 13, 0.3
    // gives 1.
    return std::max(1, int(std::lround(std::isfinite(fontSize) ? std::min(fontSize, 2048.0f) : 1.0f)));
}

// The caller owns the surface and must free it. The result is nullptr for empty text, without a
// font, or when no line has any width.
SDL_Surface* renderTextBlock(const std::string& text, int pixelSize, bool bold, TextAlign align) {
    if (text.empty()) return nullptr;
    TTF_Font* font = FontLibrary::instance().font(pixelSize, bold);
    if (!font) return nullptr;

    std::vector<std::string> lines = splitLines(text);
    // Lines are rendered first because the block's width is known only after the widest one.
    // Indices match `lines`, so a nullptr entry still keeps its row.
    std::vector<SDL_Surface*> rendered(lines.size(), nullptr);
    int width = 0;
    const SDL_Color white{255, 255, 255, 255};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;  // SDL_ttf refuses empty strings; the line still takes its height
        rendered[i] = TTF_RenderUTF8_Blended(font, lines[i].c_str(), white);
        if (rendered[i]) width = std::max(width, rendered[i]->w);
    }
    SDL_Surface* block = nullptr;
    if (width > 0) {
        block = SDL_CreateRGBSurfaceWithFormat(0, width, blockHeight(font, lines.size()), 32,
                                               SDL_PIXELFORMAT_ARGB8888);
    }
    if (block) {
        // Transparent white, so blending the lines in keeps every pixel white and only alpha varies.
        SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
        int skip = TTF_FontLineSkip(font);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SDL_Surface* line = rendered[i];
            if (!line) continue;
            int x = 0;
            if (align == TextAlign::Center) x = (width - line->w) / 2;
            if (align == TextAlign::Right) x = width - line->w;
            SDL_Rect dst{x, int(i) * skip, line->w, line->h};
            // Where the font is taller than its line skip, neighbouring lines share rows. Blending
            // keeps the upper line's pixels there, while a plain copy would overwrite them with
            // transparent ones.
            SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(line, nullptr, block, &dst);
        }
    }
    for (SDL_Surface* s : rendered) SDL_FreeSurface(s);
    return block;
}

}  // namespace engine::sdl

namespace engine {

// Empty lines add height but no width, so "\n" measures two lines high and 0 wide, though
// renderTextBlock makes no surface for it.
Vec2 measureText(const std::string& text, float fontSize, bool bold) {
    if (text.empty()) return {};
    TTF_Font* font = sdl::FontLibrary::instance().font(sdl::pixelSizeOf(fontSize), bold);
    if (!font) return {};
    std::vector<std::string> lines = sdl::splitLines(text);
    int width = 0;
    for (const std::string& line : lines) {
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) width = std::max(width, w);
    }
    return {float(width), float(sdl::blockHeight(font, lines.size()))};
}

void setTextFontFiles(const std::string& regular, const std::string& bold) {
    sdl::FontLibrary::instance().setFiles(regular, bold);
}

}  // namespace engine
