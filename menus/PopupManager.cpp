/*
 * Pops an object into view by its scale, first killing its running tweens so that two bounces
 * never drive it at once.
 */
#include "menus/PopupManager.h"

#include "platform/Tween.h"

using namespace engine;

void PopupManager::bounceAnimation(GameObject* obj, int) {
    if (!obj) return;
    Transform* t = obj->transform();
    Tweens::kill(obj);
    t->setLocalScale({0, 0, 0});
    auto seq = Tweens::sequence();
    seq->setTarget(obj->id());
    seq->append(Tweens::scale(t, {1.3f, 1.3f, 1.3f}, 0.1f));
    seq->append(Tweens::scale(t, {1, 1, 1}, 0.1f));
}
