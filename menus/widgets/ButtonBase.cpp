/*
 * Adds a press effect to Button: the target shrinks to 0.95 on press and springs back on release.
 */
#include "menus/widgets/ButtonBase.h"

using namespace engine;

void ButtonBase::awake() {
    target_ = transform();
    if (isOtherTarget && transform()->childCount() > 0) target_ = transform()->child(0);
}

void ButtonBase::scaleTo(float s, float duration, Ease ease) {
    if (!target_) return;
    // A quick tap releases before the 0.1 s shrink ends, so the old tween must stop first.
    if (tween_ && tween_->isActive()) tween_->kill();
    tween_ = Tweens::scale(target_, {s, s, 1}, duration);
    tween_->setEase(ease);
}

void ButtonBase::pointerDown(Vec2 p) {
    Button::pointerDown(p);
    if (isInteractable()) scaleTo(0.95f, 0.1f, Ease::OutCubic);
}

void ButtonBase::pointerUp(Vec2 p, bool over) {
    // Not tied to isInteractable(): a button disabled while held down still returns to full size.
    scaleTo(1.0f, 0.4f, Ease::OutElastic);
    Button::pointerUp(p, over);
}
