/*
 * Keeps one bottom banner matched to the screen size. RequestAd replaces the view and remembers
 * the size it was made for, update requests again when that size no longer fits, and shownHeight
 * tells the hub how much room to keep free.
 */
#include "services/BannerAd.h"

#include "platform/Debug.h"
#include "platform/Engine.h"
#include "services/AdsController.h"

using namespace engine;

void BannerAd::RequestAd() {
    AdsSdk& sdk = hub_.sdk();
    if (bannerView != kNoAd) sdk.destroyBanner(bannerView);
    const Engine& e = Engine::current();
    // Stored before the load finishes, so update does not ask again on every frame in between.
    forWidth_ = e.screenWidth();
    forHeight_ = e.screenHeight();
    bannerView = sdk.createBanner(hub_.adsConfig._bannerId, BannerSize::AdaptiveFullWidth, BannerAnchor::Bottom,
                                  forWidth_, forHeight_);
    // The callback holds only a weak pointer, which expires with this object and turns a late
    // answer into a no-op.
    std::weak_ptr<int> alive = alive_;
    sdk.loadBanner(bannerView, [alive](const AdError* err) {
        if (alive.expired()) return;
        Debug::log(err ? "Banner view failed to load an ad with error : " + err->message : "Banner view loaded an ad.");
    });
}

void BannerAd::ShowAd() {
    if (bannerView != kNoAd) hub_.sdk().showBanner(bannerView);
}

void BannerAd::HideAd() {
    if (bannerView != kNoAd) hub_.sdk().hideBanner(bannerView);
}

void BannerAd::update() {
    if (bannerView == kNoAd || !Engine::exists()) return;
    const Engine& e = Engine::current();
    if (e.screenWidth() != forWidth_ || e.screenHeight() != forHeight_) RequestAd();
}

int BannerAd::shownHeight() const {
    if (bannerView == kNoAd) return 0;
    for (const AdsSdk::Banner& b : hub_.sdk().banners())
        if (b.id == bannerView && b.visible) return b.height;
    return 0;
}
