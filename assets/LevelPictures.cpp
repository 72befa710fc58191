// Pictures of the levels: the lock of a card not yet reached, and the obstacles of skill shots seen
// from above (round brass posts and square stone blocks; each is drawn at the size of its footprint).
#include <cmath>

#include "assets/Assets.h"
#include "platform/Paint.h"

namespace assets {

using engine::Color;
using engine::Painter;
using engine::Picture;

namespace {

// White, so that screens tint it: a shackle over a body with a keyhole cut out.
Picture iconLock() {
    Painter p(128, 128);
    const Color w{1, 1, 1, 1};
    p.ring(64, 50, 26, 11, w);
    p.rect(26, 50, 76, 6, {0, 0, 0, 0});
    p.roundedRect(22, 56, 84, 64, 12, w);
    p.disc(64, 82, 9, {0, 0, 0, 0.55f});
    p.rect(60, 84, 8, 20, {0, 0, 0, 0.55f});
    return p.take();
}

// Every board's surface, light or dark, meets a near-black rim round a cream line: the obstacles
// stand out whatever the theme. The shadow under them is a sprite of its own.
const Color kRimDark = Color::rgb8(24, 16, 10);
const Color kRimLight = Color::rgb8(250, 238, 210);

Picture roundObstacle() {
    const int n = 128;
    Painter p(n, n);
    float c = n / 2.0f, r = n / 2.0f - 1;
    p.disc(c, c, r, kRimDark);
    p.disc(c, c, r - 6, kRimLight);
    p.radialDisc(c, c, r - 10, Color::rgb8(232, 196, 110), Color::rgb8(122, 84, 34));
    p.ring(c, c, r * 0.62f, 3.0f, Color::rgb8(96, 64, 26, 200));
    p.disc(c, c, r * 0.2f, Color::rgb8(84, 56, 22));
    p.disc(c - r * 0.3f, c - r * 0.35f, r * 0.18f, {1, 1, 1, 0.25f});
    return p.take();
}

Picture squareObstacle() {
    const int n = 128;
    Painter p(n, n);
    p.roundedRect(0, 0, 128, 128, 16, kRimDark);
    p.roundedRect(6, 6, 116, 116, 12, kRimLight);
    p.roundedRect(10, 10, 108, 108, 10, Color::rgb8(86, 90, 98));
    p.roundedRect(18, 18, 92, 92, 9, Color::rgb8(138, 144, 154));
    p.roundedRect(28, 28, 72, 72, 8, Color::rgb8(160, 166, 176));
    p.line(28, 36, 64, 36, 3, {1, 1, 1, 0.2f});
    return p.take();
}

}  // namespace

void registerLevelPictures(engine::Resources& r) {
    r.addPicture("icons/lock", iconLock);
    r.addPicture("board/obstacle_round", roundObstacle);
    r.addPicture("board/obstacle_square", squareObstacle);
}

}  // namespace assets
