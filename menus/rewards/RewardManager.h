#pragma once
// The rewards view and its five cards: the hourly card taken with a tap, the daily cards taken in
// order by watching a video. A taken card pays once, in one committed change with its new state,
// and its coins fly to the top bar's balance.
#include <functional>
#include <string>
#include <vector>

#include "menus/rewards/RewardItem.h"
#include "menus/widgets/BalanceCount.h"
#include "platform/Components.h"
#include "platform/UI.h"
#include "rules/GameTypes.h"

class PopupManager;
struct CommitResult;
class TimerMasterController;

class RewardManager : public engine::Component {
public:
    engine::GameObject* rewardsView = nullptr;  // a popup: its card is the child "Bg"
    std::vector<RewardItem> rewardItemsList;    // the five cards in order
    TimerMasterController* timerMasterController = nullptr;
    engine::Text* dailyTimerText = nullptr;
    bool isViewOpen = false;
    int lastRewardClickedIndex = -1;  // the daily card waiting for its video
    // Makes one flying coin under the given parent (the coin template).
    std::function<engine::GameObject*(engine::Transform* parent)> coinFlyer;
    engine::Transform* coinLayer = nullptr;       // where the flying coins are made: above everything
    engine::GameObject* coinDestination = nullptr;  // the top bar's coin counter
    BalanceCount* balanceCount = nullptr;           // its figure, which waits for the coins
    engine::AudioSource* audioSource = nullptr;
    engine::ClipPtr coinsCollected;
    PopupManager* popupManager = nullptr;
    // The data hub's alert banner.
    std::function<void(const std::string&)> showAlert;
    // The popup a daily card opens while no video is ready to watch.
    std::function<void()> noVideo;

    static inline const std::string kDenied = "Invalid Request Denied!";
    static inline const std::string kWatchWhole = "Please Watch Complete Video to Collect Reward";

    void start() override;
    void update() override;
    // Its clocks tick in whole seconds while shown: a few frames a second keep them on time.
    bool animates() const override { return isShown(); }
    float animationRate() const override { return 4.0f; }
    void onApplicationFocus(bool focus) override;

    void showRewardsView();
    void showRewardViewPart2();
    void hideRewardsView();
    bool isShown() const;
    void setupRewardsView();
    void setRewardCardView(int index);
    // The take button of card `index`.
    void rewardCardAction(int index);
    void OnRewardedSuccess();
    void OnRewardedFailure();
    void flyCoins(engine::GameObject* source, engine::GameObject* destination);

private:
    void afterPayment(int index);
    // A card the disk refused: nothing was paid or taken, and the player is told why.
    void notSaved(const CommitResult& r);
    void alert(const std::string& text);
};
