#pragma once
// Advertising placements. On the desktop an interstitial is a placeholder that is only counted.
#include "platform/Object.h"

#include <functional>

#include "rules/GameTypes.h"

// Rewarded videos. On the desktop none is ever ready: the revive offer revives without one.
class RewardedAds {
public:
    bool CheckLoaded() const { return loaded; }
    // Plays a video and reports how it went; the desktop stand-in reports at once.
    void ShowAd(std::function<void(AD_STATUS)> done) {
        if (done) done(loaded ? AD_STATUS::COMPLETED : AD_STATUS::FALIED);
    }
    bool loaded = false;
};

class AdsController {
public:
    static AdsController& Instance();
    void fullAds();
    int interstitialsAsked() const { return asked_; }
    RewardedAds rewardedAds;

private:
    int asked_ = 0;
};
