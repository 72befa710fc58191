/*
 * Turns the running scene and the stored preferences into JSON, and writes such a value to
 * standard output or a file. The scene dump first numbers the screen elements in drawing order,
 * then visits the engine's objects and adds keys for the components it finds, so a reader must
 * expect many keys to be absent. Positions on the screen are worked out here from the same
 * transforms, camera and text measuring the engine offers. Building a dump and writing it are
 * separate steps, and only the writing reports errors.
 */
#include "app/Dump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <fstream>
#include <iostream>
#include <optional>
#include <unordered_map>
#include <vector>

#include "app/Script.h"
#include "platform/Components.h"
#include "platform/Preferences.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/backends/sdl/SdlText.h"

namespace app {

using json = nlohmann::ordered_json;

namespace {
json vec3(engine::Vec3 v) { return json::array({v.x, v.y, v.z}); }
// Keeps three decimals: 1.23456 becomes 1234.56, rounds to 1235 and comes back as 1.235.
json round3(float v) { return std::round(v * 1000.0f) / 1000.0f; }

// Where a shown text's letters land, screen pixels: drawn at their own size, placed in the box by
// the alignment and centred in its height, as the renderer does. Nothing for a text not drawn.
std::optional<engine::ScreenRect> drawnText(const engine::Text& t, const engine::RectTransform& r) {
    if (t.text.empty() || t.effectiveAlpha() <= 0.001f || !t.isActiveAndEnabled()) return std::nullopt;
    // The sign is dropped because a mirrored element has a negative scale, while a letter size
    // must be positive. Font size 20 on a canvas scaled 1.5 gives 30 pixels.
    const float px = t.fontSize * r.canvasScale() * std::abs(r.screenScale().y);
    const engine::ScreenRect box = r.screenRect();
    // Letters under two pixels, or a box under half a pixel wide, count as not drawn.
    if (px < 2.0f || box.w < 0.5f) return std::nullopt;
    const engine::Vec2 size = engine::measureText(t.text, px, t.bold);
    if (size.x <= 0) return std::nullopt;
    // Centring is the default that the two tests below replace. Text wider than its box spills
    // over evenly: a box at 100, 50 wide, with text 80 wide starts at 85.
    float x = box.x + (box.w - size.x) / 2;
    if (t.alignment == engine::TextAlign::Left) x = box.x;
    if (t.alignment == engine::TextAlign::Right) x = box.x + box.w - size.x;
    return engine::ScreenRect{x, box.y + (box.h - size.y) / 2, size.x, size.y};
}
// Where each screen element comes in the drawing: canvases by their sorting order, each tree
// parent first, children in their order, as the engine draws them (later on top).
std::unordered_map<const engine::GameObject*, int> drawOrder(const std::vector<engine::GameObject*>& all) {
    std::vector<engine::GameObject*> roots;
    // Only an active, parentless object with a canvas starts a tree. A canvas further down is
    // numbered within its parent's tree, and its own sorting order is not consulted.
    for (engine::GameObject* g : all)
        if (!g->transform()->parent() && g->activeInHierarchy() && g->getComponent<engine::Canvas>()) roots.push_back(g);
    // The sort is stable so that canvases with equal sorting orders keep their places from the
    // object list. The comparison can use the canvas unchecked because the loop above admitted
    // only objects that have one.
    std::stable_sort(roots.begin(), roots.end(), [](engine::GameObject* a, engine::GameObject* b) {
        return a->getComponent<engine::Canvas>()->sortingOrder < b->getComponent<engine::Canvas>()->sortingOrder;
    });
    std::unordered_map<const engine::GameObject*, int> order;
    std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* g) {
        // The size is read before the insertion, so numbers run 0, 1, 2 and carry on from one root
        // to the next. Hidden children take a number too.
        order.emplace(g, int(order.size()));
        for (engine::Transform* c : g->transform()->children()) walk(c->gameObject());
    };
    for (engine::GameObject* r : roots) walk(r);
    return order;
}
}  // namespace

json dumpScene(const engine::Engine& e) {
    json objects = json::array();
    const std::vector<engine::GameObject*> all = e.allObjects();
    const auto order = drawOrder(all);
    for (engine::GameObject* g : all) {
        json o;
        o["path"] = g->transform()->path();
        o["name"] = g->name();
        o["tag"] = g->tag();
        o["active"] = g->activeInHierarchy();
        o["pos"] = vec3(g->transform()->position());
        o["scale"] = vec3(g->transform()->lossyScale());
        engine::Vec2 sp;
        // The point is used only when the call succeeds; otherwise the key is left out.
        if (objectScreenPoint(g, sp)) o["screen"] = json::array({round3(sp.x), round3(sp.y)});
        if (auto* sr = g->getComponent<engine::SpriteRenderer>(); sr && !sr->picture.empty()) o["picture"] = sr->picture;
        // A picture on the board: where it lands on the screen, its turn included.
        if (auto* sr = g->getComponent<engine::SpriteRenderer>(); sr && !g->rect())
            if (engine::Camera* cam = e.mainCamera()) {
                engine::Vec2 c = cam->worldToScreenPoint(g->transform()->position());
                engine::Vec3 sc = g->transform()->lossyScale();
                // The picture lies flat on the board, so its height follows the z scale and its
                // turn is about the y axis, measured against the camera's heading.
                float w = sr->size.x * std::abs(sc.x) * cam->pixelsPerUnit();
                float h = sr->size.y * std::abs(sc.z) * cam->pixelsPerUnit();
                float turn = (g->transform()->eulerAngles().y - cam->heading()) * engine::kDeg2Rad;
                // The upright box that encloses the turned picture: 100 by 50 turned a quarter
                // becomes 50 by 100, and turned 45 degrees about 106.07 each way. The absolute
                // values keep the sides positive for turns in any direction.
                float bw = std::abs(w * std::cos(turn)) + std::abs(h * std::sin(turn));
                float bh = std::abs(w * std::sin(turn)) + std::abs(h * std::cos(turn));
                o["rect"] = json::array({round3(c.x - bw / 2), round3(c.y - bh / 2), round3(bw), round3(bh)});
            }
        // A body in the physics world: solid, a trigger, or none at all (off, or its object hidden).
        if (auto* col = g->getComponent<engine::Collider>()) {
            engine::PhysicsWorld* w = col->world();
            // The order of the tests matters: the world is asked about the body only once both are
            // known to exist.
            bool live = w && col->body() != engine::kNoBody && w->enabled(col->body());
            o["collider"] = !live ? "none" : col->isTrigger() ? "trigger" : "solid";
        }
        if (auto* r = g->rect()) {
            engine::ScreenRect sr = r->screenRect();
            o["rect"] = json::array({round3(sr.x), round3(sr.y), round3(sr.w), round3(sr.h)});
            // An element outside the trees of the active root canvases has no number, so it gets
            // no order.
            if (auto it = order.find(g); it != order.end()) o["order"] = it->second;
            // The input field comes first, so an object that also has a text component reports
            // what the field holds, without a drawn box.
            if (auto* f = g->getComponent<engine::InputField>())
                o["text"] = f->text();
            else if (auto* t = g->getComponent<engine::Text>()) {
                o["text"] = t->text;
                if (auto d = drawnText(*t, *r))
                    o["drawn"] = json::array({round3(d->x), round3(d->y), round3(d->w), round3(d->h)});
            }
            if (auto* img = g->getComponent<engine::Image>()) {
                o["fill"] = img->fillAmount;
                // Opacity is left out here; it is reported below as alpha, with the fading of
                // parent groups included.
                o["color"] = json::array({round3(img->color.r), round3(img->color.g), round3(img->color.b)});
                if (!img->sprite.empty()) o["picture"] = img->sprite;
            }
            if (auto* s = g->getComponent<engine::Selectable>()) o["interactable"] = s->isInteractable();
            // Drawn faded (its own colour and the groups above it): only when it is.
            if (auto* gr = g->getComponent<engine::Graphic>(); gr && gr->effectiveAlpha() < 0.999f)
                o["alpha"] = round3(gr->effectiveAlpha());
        }
        objects.push_back(std::move(o));
    }
    json j;
    j["scene"] = e.activeScene() ? e.activeScene()->name() : "";
    j["time"] = engine::Time::time;
    j["objects"] = std::move(objects);
    return j;
}

json dumpPrefs() {
    // Made an object from the start, so an empty store gives {} and not null.
    json j = json::object();
    for (auto& [k, v] : engine::Prefs::store().all()) {
        // The type tag tells which member holds the value, so the number or string keeps its kind
        // in the JSON.
        switch (v.type) {
            case engine::PrefValue::Type::Int: j[k] = v.i; break;
            case engine::PrefValue::Type::Float: j[k] = v.f; break;
            case engine::PrefValue::Type::String: j[k] = v.s; break;
            case engine::PrefValue::Type::Int64: j[k] = v.i64; break;
        }
    }
    return j;
}

bool writeJson(const json& j, const std::string& target, std::string& error) {
    // The -1 puts everything on one line. Bytes that are not valid UTF-8 become replacement
    // characters; the default handler would throw on them.
    std::string text = j.dump(-1, ' ', false, json::error_handler_t::replace);
    if (target == "-") {
        std::cout << text << std::endl;
        return bool(std::cout);
    }
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write '" + target + "'";
        return false;
    }
    out << text << '\n';
    // Closing flushes what is still buffered, so a failure such as a full disk shows in the test
    // below.
    out.close();
    if (!out) {
        error = "cannot write '" + target + "'";
        return false;
    }
    return true;
}

}  // namespace app
