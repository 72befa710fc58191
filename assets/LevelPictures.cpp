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

Picture roundObstacle() {
    const int n = 128;
    Painter p(n, n);
    float c = n / 2.0f, r = n / 2.0f - 2;
    p.disc(c + 2, c + 3, r, {0, 0, 0, 0.35f});
    p.radialDisc(c, c, r, Color::rgb8(232, 196, 110), Color::rgb8(122, 84, 34));
    p.ring(c, c, r * 0.7f, 3.0f, Color::rgb8(96, 64, 26, 200));
    p.disc(c, c, r * 0.22f, Color::rgb8(84, 56, 22));
    p.disc(c - r * 0.3f, c - r * 0.35f, r * 0.2f, {1, 1, 1, 0.25f});
    return p.take();
}

Picture squareObstacle() {
    const int n = 128;
    Painter p(n, n);
    p.roundedRect(4, 5, 122, 122, 14, {0, 0, 0, 0.35f});
    p.roundedRect(1, 1, 122, 122, 14, Color::rgb8(86, 90, 98));
    p.roundedRect(10, 10, 104, 104, 10, Color::rgb8(138, 144, 154));
    p.roundedRect(22, 22, 80, 80, 8, Color::rgb8(160, 166, 176));
    p.line(22, 30, 60, 30, 3, {1, 1, 1, 0.2f});
    return p.take();
}

}  // namespace

void registerLevelPictures(engine::Resources& r) {
    r.addPicture("icons/lock", iconLock);
    r.addPicture("board/obstacle_round", roundObstacle);
    r.addPicture("board/obstacle_square", squareObstacle);
}

}  // namespace assets
