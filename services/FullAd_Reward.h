#pragma once
// The rewarded interstitial. No flow of the game loads or shows it; it is kept ready for one.
#include <functional>
#include <memory>

#include "platform/AdsSdk.h"
#include "rules/GameTypes.h"

class AdsController;

class FullAd_Reward {
public:
    explicit FullAd_Reward(AdsController& hub) : hub_(hub) {}

    void RequestAd();
    // COMPLETED when the reward is granted, CLOSED when dismissed before, FALIED when it cannot be
    // shown; loads anew after the first two.
    void ShowAd(std::function<void(AD_STATUS)> callback);
    bool CheckLoaded() const;

    engine::AdId rewardedInterstitialAd = engine::kNoAd;

private:
    void report(AD_STATUS status);

    AdsController& hub_;
    std::function<void(AD_STATUS)> callback_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
