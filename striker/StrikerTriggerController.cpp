/*
 * Turns physics events on the striker's body into game state, sound and motion, with the
 * controller's isStrikerRested deciding which events count. At rest, overlaps with men set
 * isStrikerBlocked; in motion, a pocket trigger stops the body, reports the player through the
 * pocketed callback and starts a timed slide. The slide relies on the scales that start() records.
 */
#include "striker/StrikerTriggerController.h"

#include <algorithm>

#include "platform/Resources.h"
#include "progress/Constants.h"
#include "progress/SoundSettings.h"
#include "striker/StrikerBaseMover.h"
#include "striker/StrikerController.h"

using namespace engine;

void StrikerTriggerController::start() {
    capsuleCollider = getComponent<Collider>();
    originalScale = transform()->localScale();
    originalScaleDown = originalScale / origScaleFactor;
    Resources& r = Resources::instance();
    sfx_edge = r.loadClip("Sounds/sfx_puck_hits_edge_20");
    sfx_foul = r.loadClip("Sounds/sfx_foul");
    sfx_obstacle = r.loadClip("Sounds/obstacle");
    audioSource = gameObject()->addComponent<AudioSource>();
}

void StrikerTriggerController::playOneShot(const ClipPtr& clip, float volume) {
    if (clip && audioSource && SoundSettings::sfxOn()) audioSource->playOneShot(clip, volume);
}

void StrikerTriggerController::update() {
    if (!strikerController) return;
    // At rest the collider is a trigger, so men under the striker arrive as trigger events rather
    // than collisions. Nothing in this class makes it solid again.
    if (strikerController->isStrikerRested && capsuleCollider && !capsuleCollider->isTrigger())
        capsuleCollider->setTrigger(true);
    if (!strikerController->isStrikerRested) {
        if (auto* rb = getComponent<Rigidbody>()) {
            float s2 = rb->velocity().sqrMagnitude();
            // The spin grows with the square of the speed: at speed 3 it is 9 / 3 = 3 per update,
            // and below speed 0.1 there is none.
            if (s2 > 0.01f) transform()->rotateY(s2 / 3.0f);
        }
    }
}

void StrikerTriggerController::onTriggerEnter(const ColliderHit& other) {
    if (!strikerController) return;
    if (strikerController->isStrikerRested) {
        if (other.tag == "Coin") strikerController->isStrikerBlocked = true;
        return;
    }
    if (other.tag != "PocketTrigger") return;
    playOneShot(sfx_foul, 1.0f);
    if (auto* rb = getComponent<Rigidbody>()) rb->setVelocity({});
    if (strikerController->gameManager.pocketed) strikerController->gameManager.pocketed(strikerController->thisPlayer);
    // It slides into the pocket it fell in, the trigger at the hole's centre.
    if (other.gameObject) pocketGoto = other.gameObject->transform()->position();
    stopTask(slideTask_);
    float elapsed = 0.0f;
    // The task keeps its own copy of elapsed, and returning true asks for another step.
    slideTask_ = startTask([this, elapsed](float dt) mutable {
        Transform* t = transform();
        const float duration = Constants::COIN_POCKET_TIME;
        if (elapsed < duration) {
            elapsed += dt;
            float k = std::clamp(elapsed / duration, 0.0f, 1.0f);
            // k applies to the distance still left, so the slide is not linear: with k at 0.25,
            // 0.5, 0.75 and 1, the part left is 0.75, 0.375, about 0.09 and 0. The scale below is
            // linear, from fixed ends.
            t->setPosition(t->position() + (pocketGoto - t->position()) * k);
            t->setLocalScale(originalScale + (originalScaleDown - originalScale) * k);
            if (elapsed < duration) return true;
        }
        t->setPosition(pocketGoto);
        if (auto* rb = getComponent<Rigidbody>()) rb->setVelocity({});
        return false;
    });
}

void StrikerTriggerController::onTriggerStay(const ColliderHit& other) {
    if (!strikerController || !strikerController->isStrikerRested || other.tag != "Coin") return;
    strikerController->isStrikerBlocked = true;
    StrikerBaseMover* mover = strikerController->strikerBaseMover;
    bool sliderLive = mover && mover->baseMoverSlider && mover->baseMoverSlider->interactable;
    // The block holds for the computer too; only the warning needs a person with a live slider.
    if (sliderLive && !strikerController->isControllerAI && strikerBlocked) strikerBlocked->setActive(true);
}

void StrikerTriggerController::onTriggerExit(const ColliderHit& other) {
    if (!strikerController || other.tag != "Coin") return;
    // With two men underneath, one leaving clears the flag, and the other's next stay event sets
    // it again.
    strikerController->isStrikerBlocked = false;
    if (strikerBlocked) strikerBlocked->setActive(false);
}

void StrikerTriggerController::onCollisionEnter(const ColliderHit& other) {
    auto* rb = getComponent<Rigidbody>();
    // Volume follows the squared speed: speed 5 gives 0.25, speed 10 gives 1. Without a rigidbody
    // it is 0.
    float v = rb ? rb->velocity().sqrMagnitude() / 100.0f : 0.0f;
    if (other.tag == "Boundary") playOneShot(sfx_edge, v);
    else if (other.tag == "Obstacle") playOneShot(sfx_obstacle, v);
}
