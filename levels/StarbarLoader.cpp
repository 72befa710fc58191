/*
 * Raises the star bar towards a goal over several frames and pops each star as the fill passes its
 * mark. updateStarBar stores the goal in prevVal and starts a task; the task moves currentVal,
 * redraws the bar and calls popStars. The earned flags persist between fills, so resetStarBar has
 * to run before a new level.
 */
#include "levels/StarbarLoader.h"

#include "platform/Tween.h"
#include "rules/Challenge.h"

using namespace engine;

namespace {
void popIn(GameObject* star) {
    if (!star) return;
    // Ends a pop still running on this star, so that two sequences don't both drive its scale.
    Tweens::kill(star);
    star->setActive(true);
    star->transform()->setLocalScale({0, 0, 0});
    auto seq = Tweens::sequence();
    seq->setTarget(star->id());
    seq->append(Tweens::scale(star->transform(), {1.3f, 1.3f, 1.3f}, 0.1f));
    seq->append(Tweens::scale(star->transform(), {1, 1, 1}, 0.1f));
}
}  // namespace

void StarbarLoader::resetStarBar() {
    // The fill goes first: a task left running would write the bar again after the reset.
    stopTask(fillTask_);
    currentVal = prevVal = 0;
    star1Earned = star2Earned = star3Earned = false;
    if (starbarValueBar) starbarValueBar->fillAmount = 0;
    for (GameObject* s : {starMain1, starMain2, starMain3})
        if (s) {
            Tweens::kill(s);
            s->transform()->setLocalScale({0, 0, 0});
        }
}

void StarbarLoader::popStars() {
    bool* earned[3] = {&star1Earned, &star2Earned, &star3Earned};
    GameObject* stars[3] = {starMain1, starMain2, starMain3};
    // One step can pass several marks, so all three are tested; the flag lets a star pop once per
    // reset.
    for (int i = 0; i < 3; ++i)
        if (!*earned[i] && currentVal >= rules::kStarFill[i]) {
            *earned[i] = true;
            popIn(stars[i]);
        }
}

void StarbarLoader::updateStarBar(int targetsLeft, int totalTargets, int starsEarned) {
    const float goal = rules::starBarGoal(targetsLeft, totalTargets, starsEarned, prevVal);
    // An unchanged goal leaves a fill already on its way undisturbed.
    if (goal == prevVal) return;
    prevVal = goal;
    stopTask(fillTask_);
    fillTask_ = startTask([this](float dt) {
        if (currentVal < prevVal) {
            // Quick enough that the last star pops before the results come up.
            constexpr float kFillPerSecond = 2.5f;
            currentVal += dt * kFillPerSecond;
            if (currentVal < prevVal) {
                if (starbarValueBar) starbarValueBar->fillAmount = currentVal;
                popStars();
                return true;
            }
        }
        // Lands exactly on the goal: from 0.50 towards 0.52, a step of 0.04 would overshoot, so
        // the fill is set to 0.52 and the task ends. A goal below the current fill is taken in one
        // step, and stars already earned stay.
        currentVal = prevVal;
        if (starbarValueBar) starbarValueBar->fillAmount = currentVal;
        popStars();
        return false;
    });
}
