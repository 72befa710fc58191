/*
 * Registers three plain white shapes, a disc, a ring and a rounded panel, under "ui/" names. Each
 * is given as a function that paints on its own canvas and hands the picture over.
 */
#include "assets/Assets.h"
#include "platform/Paint.h"

namespace assets {

using engine::Color;
using engine::Painter;

void registerPictures(engine::Resources& r) {
    // Plain shapes that screens tint as they need.
    r.addPicture("ui/disc", [] {
        Painter p(128, 128);
        p.disc(64, 64, 62, {1, 1, 1, 1});
        return p.take();
    });
    r.addPicture("ui/ring", [] {
        Painter p(128, 128);
        p.ring(64, 64, 58, 8, {1, 1, 1, 1});
        return p.take();
    });
    r.addPicture("ui/panel", [] {
        Painter p(96, 96);
        p.roundedRect(1, 1, 94, 94, 24, {1, 1, 1, 1});
        return p.take();
    });
}

}  // namespace assets
