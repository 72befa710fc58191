#include "scenes/PieceLight.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "board/BoardGeometry.h"

using namespace engine;

namespace {

// The view's turn and the way to the screen's lower right, worked out once a frame for every piece.
struct View {
    long long frame = -1;
    const Camera* camera = nullptr;
    float heading = 0;
    Vec3 lowerRight{};
};

const View& viewOf(Camera* cam) {
    static View v;
    if (v.frame != Time::frameCount || v.camera != cam) {
        v.frame = Time::frameCount;
        v.camera = cam;
        v.heading = cam->heading();
        v.lowerRight = (cam->viewRight() - cam->viewUp()) * (1.0f / 1.4142136f);
    }
    return v;
}

// Turns a vector on the board by a heading (degrees; 0 faces +z, 90 faces +x).
Vec3 turned(Vec3 v, float degrees) {
    float r = degrees * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c + v.z * s, v.y, v.z * c - v.x * s};
}

}  // namespace

void PieceLight::start() {
    picture_ = getComponent<SpriteRenderer>();
    if (picture_) own_ = picture_->color;
    if (shadow)
        if (auto* sr = shadow->getComponent<SpriteRenderer>()) shadowAlpha_ = sr->color.a;
}

void PieceLight::lateUpdate() {
    Camera* cam = Engine::current().mainCamera();
    if (!cam) return;
    const View& view = viewOf(cam);
    Transform* t = transform();
    Vec3 p = t->position();
    float scale = std::abs(t->lossyScale().x);
    float alpha = picture_ ? picture_->color.a : 1.0f;
    if (p == lastAt_ && scale == lastScale_ && view.heading == lastHeading_ && alpha == lastAlpha_ &&
        t->eulerAngles().y == lastTurn_)
        return;
    lastAt_ = p;
    lastScale_ = scale;
    lastHeading_ = view.heading;
    lastAlpha_ = alpha;
    const float turn = t->eulerAngles().y;
    lastTurn_ = turn;
    // Down into a pocket: 0 on the board, 1 over a hole's centre.
    float drop = 0.0f;
    for (const auto& pocket : board::kPockets) {
        float dx = p.x - pocket.centre.x, dz = p.z - pocket.centre.z;
        float near = kDropDistance * kDropDistance;
        float d2 = dx * dx + dz * dz;
        if (d2 < near) drop = std::max(drop, 1.0f - std::sqrt(d2) / kDropDistance);
    }
    // A piece fading in or out takes its shadow and gloss with it.
    float fade = own_.a > 0 ? alpha / own_.a : 1.0f;
    if (shadow) {
        // Set in the piece's own frame: the piece's turn undone, its scale taken out.
        float reach = kShadowReach * radius * (1.0f - drop);
        Vec3 local = turned(view.lowerRight * reach, -turn);
        shadow->transform()->setLocalPosition({local.x, -0.01f / std::max(scale, 1e-3f), local.z});
        if (auto* sr = shadow->getComponent<SpriteRenderer>()) sr->color.a = shadowAlpha_ * (1.0f - drop) * fade;
    }
    if (gloss) {
        // The highlight is drawn with the light at the picture's top left: keep the picture square
        // to the view whatever the piece's own turn.
        gloss->transform()->setLocalEulerAngles({0, view.heading - turn, 0});
        if (auto* sr = gloss->getComponent<SpriteRenderer>()) sr->color.a = (1.0f - drop) * fade;
    }
    if (picture_) {
        float light = 1.0f - 0.6f * drop;
        picture_->color = {own_.r * light, own_.g * light, own_.b * light, alpha};
    }
}
