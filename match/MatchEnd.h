#pragma once
// The end of a match: the results, leaving a match, the revive offer of a failed level with its
// countdown, the extra strike and the play-online prompt.
class GameManager;

class MatchEnd {
public:
    explicit MatchEnd(GameManager& gm) : gm_(gm) {}
    float timeLeft = 0;                 // the revive offer's countdown
    bool isFailedTimerWorking = false;

    void update(float dt);
    void showGameOverChallenges();
    void checkAndShowEndAd();
    void matchLost();
    void showHomeScene();
    void extraStrike();
    void checkShowExtraStrike();
    void showReviveView();
    void hideReviveView();
    void clickedRevive();
    void OnRewardedSuccess();
    void OnRewardedFailure();
    void reviveFailedGameover();
    void showPlayOnline();
    void hidePlayOnline();
    void playOnlineYesAction();
    void playOnlineNoAction();

private:
    GameManager& gm_;
};
