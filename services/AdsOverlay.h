#pragma once
// What a player sees of the ads, drawn over everything from what the SDK reports: the banner strip
// at the bottom, the square banner, and the full-screen interstitial or rewarded video with its
// close button. The game stands still under a full-screen ad, as it does on a phone.
#include "platform/Components.h"
#include "platform/UI.h"

class AdsOverlay : public engine::Component {
public:
    engine::GameObject* bannerStrip = nullptr;   // anchored along the bottom edge
    engine::GameObject* squareBanner = nullptr;  // anchored at the top
    engine::GameObject* interstitial = nullptr;  // full screen
    engine::GameObject* rewardedVideo = nullptr; // full screen
    engine::Text* rewardCountdown = nullptr;
    engine::Image* rewardProgress = nullptr;     // filled as the video plays

    void lateUpdate() override;
    bool animates() const override { return false; }  // follows the ads, which keep the frames coming
    void onDestroy() override;
    // The close button of the full-screen ad.
    void closeFullScreenAd();

private:
    void refresh();
    bool frozen_ = false;
    float savedTimeScale_ = 1.0f;
};
