/*
 * Lifts each pocketed man's picture from the board to a screen image while it flies. start makes
 * one hidden image per entry of men, so that list has to be filled before it runs. lateUpdate
 * compares each man's flight with the state kept from the last frame, then swaps the pictures and
 * moves the image.
 */
#include "scenes/TrayFlights.h"

#include <algorithm>

#include "match/CoinController.h"
#include "platform/Engine.h"

using namespace engine;

namespace scenes {

void TrayFlights::start() {
    Scene* scene = gameObject()->scene();
    for (CoinController* man : men) {
        Flyer f;
        f.man = man;
        f.picture = man ? man->getComponent<SpriteRenderer>() : nullptr;
        if (f.picture) f.ownAlpha = f.picture->color.a;
        GameObject* g = scene->createObject("Flyer" + std::to_string(flyers_.size()), transform());
        g->addComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {trayIconSize, trayIconSize});
        f.image = g->addComponent<Image>();
        f.image->raycastTarget = false;
        g->setActive(false);
        flyers_.push_back(f);
    }
}

void TrayFlights::lateUpdate() {
    Camera* cam = Engine::current().mainCamera();
    if (!cam) return;
    for (Flyer& f : flyers_) {
        if (!f.man) continue;
        bool flying = f.man->flyingToTray && f.man->gameObject()->activeInHierarchy();
        // A man that has just landed gets one more pass, which hides the image and gives the board
        // picture its alpha back.
        if (!flying && !f.flying) continue;
        GameObject* g = f.image->gameObject();
        Vec2 now = cam->worldToScreenPoint(f.man->transform()->position());
        if (flying && !f.flying) f.from = now;
        if (flying != f.flying && f.picture) f.picture->color.a = flying ? 0.0f : f.ownAlpha;
        f.flying = flying;
        g->setActive(flying);
        if (!flying) continue;
        RectTransform* r = g->rect();
        float s = r->canvasScale();
        if (s <= 0) continue;
        Vec2 to = cam->worldToScreenPoint(f.man->gotoPos);
        float whole = (to - f.from).magnitude();
        float left = (to - now).magnitude();
        // With 400 pixels in all and 100 left this is 0.75; a path of almost no length counts as
        // finished, which avoids a division by zero.
        float done = whole > 1e-3f ? std::clamp(1.0f - left / whole, 0.0f, 1.0f) : 1.0f;
        // The man's diameter in canvas units: growing from 40 to 76, the image measures 58
        // halfway.
        float onBoard = 2.0f * f.man->collider()->worldRadius() * cam->pixelsPerUnit() / s;
        float size = onBoard + (trayIconSize - onBoard) * done;
        if (f.picture) f.image->sprite = f.picture->picture;
        r->sizeDelta = {size, size};
        r->setPivotOnScreen(now);
    }
}

}  // namespace scenes
