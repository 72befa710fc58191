/*
 * Decides what follows a finished match and runs the revive offer of a lost level.
 * showGameOverChallenges chooses between the online exit, the won-level screen, the revive offer
 * and the plain results. The offer is a small state machine over timeLeft and
 * isFailedTimerWorking: showReviveView starts it, update counts it down, and it ends in
 * OnRewardedSuccess or reviveFailedGameover. The extra strike works on the lives and turnsAfter
 * kept in the match's level data.
 */
#include "match/MatchEnd.h"

#include <algorithm>
#include <array>
#include <string>

#include "levels/ChallengeTopBar.h"
#include "match/CheersManager.h"
#include "match/GameInfoBanner.h"
#include "match/GameManager.h"
#include "match/GameScreenHandler.h"
#include "match/PocketController.h"
#include "menus/DataManager.h"
#include "menus/PopupManager.h"
#include "menus/UI_Manager.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "progress/Constants.h"
#include "progress/LocalStorage.h"
#include "progress/ProgressService.h"
#include "services/AdsController.h"
#include "services/AppController.h"

using namespace engine;

namespace {
LocalStorage& ls() { return LocalStorage::getInstance(); }
bool inChallenge() { return ls().game_Mode == GAME_MODE::CHALLENGE; }
void show(GameObject* g, bool on) {
    if (g) g->setActive(on);
}
// Entry i holds the pocket named PT(i+1). A pocket missing from the scene leaves a null entry, so
// callers test each one before use.
std::array<PocketController*, 4> findPockets() {
    std::array<PocketController*, 4> out{};
    for (int i = 0; i < 4; ++i)
        if (GameObject* g = GameObject::find("PT" + std::to_string(i + 1))) out[size_t(i)] = g->getComponent<PocketController>();
    return out;
}
}  // namespace

// The order of the checks matters: an online match leaves first, a won level skips both ad and
// loss, and only then can the revive offer appear. While the offer is open the loss is not yet
// recorded; that waits for its outcome.
void MatchEnd::showGameOverChallenges() {
    if (ls().isOnlineMatch) {
        if (gm_.gameScreenHandler) gm_.gameScreenHandler->hideView();
        // The online result screen arrives with online play; until then the results scene shows it.
        checkAndShowEndAd();
        UI_Manager::showGameOverScreen();
        return;
    }
    if (inChallenge() && gm_.isGameWon()) {
        gm_.challenge.showLevelWon();
        return;
    }
    // Where a revive needs no video (the desktop) the offer is always made.
    if (inChallenge() && AdsController::Instance().rewardedAds.CheckLoaded()) {
        showReviveView();
        return;
    }
    checkAndShowEndAd();
    UI_Manager::showGameOverScreen();
    if (inChallenge()) matchLost();
}

void MatchEnd::checkAndShowEndAd() { AdsController::Instance().matchEndAd(); }

// Records the loss as a win for PLAYER_2. The statistics are reloaded only after matchEnded has
// been given the result.
void MatchEnd::matchLost() {
    MatchResult result;
    result.winner = TURN::PLAYER_2;
    ProgressService::instance().matchEnded(result);
    if (gm_.dataManager && gm_.dataManager->playerStats) gm_.dataManager->playerStats->reload();
}

void MatchEnd::showHomeScene() {
    matchLost();
    gm_.setTimeScaleOne();
    AdsController::Instance().fullAds.ShowAd();
    UI_Manager::showHomeScreen();
}

// ---- the revive offer ----

void MatchEnd::update(float dt) {
    // Expiry is tested before the time is taken off, so the frame that crosses zero still shows 0
    // and an empty bar, and the next frame gives up the offer. The text drops the fraction: 3.9
    // seconds left reads 3, with the bar at 0.65.
    if (!isFailedTimerWorking) return;
    if (timeLeft <= 0) {
        isFailedTimerWorking = false;
        reviveFailedGameover();
        return;
    }
    timeLeft -= dt;
    if (gm_.reviveTimerValue) gm_.reviveTimerValue->text = std::to_string(int(std::max(0.0f, timeLeft)));
    if (gm_.timerRunningProgress) gm_.timerRunningProgress->fillAmount = std::max(0.0f, timeLeft) / 6.0f;
}

void MatchEnd::showReviveView() {
    timeLeft = 6;
    gm_.isGamePaused = true;
    show(gm_.loseReviveBg, true);
    isFailedTimerWorking = true;
}

void MatchEnd::hideReviveView() { show(gm_.loseReviveBg, false); }

void MatchEnd::clickedRevive() {
    // On the desktop no video is needed: the placement reports the reward at once.
    RewardedAds& ads = AdsController::Instance().rewardedAds;
    if (!ads.CheckLoaded()) return;
    timeLeft = 6;
    // The countdown stops before the ad opens; otherwise update could run it out and end the match
    // while the video plays.
    isFailedTimerWorking = false;
    ads.ShowAd([this](AD_STATUS status) {
        if (status == AD_STATUS::COMPLETED) {
            OnRewardedSuccess();
        } else if (status != AD_STATUS::CLOSED) {
            gm_.isGamePaused = false;
            reviveFailedGameover();
        }
        // Closed before the reward: the offer stays, its countdown stopped, for another try.
    });
}

void MatchEnd::OnRewardedSuccess() {
    hideReviveView();
    isFailedTimerWorking = false;
    gm_.isGamePaused = false;
    // Sets the lives instead of adding to them, and does so before changePlayerTurn, so the new
    // turn starts with both lives in place.
    gm_.match.level.lives = 2;
    if (gm_.challengeTopBar) gm_.challengeTopBar->setLives(gm_.match.level.lives);
    gm_.changePlayerTurn(true);
}

void MatchEnd::OnRewardedFailure() {
    gm_.isGamePaused = false;
    reviveFailedGameover();
}

void MatchEnd::reviveFailedGameover() {
    isFailedTimerWorking = false;
    hideReviveView();
    if (gm_.match.level.lives == 2) {  // a revive has just succeeded
        if (CheersManager* c = gm_.cheers()) c->showCheer("REVIVED", CHEER_TYPE::HAPPY_WORD);
        return;
    }
    checkAndShowEndAd();
    UI_Manager::showGameOverScreen();
    // The level was lost: declining the revive (or letting it run out) counts like no offer at all.
    matchLost();
}

// ---- the extra strike ----

void MatchEnd::checkShowExtraStrike() {
    auto pockets = findPockets();
    for (PocketController* p : pockets)
        if (p) p->hideExtraStriker();
    int& turnsAfter = gm_.match.level.turnsAfter;
    // Each call takes one turn off the wait. Once it reaches zero, a draw from 0 to 9 skips on 0
    // to 5 and leaves the counter alone, so the next call draws again.
    --turnsAfter;
    if (turnsAfter > 0) return;
    if (Random::range(0, 10) < 6) return;
    int which = Random::range(1, 5);
    if (PocketController* p = pockets[size_t(which - 1)]) p->showExtraStriker();
    // The next wait depends on the lives: with 3 lives it is 1 to 3 turns. The max keeps the range
    // valid at zero lives, where it gives 1.
    turnsAfter = Random::range(1, std::max(1, gm_.match.level.lives) + 1);
}

void MatchEnd::extraStrike() {
    gm_.match.level.lives += 1;
    if (gm_.challengeTopBar) gm_.challengeTopBar->setLives(gm_.match.level.lives);
    if (gm_.tipInfoBanner) gm_.tipInfoBanner->showInfoBannerWithText("EXTRA STRIKE");
}

// ---- the play-online prompt ----

void MatchEnd::showPlayOnline() {
    if (PopupManager* p = gm_.popups(); p && gm_.playOnlinePopup) p->animatePopupTowardsScreen(gm_.playOnlinePopup);
}

void MatchEnd::hidePlayOnline() {
    if (PopupManager* p = gm_.popups(); p && gm_.playOnlinePopup) p->animatePopupAwayFromScreen(gm_.playOnlinePopup);
}

void MatchEnd::playOnlineYesAction() {
    gm_.setTimeScaleOne();
    UI_Manager::showHomeScreen();
    ls().isFreeStyle = true;
    // The rooms arrive with online play; until then the prompt leads home.
}

void MatchEnd::playOnlineNoAction() {
    gm_.setTimeScaleOne();
    UI_Manager::showGameOverScreen();
}
