#pragma once
// The banner along the bottom edge: as wide as the screen, shown as soon as it has loaded. While it
// shows, the game is laid out above it.
#include <memory>

#include "platform/AdsSdk.h"

class AdsController;

class BannerAd {
public:
    explicit BannerAd(AdsController& hub) : hub_(hub) {}

    void RequestAd();
    void ShowAd();
    void HideAd();
    // Asks for a banner of the new width when the screen changed size.
    void update();
    // Pixels the banner takes at the bottom of the screen now (0 while it is not shown).
    int shownHeight() const;

    engine::AdId bannerView = engine::kNoAd;

private:
    AdsController& hub_;
    int forWidth_ = 0, forHeight_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
