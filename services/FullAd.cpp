/*
 * Keeps one interstitial loaded and shows it when the match flow asks. RequestAd() loads an ad and
 * attaches its events, ShowAd() shows it if the pacing allows, and closing it requests the next.
 */
#include "services/FullAd.h"

#include "platform/Debug.h"
#include "platform/Platform.h"
#include "platform/Time.h"
#include "progress/LocalStorage.h"
#include "services/AdsController.h"

using namespace engine;

void FullAd::RequestAd() {
    load_.request(AdFormat::Interstitial, hub_.adsConfig._interstitialId, interstitialAd,
                  "interstitial ad failed to load an ad with error : ", [this](AdId ad) {
        // The SDK may run these events after this object is gone, so each checks the weak pointer
        // first.
        std::weak_ptr<int> alive = load_.alive();
        AdsSdk& sdk = hub_.sdk();
        FullScreenAdEvents ev;
        ev.closed = [this, alive] {
            if (alive.expired()) return;
            Debug::log("Interstitial ad full screen content closed.");
            RequestAd();
        };
        ev.failedToOpen = [alive](const AdError& e) {
            if (!alive.expired()) Debug::log("Interstitial ad failed to open full screen content with error : " + e.message);
        };
        ev.opened = [alive] {
            if (!alive.expired()) Debug::log("Interstitial ad full screen content opened.");
        };
        ev.impression = [alive] {
            if (!alive.expired()) Debug::log("Interstitial ad recorded an impression.");
        };
        ev.clicked = [alive] {
            if (!alive.expired()) Debug::log("Interstitial ad was clicked.");
        };
        ev.paid = [alive](long long micros) {
            if (!alive.expired()) Debug::log("Interstitial ad paid " + std::to_string(micros) + " micros.");
        };
        sdk.setEvents(ad, std::move(ev));
    });
}

void FullAd::ShowAd() {
    if (!Platform::isAndroid()) return;
    const double minGap = hub_.interstitialGap();
    // With a gap of 30 and the last ad at second 100, calls before 130 do nothing. The initial -1
    // lets the first ad through.
    if (minGap > 0 && lastShownAt_ >= 0 && Time::unscaledTime - lastShownAt_ < minGap) return;
    if (interstitialAd == kNoAd) {
        // A load that failed is tried again when an ad is wanted, rather than never.
        if (!load_.loading() && hub_.IsReady) RequestAd();
        return;
    }
    if (!hub_.sdk().canShow(interstitialAd)) {
        // An ad is held but cannot be shown now, so a replacement is requested a second later and
        // this call shows nothing.
        hub_.invokeRequest("FullAd.RequestAd", 1.0f, [this] { RequestAd(); });
        return;
    }
    // The counter and the time change only here, so calls that returned above do not use up the
    // pacing.
    LocalStorage::getInstance().showAdInGameCounter = 0;
    lastShownAt_ = Time::unscaledTime;
    hub_.sdk().show(interstitialAd);
}

bool FullAd::CheckLoaded() const {
    if (!Platform::isAndroid()) return true;
    return interstitialAd != kNoAd && hub_.sdk().canShow(interstitialAd);
}
