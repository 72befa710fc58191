/*
 * Creates the square banner view for the current screen size, loads it hidden and shows or hides
 * it on demand; showing and hiding do nothing until RequestAd has set bannerView.
 */
#include "services/SquareBanner.h"

#include "platform/Debug.h"
#include "platform/Engine.h"
#include "services/AdsController.h"

using namespace engine;

void SquareBanner::RequestAd() {
    AdsSdk& sdk = hub_.sdk();
    if (bannerView != kNoAd) sdk.destroyBanner(bannerView);
    const Engine& e = Engine::current();
    bannerView = sdk.createBanner(hub_.adsConfig._squareBannerId, BannerSize::MediumRectangle, BannerAnchor::Top,
                                  e.screenWidth(), e.screenHeight());
    // The answer may arrive after this object is gone, so the callback holds the weak token and
    // not `this`.
    std::weak_ptr<int> alive = alive_;
    sdk.loadBanner(bannerView, [alive](const AdError* err) {
        if (alive.expired()) return;
        Debug::log(err ? "Square banner failed to load an ad with error : " + err->message : "Square banner loaded an ad.");
    });
    HideAd();
}

void SquareBanner::ShowAd() {
    if (bannerView != kNoAd) hub_.sdk().showBanner(bannerView);
}

void SquareBanner::HideAd() {
    if (bannerView != kNoAd) hub_.sdk().hideBanner(bannerView);
}
