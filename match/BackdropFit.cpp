#include "match/BackdropFit.h"

#include <cmath>

#include "platform/Engine.h"

using namespace engine;

void BackdropFit::lateUpdate() {
    auto* sprite = getComponent<SpriteRenderer>();
    const Engine& e = Engine::current();
    Camera* cam = e.mainCamera();
    if (!sprite || !cam || e.viewHeight() <= 0) return;
    // The camera fills the view above a bottom inset (a banner covers the rest).
    const float halfH = cam->orthographicSize;
    const float halfW = halfH * float(e.screenWidth()) / float(e.viewHeight());
    // The view turned about its axis, measured along the world's x and z.
    const float turn = cam->heading() * kDeg2Rad;
    const float c = std::abs(std::cos(turn)), s = std::abs(std::sin(turn));
    sprite->size = {2 * (c * halfW + s * halfH + margin), 2 * (s * halfW + c * halfH + margin)};
    const Vec3 at = cam->transform()->position();
    transform()->setPosition({at.x, transform()->position().y, at.z});
}
