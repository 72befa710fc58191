/*
 * Holds one shared options object for the game scene and parses a text layout of men into entries.
 * parseLayout splits the text on commas and each item on colons, checks each man against the
 * board's limits and the men already accepted, and stops at the first fault.
 */
#include "scenes/GameSceneOptions.h"

#include <cmath>
#include <sstream>

#include "board/BoardGeometry.h"

namespace scenes {

GameSceneOptions& gameSceneOptions() {
    static GameSceneOptions o;
    return o;
}

namespace {
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}
bool number(const std::string& s, float& v) {
    try {
        size_t used = 0;
        v = std::stof(s, &used);
        // stof stops at the first character it can't use, so the length check rejects text such as
        // "1.5x". Empty or out-of-range text makes it throw, which also ends as false.
        return used == s.size() && std::isfinite(v);
    } catch (...) {
        return false;
    }
}
}  // namespace

// On failure, out still holds the men accepted before the fault, so use it only when this returns
// true. A faulty item is reported by its position, counted from 1.
bool parseLayout(const std::string& text, std::vector<LayoutEntry>& out, LayoutFault& fault) {
    out.clear();
    fault = {};
    std::string all = trim(text);
    if (all.empty()) {
        fault.why = "the layout lists no men";
        return false;
    }
    int counts[3] = {0, 0, 0};
    const int limits[3] = {9, 9, 1};
    const char* names[3] = {"black", "white", "queen"};
    std::stringstream ss(all);
    std::string item;
    int n = 0;
    while (std::getline(ss, item, ',')) {
        ++n;
        std::string e = trim(item);
        auto fail = [&](const std::string& why) {
            fault = {n, e, why};
            return false;
        };
        std::vector<std::string> parts;
        std::stringstream es(e);
        std::string part;
        while (std::getline(es, part, ':')) parts.push_back(trim(part));
        if (parts.size() != 4) return fail("expected x:height:z:type");
        float x, h, z, t;
        if (!number(parts[0], x) || !number(parts[1], h) || !number(parts[2], z) || !number(parts[3], t))
            return fail("not a number");
        if (t != 0 && t != 1 && t != 2) return fail("type must be 0 (black), 1 (white) or 2 (queen)");
        int type = int(t);
        float lim = board::kHalfSize - board::kManRadius;
        if (std::abs(x) > lim || std::abs(z) > lim) return fail("outside the board");
        // The count goes up before the comparison, so a tenth black man fails as 10 > 9.
        if (++counts[type] > limits[type]) return fail(std::string("more ") + names[type] + " men than the board has");
        LayoutEntry le;
        le.pos = {x, h, z};
        le.type = type;
        for (const LayoutEntry& o : out) {
            float dx = o.pos.x - x, dz = o.pos.z - z;
            // Both sides are squared, so 0.98 allows centres about 0.99 of a diameter apart, and
            // men that just touch survive rounding.
            if (dx * dx + dz * dz < (2 * board::kManRadius) * (2 * board::kManRadius) * 0.98f)
                return fail("overlaps an earlier man");
        }
        out.push_back(le);
    }
    return true;
}

}  // namespace scenes
