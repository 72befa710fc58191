#pragma once
// The end of a match: which screen follows it, the revive offer of a failed level with its
// countdown, and the play-online prompt after a first clear.
#include <functional>

#include "match/MatchContext.h"
#include "rules/Match.h"

class MatchEnd {
public:
    struct Views {
        EndViews end;
        PopupManager* popups = nullptr;
        CheersManager* cheers = nullptr;
        ToastController* toast = nullptr;
    };

    float timeLeft = 0;  // the revive offer's countdown
    bool isFailedTimerWorking = false;
    // The offer holds the match while it shows, and lets it go on.
    std::function<void(bool paused)> pause;
    // The revive paid out: the level goes on with two more strikes.
    std::function<void()> revived;

    void wire(const Views& views, const MatchServices& services, const MatchLaunch& launch, const rules::MatchState& match);
    void update(float dt);
    void showGameOverChallenges();
    void checkAndShowEndAd();
    // The match lost, or left before its end (which earns no experience).
    void matchLost(bool left = false);
    void showReviveView();
    void hideReviveView();
    void clickedRevive();
    void OnRewardedSuccess();
    void OnRewardedFailure();
    void reviveFailedGameover();
    void showPlayOnline();
    void hidePlayOnline();

private:
    void levelWon();
    Views v_;
    const MatchServices* services_ = nullptr;
    bool inChallenge_ = false;
    bool online_ = false;
    const rules::MatchState* match_ = nullptr;
};
