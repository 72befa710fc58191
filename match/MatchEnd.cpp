#include "match/MatchEnd.h"

#include <algorithm>
#include <string>

#include "match/CheersManager.h"
#include "match/MatchPresenter.h"
#include "menus/popups/PopupManager.h"
#include "progress/ProgressService.h"
#include "services/AdsController.h"

using namespace engine;

void MatchEnd::wire(const Views& views, const MatchServices& services, const MatchLaunch& launch,
                    const rules::MatchState& match) {
    v_ = views;
    services_ = &services;
    inChallenge_ = launch.inChallenge();
    online_ = launch.online;
    match_ = &match;
}

void MatchEnd::showGameOverChallenges() {
    if (inChallenge_ && match_->phase == rules::TurnPhase::Over) {
        levelWon();
        return;
    }
    // Where a revive needs no video (the desktop) the offer is always made.
    if (inChallenge_ && services_->ads->rewardedAds.CheckLoaded()) {
        showReviveView();
        return;
    }
    checkAndShowEndAd();
    if (online_) {
        services_->exits.toOnlineResult();
        return;
    }
    services_->exits.toResults();
    if (inChallenge_) matchLost();
}

// The level is cleared and its toast has shown: the play-online prompt after the player's very
// first match where there are rooms to go to, else the results.
void MatchEnd::levelWon() {
    checkAndShowEndAd();
    if (services_->progress->statistics().played == 1 && services_->openOnlineRooms)
        showPlayOnline();
    else
        services_->exits.toResults();
}

void MatchEnd::checkAndShowEndAd() { services_->ads->matchEndAd(); }

void MatchEnd::matchLost(bool left) {
    MatchResult result;
    result.winner = TURN::PLAYER_2;
    result.left = left;
    const PlayerLevel before = services_->progress->playerLevel();
    if (services_->progress->matchEnded(result) && !left) showLevelUp(v_.toast, before, services_->progress->playerLevel());
}

// ---- the revive offer ----

void MatchEnd::update(float dt) {
    if (!isFailedTimerWorking) return;
    if (timeLeft <= 0) {
        isFailedTimerWorking = false;
        reviveFailedGameover();
        return;
    }
    timeLeft -= dt;
    v_.end.reviveCount->text = std::to_string(int(std::max(0.0f, timeLeft)));
    v_.end.reviveRing->fillAmount = std::max(0.0f, timeLeft) / 6.0f;
}

void MatchEnd::showReviveView() {
    timeLeft = 6;
    pause(true);
    v_.end.reviveOffer->setActive(true);
    isFailedTimerWorking = true;
}

void MatchEnd::hideReviveView() { v_.end.reviveOffer->setActive(false); }

void MatchEnd::clickedRevive() {
    // On the desktop no video is needed: the placement reports the reward at once.
    RewardedAds& ads = services_->ads->rewardedAds;
    if (!ads.CheckLoaded()) return;
    timeLeft = 6;
    isFailedTimerWorking = false;
    ads.ShowAd([this](AD_STATUS status) {
        if (status == AD_STATUS::COMPLETED) {
            OnRewardedSuccess();
        } else if (status != AD_STATUS::CLOSED) {
            pause(false);
            reviveFailedGameover();
        }
        // Closed before the reward: the offer stays, its countdown stopped, for another try.
    });
}

void MatchEnd::OnRewardedSuccess() {
    hideReviveView();
    isFailedTimerWorking = false;
    revived();
}

void MatchEnd::OnRewardedFailure() {
    pause(false);
    reviveFailedGameover();
}

void MatchEnd::reviveFailedGameover() {
    isFailedTimerWorking = false;
    hideReviveView();
    if (match_->level.lives == 2) {  // a revive has just paid out
        v_.cheers->showCheer("REVIVED", CHEER_TYPE::HAPPY_WORD);
        return;
    }
    checkAndShowEndAd();
    services_->exits.toResults();
    // The level was lost: declining the revive (or letting it run out) counts like no offer at all.
    matchLost();
}

// ---- the play-online prompt ----

void MatchEnd::showPlayOnline() { v_.popups->animatePopupTowardsScreen(v_.end.playOnlinePopup); }

void MatchEnd::hidePlayOnline() { v_.popups->animatePopupAwayFromScreen(v_.end.playOnlinePopup); }
