#pragma once
// The interstitial: one full-screen ad kept loaded, shown at the pacing points of the match flow.
// Shown on Android only.
#include <memory>

#include "platform/AdsSdk.h"
#include "services/FullScreenLoad.h"

class AdsController;

class FullAd {
public:
    explicit FullAd(AdsController& hub) : hub_(hub) {}

    // Forgets the ad kept and loads another.
    void RequestAd();
    // Shows the kept ad now, and the pacing counter starts again from 0; not within the remote
    // switches' least gap (game clock, unscaled) of the last one shown.
    void ShowAd();
    // An interstitial is ready; always true where interstitials are not shown.
    bool CheckLoaded() const;

    engine::AdId interstitialAd = engine::kNoAd;
    bool isLoading() const { return load_.loading(); }

private:
    AdsController& hub_;
    FullScreenLoad load_;
    double lastShownAt_ = -1.0;  // unscaled game seconds; < 0: none shown this run
};
