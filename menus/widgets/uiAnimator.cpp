/*
 * Derives an element's alpha, scale and position from shared menu values. start() records the
 * built position as the resting place and applies the values once even with the animation off;
 * after that, update() writes only while the flag is on.
 */
#include "menus/widgets/uiAnimator.h"

#include "progress/Constants.h"

using namespace engine;

void uiAnimator::start() {
    if (RectTransform* r = gameObject()->rect()) {
        targetPosX = r->anchoredPosition.x;
        targetPosY = r->anchoredPosition.y;
    }
    apply(1.0f);
}

void uiAnimator::update() {
    if (Constants::bAnimateGui) apply(1.1f);
}

// With a resting x of 200 and v = 1, factor 1 gives 0 and 1.1 gives -20; v = 0 gives 200.
void uiAnimator::apply(float factor) {
    const float v = Constants::btnAnimValue;
    if (animAlpha) {
        CanvasGroup* g = getComponent<CanvasGroup>();
        if (!g) g = gameObject()->addComponent<CanvasGroup>();
        g->alpha = 1.0f - v;
    }
    if (animScaleX || animScaleY) {
        Vec3 s = transform()->localScale();
        if (animScaleX) s.x = 1.0f - v;
        if (animScaleY) s.y = 1.0f - v;
        transform()->setLocalScale(s);
    }
    RectTransform* r = gameObject()->rect();
    if (!r) return;
    if (animX) {
        const float vx = isGameName ? Constants::gameNamePos : v;
        r->anchoredPosition.x = targetPosX - factor * vx * targetPosX;
    }
    if (animY) r->anchoredPosition.y = targetPosY - factor * v * targetPosY;
}
