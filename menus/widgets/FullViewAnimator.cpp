/*
 * Moves a view in from the right or out to it by tweening its x, with a sound for each direction
 * while sound effects are on. Either direction first kills the tweens running on the view, so that
 * two slides do not pull at it at once.
 */
#include "menus/widgets/FullViewAnimator.h"

#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/Tween.h"
#include "progress/SoundSettings.h"

using namespace engine;

namespace {
void play(AudioSource* src, const ClipPtr& clip) {
    if (src && clip && SoundSettings::sfxOn()) src->playOneShot(clip, 1.0f);
}
}  // namespace

void FullViewAnimator::awake() {
    Resources& r = Resources::instance();
    sfx_ShowPopup = r.loadClip("Sounds/sfx_cardplace");
    sfx_HidePopup = r.loadClip("Sounds/sfx_striker_shoot_1");
    audioSource = gameObject()->addComponent<AudioSource>();
}

void FullViewAnimator::animateViewTowardsScreen(GameObject* view) {
    if (!view) return;
    const int width = Engine::current().screenWidth();
    Transform* t = view->transform();
    Tweens::kill(view);
    Vec3 p = t->position();
    // Set before the view is activated, so it first shows two screen widths along and not where it
    // last stood.
    t->setPosition({2.0f * float(width), p.y, p.z});
    view->setActive(true);
    Tweens::moveX(t, float(width / 2), 0.5f)->setEase(Ease::InOutBack);
    play(audioSource, sfx_ShowPopup);
}

void FullViewAnimator::animateViewAwayFromScreen(GameObject* view, GameObject* parentCanvas) {
    if (!view) return;
    const int width = Engine::current().screenWidth();
    Transform* t = view->transform();
    const Vec3 keptScale = t->localScale();
    play(audioSource, sfx_HidePopup);
    Tweens::kill(view);
    auto seq = Tweens::sequence();
    seq->setTarget(view->id());
    seq->append(Tweens::scale(t, {0.95f, 0.95f, 0.95f}, 0.1f));
    auto away = Tweens::moveX(t, 2.0f * float(width), 0.5f);
    away->setEase(Ease::OutFlash);
    seq->append(away);
    // Runs once the slide has ended: the view gets its own scale back out of sight, after the
    // shrink to 95 %. The view itself is not switched off, only the canvas if one was given.
    seq->appendCallback([t, keptScale, parentCanvas] {
        t->setLocalScale(keptScale);
        if (parentCanvas) parentCanvas->setActive(false);
    });
}
