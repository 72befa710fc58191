/*
 * Flies one coin to its destination as a tween sequence, then reports the landing and destroys the
 * coin. A collected reward starts at the source and bursts upwards before flying; the other type
 * starts scattered around its own place and flies straight. Random offsets and durations keep
 * coins made together from moving as one.
 */
#include "menus/rewards/CoinFlyer.h"

#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/UI.h"

using namespace engine;

namespace {
// The scatter is given in pixels of the 1080-wide reference screen; a smaller window scatters less.
float pixelsPerReferencePixel(GameObject* g) {
    RectTransform* r = g->rect();
    // At a scale of 0.5 a scatter of 400 becomes 200; an object without a rect is not scaled.
    return r ? r->canvasScale() : 1.0f;
}
}  // namespace

void CoinFlyer::startAnimation() {
    Transform* t = transform();
    const float k = pixelsPerReferencePixel(gameObject());
    // Read before the coin is moved to its source, so a coin without a destination flies back to
    // where it was made. The target is fixed here and not followed if it moves later.
    const Vec3 to = destination ? destination->transform()->position() : t->position();
    auto seq = Tweens::sequence();
    seq->setTarget(gameObject()->id());
    GameObject* self = gameObject();
    if (flyerType == COIN_FLYER_TYPE::COLLECTING_REWARD) {
        if (source) t->setPosition(source->transform()->position());
        t->setLocalScale({0.8f, 0.8f, 0.8f});
        const float a = float(Random::range(-400, 400)) * k;
        const float b = float(Random::range(0, 200)) * k;
        const Vec3 from = t->position();
        // Screen y grows downwards: the coins burst upwards first.
        seq->append(Tweens::move(t, {from.x + a, from.y - b, from.z}, Random::range(0.1f, 0.3f)));
        // With the burst of 0.1 to 0.3 s before it, the whole flight takes about 0.4 to 1.5 s.
        auto fly = Tweens::move(t, to, Random::range(0.3f, 1.2f));
        fly->setEase(Ease::InOutBack);
        seq->append(fly);
    } else {
        const float a = float(Random::range(-200, 200)) * k;
        const float b = float(Random::range(0, 200)) * k;
        const Vec3 p = t->position();
        // Placed at the scattered point at once, with no burst; the source is not used for this
        // type.
        t->setPosition({p.x + a, p.y - b, p.z});
        seq->append(Tweens::move(t, to, Random::range(0.2f, 1.0f)));
    }
    // The listener is copied now, so it must be set before the flight starts. It is told before
    // the coin is destroyed.
    seq->appendCallback([self, landed = onLanded] {
        if (landed) landed();
        GameObject::destroy(self);
    });
}
