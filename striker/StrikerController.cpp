/*
 * Runs one striker through its turn. takeTurn() shows it and settle() fades it in on the baseline;
 * shoot() then makes the body solid and pushes it. A delayed watch, setThrustedTrue(), waits until
 * the men have slowed and raises strikerThrusted, after which endOfShotFrame() checks each frame
 * for full rest and reports it to the host through changePlayerTurn(). The flags isSettling,
 * isStrikerRested and isStrikerBlocked decide what is allowed in between. start() must run before
 * the first turn, since it records the pose that settle() restores.
 */
#include "striker/StrikerController.h"

#include <algorithm>
#include <cmath>

#include "platform/Random.h"
#include "platform/Resources.h"
#include "progress/Constants.h"
#include "progress/SoundSettings.h"
#include "striker/StrikerBaseMover.h"

using namespace engine;

void StrikerController::start() {
    if (visualObject) {
        strikerBasePos = visualObject->transform()->position();
        strikerBaseRot = visualObject->transform()->eulerAngles();
        strikerBaseScale = visualObject->transform()->localScale();
    }
    strikerControllerPos = transform()->position();
    strikerControllerRot = transform()->eulerAngles();
    isStrikerRested = true;
    // The body's pictures and their own colours, for the fade and the sinking into a pocket.
    if (visualObject) {
        std::vector<Transform*> todo{visualObject->transform()};
        while (!todo.empty()) {
            Transform* t = todo.back();
            todo.pop_back();
            // The untouched colour is kept beside each picture, so tintBody() always scales from
            // the original and repeated tints do not add up.
            if (auto* sr = t->gameObject()->getComponent<SpriteRenderer>()) bodyPictures_.push_back({sr, sr->color});
            for (Transform* c : t->children()) todo.push_back(c);
        }
    }
    audioSource = gameObject()->addComponent<AudioSource>();
}

Rigidbody* StrikerController::body() const { return visualObject ? visualObject->getComponent<Rigidbody>() : nullptr; }
Collider* StrikerController::bodyCollider() const {
    return visualObject ? visualObject->getComponent<Collider>() : nullptr;
}

void StrikerController::playOneShot(const ClipPtr& clip, float volume) {
    if (clip && audioSource && SoundSettings::sfxOn()) audioSource->playOneShot(clip, volume);
}

void StrikerController::playStrikerShotSound() {
    int n = Random::range(1, 5);
    sfx_strikershot = Resources::instance().loadClip("Sounds/sfx_striker_shoot_" + std::to_string(n));
    playOneShot(sfx_strikershot, 1.0f);
}

// ---- the turn ----

void StrikerController::takeTurn(bool passed) {
    (void)passed;  // the striker comes back on its baseline either way
    if (slider) slider->setActive(!isControllerAI);
    if (visualObject) visualObject->setActive(true);
    if (isControllerAI && players.computerTurn) players.computerTurn();
    settle();
}

void StrikerController::leaveTurn() {
    // The idle player's slider is off, so it never takes a touch meant for the other one.
    if (slider) slider->setActive(false);
    cancelAim();
    // A fade left running would later report this striker as settled although its turn is over.
    // Since the task's end is what clears isSettling, it is cleared by hand here.
    stopTask(settleTask_);
    isSettling = false;
    if (!visualObject) return;
    if (auto* rb = body()) rb->setVelocity({});
    if (spawnOuterRef) visualObject->transform()->setPosition(spawnOuterRef->transform()->position());
    visualObject->setActive(false);
}

bool StrikerController::isOnBoard() const { return visualObject && visualObject->activeInHierarchy(); }

void StrikerController::tintBody(float light, float alpha) {
    for (auto& [sr, own] : bodyPictures_)
        sr->color = {own.r * light, own.g * light, own.b * light, own.a * alpha};
}

void StrikerController::cancelAim() {
    if (players.drop) players.drop();
    // Cleared after the drop callback, so no thrust from the abandoned drag remains.
    thrust = 0;
    if (powerCircleObject) powerCircleObject->setActive(false);
}

bool StrikerController::takesTouch() const {
    // Without a host to ask, the striker counts as on turn.
    bool mine = !gameManager.takesShotFrom || gameManager.takesShotFrom(thisPlayer);
    return mine && !isStrikerBlocked && isStrikerRested && !isControllerAI && !isSettling;
}

// Touches are refused and endOfShotFrame() is held back until the fade below has finished.
void StrikerController::settle() {
    if (!visualObject) return;
    isSettling = true;
    isStrikerRested = true;
    thrust = 0;
    transform()->setEulerAngles(strikerControllerRot);
    visualObject->transform()->setEulerAngles(strikerBaseRot);
    transform()->setPosition(strikerControllerPos);
    visualObject->transform()->setLocalScale(strikerBaseScale);
    // Straight onto the baseline, wherever the last shot left it: it fades in there.
    visualObject->transform()->setPosition(strikerBasePos);
    // Set after the positions, so a change callback from the slider has the last word on x and the
    // striker agrees with the slider.
    if (strikerBaseMover && strikerBaseMover->baseMoverSlider) strikerBaseMover->baseMoverSlider->setValue(0);
    if (auto* rb = body()) rb->setVelocity({});
    if (glowCircleObject) glowCircleObject->setActive(false);
    tintBody(1.0f, 0.0f);
    // Two fades at once would tint against each other and report the settling twice.
    stopTask(settleTask_);
    float elapsed = 0.0f;
    // The elapsed time lives in the mutable closure; returning true keeps the task running and
    // false ends it.
    settleTask_ = startTask([this, elapsed](float dt) mutable {
        elapsed += dt;
        if (elapsed < kReturnSeconds) {
            float k = std::clamp(elapsed / kReturnSeconds, 0.0f, 1.0f);
            // Eases in and out: a quarter of the way the opacity is about 0.16, halfway 0.5.
            tintBody(1.0f, k * k * (3 - 2 * k));
            return true;
        }
        tintBody(1.0f, 1.0f);
        visualObject->transform()->setLocalScale(strikerBaseScale);
        if (glowCircleObject) glowCircleObject->setActive(true);
        if (strikerBaseMover) strikerBaseMover->showSliderBaseMover();
        isSettling = false;
        // Reported after isSettling is cleared, so the host's callback already finds the striker
        // ready.
        if (gameManager.settled) gameManager.settled(thisPlayer);
        return false;
    });
}

// ---- the shot ----

void StrikerController::shoot(float thrustValue, bool byPerson) {
    // Asked before anything changes, so a refused shot leaves the striker as it was.
    if (gameManager.released && !gameManager.released(thisPlayer, byPerson)) return;
    if (Collider* c = bodyCollider()) c->setTrigger(false);
    if (Rigidbody* rb = body()) rb->addForce(visualObject->transform()->forward() * thrustValue);
    if (powerCircleObject) powerCircleObject->transform()->setLocalScale({0.5f, 0.5f, 0.5f});
    if (glowCircleObject) glowCircleObject->setActive(false);
    isStrikerRested = false;
    // Drops a watch still pending from an earlier shot, which could otherwise look too soon.
    cancelInvoke("setThrustedTrue");
    invoke("setThrustedTrue", kWatchFrom, [this] { setThrustedTrue(); });
    playStrikerShotSound();
}

void StrikerController::endOfShotFrame() {
    if (powerCircleObject) powerCircleObject->setActive(false);
    if (isStrikerRested && glowCircleObject) glowCircleObject->setActive(true);
    if (!strikerThrusted) return;
    Rigidbody* rb = body();
    float s2 = rb ? rb->velocity().sqrMagnitude() : 0.0f;
    // The limits are squared speeds: 0.001 is about 0.03 units per second for the striker, while
    // isRested() holds the men to 0.01.
    if (s2 < 0.001f && isRested()) {
        // Lowered at once, so one shot ends only one turn.
        strikerThrusted = false;
        if (Collider* c = bodyCollider()) c->setTrigger(true);
        if (rb) rb->setVelocity({});
        // After a pocketed striker the report waits for COIN_POCKET_TIME instead of going out in
        // this frame.
        if (gameManager.match && gameManager.match->shot.strikerPocketed) {
            cancelInvoke("changePlayerTurn");
            invoke("changePlayerTurn", Constants::COIN_POCKET_TIME, [this] { changePlayerTurn(); });
        } else {
            changePlayerTurn();
        }
    }
}

void StrikerController::updateRings() {
    if (isStrikerBlocked) {
        if (powerCircleObject) powerCircleObject->setActive(false);
        if (glowCircleObject) glowCircleObject->setActive(false);
        if (strikerBlockedGlowObject) strikerBlockedGlowObject->setActive(true);
    } else if (strikerBlockedGlowObject) {
        strikerBlockedGlowObject->setActive(false);
    }
}

// Runs after the hand's and the computer's own frames (the scene adds them first).
void StrikerController::update() {
    const bool held = players.holding && players.holding();
    // endOfShotFrame() would switch off the power ring during a drag, and light the glow ring
    // before the fade is done.
    if (!held && !isStrikerBlocked && !isSettling) endOfShotFrame();
    updateRings();
}

// ---- the end of the shot ----

void StrikerController::setThrustedTrue() {
    if (strikerThrusted) return;
    if (gameManager.men)
        for (GameObject* c : *gameManager.men) {
            auto* rb = c->getComponent<Rigidbody>();
            // One moving man is enough to look again in 0.1 s. A man at speed 0.02 passes here
            // (0.0004 squared) but still fails the stricter isRested().
            if (rb && rb->velocity().sqrMagnitude() >= 0.001f) {
                cancelInvoke("setThrustedTrue");
                invoke("setThrustedTrue", kWatchEvery, [this] { setThrustedTrue(); });
                thrust = 0;
                return;
            }
        }
    strikerThrusted = true;
    thrust = 0;
}

bool StrikerController::isRested() const {
    // Without a match there are no men to wait for, so only the striker's own speed counts.
    if (!gameManager.attached()) return true;
    const rules::MatchState& m = *gameManager.match;
    const auto& men = *gameManager.men;
    for (size_t i = 0; i < men.size() && i < m.men.size(); ++i) {
        // Men off the board, or hidden, cannot hold up the turn.
        if (m.men[i].place != rules::Place::OnBoard || !men[i]->activeInHierarchy()) continue;
        auto* rb = men[i]->getComponent<Rigidbody>();
        if (rb && rb->velocity().sqrMagnitude() > 0.0001f) return false;
    }
    return true;
}

void StrikerController::changePlayerTurn() {
    // Removes a delayed call still waiting, so the host hears of the rest once.
    cancelInvoke("changePlayerTurn");
    if (gameManager.atRest) gameManager.atRest(thisPlayer);
}

void StrikerController::resetCoins() {
    // For two seconds this refuses touches and keeps update() from ending a shot while the board
    // is being reset.
    isStrikerBlocked = true;
    if (strikerBaseMover) strikerBaseMover->hideSliderBaseMover();
    invoke("resetCoinsSettled", 2.0f, [this] { resetCoinsSettled(); });
    if (gameManager.resetBoard) gameManager.resetBoard();
}

void StrikerController::resetCoinsSettled() {
    isStrikerBlocked = false;
    if (strikerBaseMover) strikerBaseMover->showSliderBaseMover();
}
