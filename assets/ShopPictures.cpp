// Small pictures of the shop's screens: the padlock of a closed tier, the in-use badge and frame,
// the icons of the three quality bars and the shop's own icon. White ones are tinted by screens.
#include <cmath>

#include "assets/Assets.h"
#include "assets/Shapes.h"

namespace assets {

using engine::Color;
using engine::Painter;
using engine::Picture;
using namespace shapes;

namespace {

constexpr float kPi = engine::kPi;
const Color W{1, 1, 1, 1};

Picture padlock() {
    Painter p(128, 128);
    const Color gold = rgb(250, 206, 96), dark = rgb(150, 96, 24);
    p.ring(64, 50, 27, 12, dark);
    p.ring(64, 50, 27, 7, gold);
    p.rect(30, 50, 68, 10, {0, 0, 0, 0});
    p.roundedRect(22, 56, 84, 64, 14, dark);
    p.roundedRect(26, 58, 76, 58, 11, gold);
    p.roundedRect(30, 60, 68, 20, 8, lighter(gold, 0.4f));
    p.disc(64, 84, 9, dark);
    p.line(64, 88, 64, 104, 8, dark);
    return p.take();
}

Picture tickBadge() {
    Painter p(128, 128);
    p.disc(66, 68, 58, {0, 0, 0, 0.3f});
    p.disc(64, 64, 58, rgb(250, 236, 208));
    p.radialDisc(64, 64, 52, rgb(110, 200, 110), rgb(52, 140, 60));
    p.line(36, 66, 56, 86, 14, W);
    p.line(56, 86, 94, 44, 14, W);
    return p.take();
}

// A rounded outline for nine-slice drawing round a chosen item.
Picture frame() {
    Painter p(96, 96);
    for (int i = 0; i < 3; ++i) {
        float in = float(i) * 2.0f;
        p.roundedRect(in, in, 96 - 2 * in, 96 - 2 * in, 26 - in, {1, 1, 1, i == 0 ? 0.25f : i == 1 ? 0.55f : 1.0f});
    }
    // Hollow it out.
    Picture& pic = p.picture();
    Painter inner(96, 96);
    inner.roundedRect(9, 9, 78, 78, 18, W);
    for (size_t k = 0; k < pic.rgba.size(); k += 4)
        pic.rgba[k + 3] = std::uint8_t(float(pic.rgba[k + 3]) * (1 - inner.picture().rgba[k + 3] / 255.0f));
    return p.take();
}

Picture bolt() {
    Painter p(64, 64);
    polygon(p, {{38, 2}, {12, 36}, {30, 36}, {24, 62}, {52, 24}, {34, 24}}, W);
    return p.take();
}

Picture crosshair() {
    Painter p(64, 64);
    p.ring(32, 32, 20, 6, W);
    for (int i = 0; i < 4; ++i) {
        float a = float(i) * kPi / 2;
        p.line(32 + 10 * std::cos(a), 32 + 10 * std::sin(a), 32 + 30 * std::cos(a), 32 + 30 * std::sin(a), 6, W);
    }
    p.disc(32, 32, 4, W);
    return p.take();
}

Picture clock() {
    Painter p(64, 64);
    p.ring(32, 34, 24, 6, W);
    p.line(32, 34, 32, 18, 5, W);
    p.line(32, 34, 43, 40, 5, W);
    p.rect(26, 2, 12, 6, W);
    return p.take();
}

// A shopping bag with a striker on it.
Picture bag() {
    Painter p(128, 128);
    p.ring(64, 40, 20, 8, W);
    p.rect(40, 40, 48, 8, {0, 0, 0, 0});
    polygon(p, {{22, 44}, {106, 44}, {114, 120}, {14, 120}}, W);
    p.disc(64, 84, 21, rgb(0, 0, 0, 0));
    Picture& pic = p.picture();
    // Cut a striker shape out of the bag so the tint shows the button behind.
    for (int y = 60; y < 110; ++y)
        for (int x = 40; x < 90; ++x) {
            float d = std::hypot(x + 0.5f - 64, y + 0.5f - 84);
            float cut = engine::clamp01(20 - d + 0.5f) - engine::clamp01(12 - d + 0.5f);
            auto& a = pic.rgba[(size_t(y) * 128 + x) * 4 + 3];
            a = std::uint8_t(float(a) * (1 - cut));
        }
    return p.take();
}

}  // namespace

void registerShopPictures(engine::Resources& r) {
    r.addPicture("shop/icon/lock", padlock);
    r.addPicture("shop/icon/inUse", tickBadge);
    r.addPicture("shop/frame", frame);
    r.addPicture("shop/icon/power", bolt);
    r.addPicture("shop/icon/aim", crosshair);
    r.addPicture("shop/icon/time", clock);
    r.addPicture("icons/shop", bag);
}

}  // namespace assets
