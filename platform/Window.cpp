#include "platform/Window.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// What must show of a window for it to be grabbed and dragged back by hand.
constexpr int kGrip = 64;

long long overlap(int a, int aLen, int b, int bLen) { return std::max(0, std::min(a + aLen, b + bLen) - std::max(a, b)); }
}  // namespace

WindowPlacement fitToDisplays(WindowPlacement p, const std::vector<DisplayArea>& displays) {
    if (displays.empty() || (!p.keepOnDisplay && !p.fitDisplay)) return p;
    const bool placed = p.x >= 0 && p.y >= 0;
    if (!placed && p.keepOnDisplay) p.x = p.y = -1;  // half a position is none: the system places it
    // Its display: the one showing most of it, else the main one.
    size_t on = 0;
    long long best = 0;
    for (size_t i = 0; placed && i < displays.size(); ++i) {
        const DisplayArea& d = displays[i];
        long long area = overlap(p.x, p.width, d.x, d.width) * overlap(p.y, p.height, d.y, d.height);
        if (area > best) {
            best = area;
            on = i;
        }
    }
    const DisplayArea& d = displays[on];
    if (d.width <= 0 || d.height <= 0) return p;
    bool resized = false;
    if (p.fitDisplay && (p.width > d.width || p.height > d.height)) {
        const double scale = std::min(double(d.width) / p.width, double(d.height) / p.height);
        p.width = std::clamp(int(std::lround(p.width * scale)), 1, d.width);
        p.height = std::clamp(int(std::lround(p.height * scale)), 1, d.height);
        resized = true;
    }
    if (placed && (p.keepOnDisplay || resized)) {
        const bool gripped = overlap(p.x, p.width, d.x, d.width) >= std::min(p.width, kGrip) &&
                             overlap(p.y, p.height, d.y, d.height) >= std::min(p.height, kGrip) && p.y >= d.y;
        if (resized || !gripped) {
            p.x = std::max(d.x, std::min(p.x, d.x + d.width - p.width));
            p.y = std::max(d.y, std::min(p.y, d.y + d.height - p.height));
        }
    }
    return p;
}

}  // namespace engine
