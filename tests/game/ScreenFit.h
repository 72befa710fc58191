#pragma once
// What a player would call a broken screen, read from the frame's dump: a control or a text
// outside the screen or under the banner advert's strip (what a bar covers is out of sight), a text wider than its own box, a text
// over another text, or a text running into the edge of a picture beside it.
#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace screenfit {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
    float right() const { return x + w; }
    float bottom() const { return y + h; }
    // Overlap by more than `slack` pixels both ways.
    bool meets(const Box& o, float slack = 2.0f) const {
        return std::min(right(), o.right()) - std::max(x, o.x) > slack &&
               std::min(bottom(), o.bottom()) - std::max(y, o.y) > slack;
    }
    bool holds(const Box& o, float slack = 1.0f) const {
        return o.x >= x - slack && o.y >= y - slack && o.right() <= right() + slack && o.bottom() <= bottom() + slack;
    }
};

inline std::string str(const Box& b) {
    std::ostringstream out;
    out << "[" << b.x << ", " << b.y << ", " << b.w << " x " << b.h << "]";
    return out.str();
}

inline std::optional<Box> boxOf(const nlohmann::ordered_json& o, const char* key) {
    if (!o.contains(key)) return std::nullopt;
    const auto& r = o[key];
    return Box{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
}

// The faults of one frame on a screen of `width` x `height` pixels whose bottom `strip` pixels
// belong to the banner advert. The advert's own drawing is not the game's layout.
// `moving` names the elements that run across the screen by design (a ticker), left out.
inline std::vector<std::string> faults(const nlohmann::ordered_json& dump, int width, int height, int strip,
                                       const std::vector<std::string>& moving = {}) {
    struct Item {
        std::string path;
        Box rect;
        std::optional<Box> drawn;  // a text's letters
        bool picture = false;      // a shown image
        bool control = false;
        bool opaque = false;       // a picture nothing shows through
        int order = 0;             // where it comes in the drawing: later is on top
    };
    std::vector<Item> items;
    for (const auto& o : dump["objects"]) {
        if (!o["active"].get<bool>() || !o.contains("rect")) continue;
        if (!o.contains("interactable") && !o.contains("drawn") && !o.contains("fill")) continue;
        const std::string path = o["path"];
        if (path.rfind("AdsCanvas", 0) == 0) continue;
        if (std::any_of(moving.begin(), moving.end(), [&](const std::string& m) { return path.find(m) != std::string::npos; }))
            continue;
        Item it{path, *boxOf(o, "rect"), boxOf(o, "drawn")};
        if (it.rect.w < 1 || it.rect.h < 1) continue;  // scaled away
        it.control = o.value("interactable", false);
        it.picture = o.contains("fill") && o.value("alpha", 1.0f) > 0.05f;
        it.opaque = it.picture && o.value("alpha", 1.0f) > 0.5f;
        it.order = o.value("order", int(items.size()));
        items.push_back(std::move(it));
    }
    const Box screen{0, 0, float(width), float(height - strip)};
    auto within = [](const std::string& inner, const std::string& outer) {
        return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 && inner[outer.size()] == '/';
    };
    // What a text can meet: the things on the same opaque backdrop (a popup's card, a panel), the
    // nearest picture above it that holds it whole; what lies under that backdrop is hidden.
    auto backdropOf = [&](const Item& a, const Box& letters) -> std::string {
        std::string best;
        for (const Item& p : items)
            if (p.picture && p.opaque && within(a.path, p.path) && p.rect.holds(letters) && p.path.size() > best.size())
                best = p.path;
        return best;
    };
    // What is left in sight of a box once the opaque pictures drawn after it that span its width
    // (the bars a scrolled list slides under) have cut off its top or its foot; empty when hidden.
    auto inSight = [&](const Item& a, Box b) -> std::optional<Box> {
        for (const Item& c : items) {
            if (c.order <= a.order || !c.opaque || within(a.path, c.path) || c.rect.x > b.x + 1 || c.rect.right() < b.right() - 1) continue;
            float top = b.y, bottom = b.bottom();
            if (c.rect.y <= top && c.rect.bottom() > top) top = c.rect.bottom();
            if (c.rect.bottom() >= bottom && c.rect.y < bottom) bottom = c.rect.y;
            if (bottom - top <= 1) return std::nullopt;
            b.y = top;
            b.h = bottom - top;
        }
        return b;
    };
    std::vector<std::string> out;
    for (const Item& a : items) {
        const std::optional<Box> seen = inSight(a, a.rect);
        if (a.control && seen && !screen.holds(*seen))
            out.push_back("control " + a.path + " " + str(a.rect) + " leaves the screen");
        if (!a.drawn) continue;
        const Box& t = *a.drawn;
        // The letters' line box is taller than the glyphs: compare the middle four fifths.
        const Box letters{t.x, t.y + 0.1f * t.h, t.w, 0.8f * t.h};
        const std::optional<Box> lettersSeen = inSight(a, letters);
        if (lettersSeen && !screen.holds(*lettersSeen)) out.push_back("text " + a.path + " " + str(t) + " leaves the screen");
        // Under a picture drawn after it (a screen opened over the home menu): hidden, not broken.
        const auto me = &a - items.data();
        bool hidden = false;
        for (size_t k = size_t(me) + 1; k < items.size() && !hidden; ++k)
            hidden = items[k].opaque && !within(a.path, items[k].path) && items[k].rect.holds(letters);
        if (hidden) continue;
        if (t.w > a.rect.w + 2) out.push_back("text " + a.path + " is wider than its box " + str(a.rect) + ": " + str(t));
        const std::string backdrop = backdropOf(a, letters);
        for (const Item& b : items) {
            if (&a == &b || within(a.path, b.path) || within(b.path, a.path)) continue;
            if (!backdrop.empty() && !within(b.path, backdrop)) continue;
            if (b.drawn && &b > &a) {
                const Box other{b.drawn->x, b.drawn->y + 0.1f * b.drawn->h, b.drawn->w, 0.8f * b.drawn->h};
                if (letters.meets(other)) out.push_back("text " + a.path + " runs into text " + b.path);
            }
            // A picture the text stands on holds it whole; one it runs into, it only partly meets.
            if (b.picture && letters.meets(b.rect) && !b.rect.holds(letters))
                out.push_back("text " + a.path + " " + str(t) + " runs into " + b.path + " " + str(b.rect));
        }
    }
    return out;
}

// How far across the screen the shown controls and texts under `prefix` reach, left edge to right
// edge, in pixels: a screen that uses the width reaches across most of it. With `pictures`, its
// pictures count too (a wheel).
inline float reach(const nlohmann::ordered_json& dump, const std::string& prefix, bool pictures = false) {
    float left = 1e30f, right = -1e30f;
    for (const auto& o : dump["objects"]) {
        if (!o["active"].get<bool>() || o["path"].get<std::string>().rfind(prefix, 0) != 0) continue;
        const bool picture = pictures && o.contains("fill") && o.value("alpha", 1.0f) > 0.05f;
        std::optional<Box> b = o.value("interactable", false) || picture ? boxOf(o, "rect") : boxOf(o, "drawn");
        if (!b || b->w < 1 || b->h < 1) continue;
        left = std::min(left, b->x);
        right = std::max(right, b->right());
    }
    return right > left ? right - left : 0.0f;
}

}  // namespace screenfit
