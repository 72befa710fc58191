#pragma once
// The medium rectangle (300 x 250) at the top of the screen that comes up with the exit dialog.
#include <memory>

#include "platform/AdsSdk.h"

class AdsController;

class SquareBanner {
public:
    explicit SquareBanner(AdsController& hub) : hub_(hub) {}

    // Loads one and hides it at once: it waits for the exit dialog.
    void RequestAd();
    void ShowAd();
    void HideAd();

    engine::AdId bannerView = engine::kNoAd;

private:
    AdsController& hub_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
