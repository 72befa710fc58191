#pragma once
// The rewarded video, asked for by a reward (a revive, a reward card). Whoever asks hears once how
// it went: COMPLETED when the reward was earned, CLOSED when the video was closed before that,
// FALIED when it could not be shown. Where there is no video to watch (the desktop) the reward is
// COMPLETED at once.
#include <functional>
#include <memory>

#include "platform/AdsSdk.h"
#include "services/FullScreenLoad.h"
#include "rules/GameTypes.h"

class AdsController;

class RewardedAds {
public:
    explicit RewardedAds(AdsController& hub) : hub_(hub) {}

    void RequestAd();
    // With no video ready on a phone nothing is reported, and another is asked for 2 s later.
    void ShowAd(std::function<void(AD_STATUS)> callback);
    // A video is ready to be shown (on the desktop, where none is needed, always).
    bool CheckLoaded() const;

    engine::AdId rewardedAd = engine::kNoAd;
    bool isLoading() const { return load_.loading(); }

private:
    void report(AD_STATUS status);

    AdsController& hub_;
    std::function<void(AD_STATUS)> callback_;
    FullScreenLoad load_;
};
