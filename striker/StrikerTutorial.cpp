/*
 * Replaces the start, the first phase and the final choice of the computer's turn, and keeps the
 * inherited phase 4 and shoot. One call of the first phase moves the slider a single step and
 * schedules no other.
 */
#include "striker/StrikerTutorial.h"

#include "platform/Debug.h"
#include "platform/Tween.h"
#include "progress/LocalStorage.h"
#include "striker/StrikerBaseMover.h"

using namespace engine;

void StrikerTutorial::isAIWorking() {
    if (!isControllerAI) return;
    sliderPos = -1.35f;
    shots = {};
    validP1List.clear();
    validP2List.clear();
    if (LocalStorage::getInstance().isFreeStyle) {
        int i = 0;
        for (GameObject* g : GameObject::findGameObjectsWithTag("Coin")) {
            // Hidden men are left out but still counted, so an index stays the man's place in the
            // tag search.
            if (g->activeInHierarchy()) {
                validP1List.push_back(i);
                validP2List.push_back(i);
            }
            ++i;
        }
    }
    cancelInvoke("isAIWorkingPhase1");
    invoke("isAIWorkingPhase1", 1.0f, [this] { isAIWorkingPhase1(); });
    aiDist = -1.0f;
}

void StrikerTutorial::isAIWorkingPhase1() {
    if (sliderPos >= 1.35f) {
        chooseAndShoot();
        return;
    }
    if (strikerBaseMover && strikerBaseMover->baseMoverSlider) strikerBaseMover->baseMoverSlider->setValue(sliderPos);
    sliderPos += 0.2f;
}

// Hides the base's longer method of the same name, which needs the StrikerController:: prefix when
// called on this type.
void StrikerTutorial::addToAI_ShotList(Vec3 dir, float distance, float slider, bool isPocket) {
    AI_Shot s;
    s.direction = dir;
    s.distance = distance;
    s.sliderPos = slider;
    (isPocket ? shots.pocketList : shots.nonPocketList).push_back(s);
}

void StrikerTutorial::chooseAndShoot() {
    aiDist = 0;
    isAiFinalPhase = true;
    if (const AI_Shot* best = ai::choose(shots)) {
        if (strikerBaseMover && strikerBaseMover->baseMoverSlider) strikerBaseMover->baseMoverSlider->setValue(best->sliderPos);
        if (visualObject) Tweens::rotate(visualObject->transform(), {0, directionToHeading(best->direction), 0}, 0.5f);
        aiDist = best->distance;
    }
    // Only a reach beyond the longest pull is cut down; no reach stays no reach.
    if (aiDist > 1.5f * maxDist) aiDist = maxDist;
    thrust = aiDist * float(scaleMultiplyer) * float(thrustMultiplyer);
    cancelInvoke("isAIWorkingPhase4");
    invoke("isAIWorkingPhase4", 2.0f, [this] { isAIWorkingPhase4(); });
}
