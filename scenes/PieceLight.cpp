#include "scenes/PieceLight.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "scenes/BoardGeometry.h"

using namespace engine;

void PieceLight::start() {
    picture_ = getComponent<SpriteRenderer>();
    if (picture_) own_ = picture_->color;
    if (shadow)
        if (auto* sr = shadow->getComponent<SpriteRenderer>()) shadowAlpha_ = sr->color.a;
}

void PieceLight::lateUpdate() {
    Camera* cam = Engine::current().mainCamera();
    if (!cam) return;
    Vec3 p = transform()->position();
    float scale = std::abs(transform()->lossyScale().x);
    // Down into a pocket: 0 on the board, 1 over a hole's centre.
    float drop = 0.0f;
    for (const auto& pocket : board::kPockets) {
        Vec3 d = p - pocket.centre;
        float dist = std::hypot(d.x, d.z);
        drop = std::max(drop, 1.0f - std::clamp(dist / kDropDistance, 0.0f, 1.0f));
    }
    // A piece fading in or out takes its shadow and gloss with it.
    float fade = picture_ && own_.a > 0 ? picture_->color.a / own_.a : 1.0f;
    if (shadow) {
        Vec3 towardLowerRight = cam->viewRight() - cam->viewUp();
        float reach = kShadowReach * radius * scale * (1.0f - drop);
        shadow->transform()->setPosition(p + towardLowerRight * (reach / 1.4142f) + Vec3{0, -0.01f, 0});
        if (auto* sr = shadow->getComponent<SpriteRenderer>()) sr->color.a = shadowAlpha_ * (1.0f - drop) * fade;
    }
    if (gloss) {
        // The highlight is drawn with the light at the picture's top left: keep the picture square
        // to the view whatever the piece's own turn.
        gloss->transform()->setEulerAngles({0, cam->heading(), 0});
        if (auto* sr = gloss->getComponent<SpriteRenderer>()) sr->color.a = (1.0f - drop) * fade;
    }
    if (picture_) {
        float light = 1.0f - 0.6f * drop;
        picture_->color = {own_.r * light, own_.g * light, own_.b * light, picture_->color.a};
    }
}
