/*
 * Mirrors the SDK's state on the canvas once per frame. refresh sizes and shows the banners, then
 * the full-screen ad, and stops game time for as long as one is presented. frozen_ and
 * savedTimeScale_ carry that pause from frame to frame.
 */
#include "services/AdsOverlay.h"

#include <algorithm>
#include <cmath>

#include "platform/AdsSdk.h"
#include "platform/Time.h"

using namespace engine;

namespace {
void show(GameObject* g, bool on) {
    if (g && g->activeSelf() != on) g->setActive(on);
}

// Sizes the element to the banner's pixels on its canvas.
void fit(GameObject* g, const AdsSdk::Banner& b) {
    RectTransform* r = g ? g->rect() : nullptr;
    if (!r) return;
    // Turns pixels into canvas units: at a scale of 1.5, a banner of 1080 by 150 becomes 720 by
    // 100. The lower bound avoids dividing by zero.
    const float k = std::max(1e-4f, r->canvasScale());
    r->sizeDelta = {float(b.width) / k, float(b.height) / k};
}
}  // namespace

void AdsOverlay::lateUpdate() { refresh(); }

void AdsOverlay::onDestroy() {
    // Destroyed in the middle of an ad, the overlay must give the time scale back, or the game
    // would stay stopped.
    if (frozen_) Time::timeScale = savedTimeScale_;
    frozen_ = false;
}

void AdsOverlay::refresh() {
    AdsSdk& sdk = AdsSdk::current();
    bool strip = false, square = false;
    for (const AdsSdk::Banner& b : sdk.banners()) {
        if (!b.visible) continue;
        if (b.anchor == BannerAnchor::Bottom) {
            strip = true;
            fit(bannerStrip, b);
        } else {
            square = true;
            fit(squareBanner, b);
        }
    }
    show(bannerStrip, strip);
    show(squareBanner, square);

    auto p = sdk.presenting();
    const bool rewarded = p && (p->format == AdFormat::Rewarded || p->format == AdFormat::RewardedInterstitial);
    show(interstitial, p && !rewarded);
    show(rewardedVideo, rewarded);
    if (rewarded) {
        // With rewardAfter 15 and 4.2 seconds played, 10.8 are left, shown as 11 s, and the bar
        // stands at 0.28.
        const double left = std::max(0.0, p->rewardAfter - p->seconds);
        if (rewardCountdown)
            rewardCountdown->text = p->rewardEarned ? "Reward earned! Close to collect it"
                                                    : "Reward in " + std::to_string(int(std::ceil(left))) + " s";
        if (rewardProgress)
            rewardProgress->fillAmount = p->rewardAfter > 0 ? float(std::min(1.0, p->seconds / p->rewardAfter)) : 1.0f;
    }
    // Saved only on the first frame of an ad; a later save would store the 0 set here.
    if (p && !frozen_) {
        savedTimeScale_ = Time::timeScale;
        Time::timeScale = 0;
        frozen_ = true;
    } else if (!p && frozen_) {
        Time::timeScale = savedTimeScale_;
        frozen_ = false;
    }
}

void AdsOverlay::closeFullScreenAd() {
    AdsSdk::current().closePresented();
    refresh();
}
