/*
 * Plays a pocket's effect when a coin enters its trigger and, in challenge mode only, shows or
 * hides the extra-strike and glove icons. Each icon method sets its flag together with its
 * particle system; outside challenge mode both are left untouched.
 */
#include "match/PocketController.h"

#include "match/CoinController.h"
#include "progress/LocalStorage.h"

using namespace engine;

namespace {
bool inChallenge() { return LocalStorage::getInstance().game_Mode == GAME_MODE::CHALLENGE; }
void showEffect(ParticleSystem* p, bool show) {
    if (!p) return;
    // The object is switched on before play() and off only after pause(), so the effect is played
    // and paused while its object is active.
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
    hideGlove();
    hideExtraStriker();
}

void PocketController::hideExtraStriker() {
    if (!inChallenge()) return;
    isShowingStriker = false;
    showEffect(pStriker, false);
}

void PocketController::showExtraStriker() {
    if (!inChallenge()) return;
    isShowingStriker = true;
    showEffect(pStriker, true);
}

void PocketController::extraStrikeClaimed() { hideExtraStriker(); }

void PocketController::hideGlove() {
    if (!inChallenge()) return;
    isShowingGlove = false;
    showEffect(pGlove, false);
}

void PocketController::showGlove() {
    if (!inChallenge()) return;
    isShowingGlove = true;
    showEffect(pGlove, true);
}

void PocketController::onTriggerEnter(const ColliderHit& other) {
    if (other.tag != "Coin" || !other.gameObject) return;
    auto* coin = other.gameObject->getComponent<CoinController>();
    if (!coin) return;
    // The queen has an effect of her own; coins of other types share the stars.
    ParticleSystem* p = coin->coinType == CoinController::COIN_QUEEN ? pQ : pStars;
    if (p) p->play();
}
