/*
 * Shows and hides a pocket's particle effects. The striker and glove calls set their flag and then
 * switch the effect, but only while challengeLevel is set; manFell plays its effect in every
 * match.
 */
#include "match/PocketController.h"


using namespace engine;

namespace {
void showEffect(ParticleSystem* p, bool show) {
    // A pocket without this effect skips it, though the caller's flag has already changed.
    if (!p) return;
    if (show) {
        p->gameObject()->setActive(true);
        p->play();
    } else {
        p->pause();
        p->gameObject()->setActive(false);
    }
}
}  // namespace

void PocketController::start() {
    // challengeLevel must be set before this runs, or both calls return early.
    hideGlove();
    hideExtraStriker();
}

void PocketController::hideExtraStriker() {
    if (!challengeLevel) return;
    isShowingStriker = false;
    showEffect(pStriker, false);
}

void PocketController::showExtraStriker() {
    if (!challengeLevel) return;
    isShowingStriker = true;
    showEffect(pStriker, true);
}

void PocketController::extraStrikeClaimed() { hideExtraStriker(); }

void PocketController::hideGlove() {
    if (!challengeLevel) return;
    isShowingGlove = false;
    showEffect(pGlove, false);
}

void PocketController::showGlove() {
    if (!challengeLevel) return;
    isShowingGlove = true;
    showEffect(pGlove, true);
}

void PocketController::manFell(bool queen) {
    if (ParticleSystem* p = queen ? pQ : pStars) p->play();
}
