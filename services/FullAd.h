#pragma once
// The interstitial: one full-screen ad kept loaded, shown at the pacing points of the match flow.
// Shown on Android only.
#include <memory>

#include "platform/AdsSdk.h"

class AdsController;

class FullAd {
public:
    explicit FullAd(AdsController& hub) : hub_(hub) {}

    // Forgets the ad kept and loads another.
    void RequestAd();
    // Shows the kept ad now, and the pacing counter starts again from 0.
    void ShowAd();
    // An interstitial is ready; always true where interstitials are not shown.
    bool CheckLoaded() const;

    engine::AdId interstitialAd = engine::kNoAd;
    bool isLoading() const { return loading_; }

private:
    AdsController& hub_;
    bool loading_ = false;
    unsigned generation_ = 0;  // the answer of an older request is dropped
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
