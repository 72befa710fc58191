/*
 * Loads and shows a rewarded interstitial and tells the caller how it ended. ShowAd stores the
 * callback, the SDK's events pass their outcome to report, and report uses the callback up, so one
 * showing yields at most one status. Closing the ad loads the next.
 */
#include "services/FullAd_Reward.h"

#include "platform/Debug.h"
#include "services/AdsController.h"

using namespace engine;

void FullAd_Reward::RequestAd() {
    AdsSdk& sdk = hub_.sdk();
    if (rewardedInterstitialAd != kNoAd) sdk.destroy(rewardedInterstitialAd);
    // Cleared before the load, so CheckLoaded stays false until a new ad has arrived.
    rewardedInterstitialAd = kNoAd;
    std::weak_ptr<int> alive = alive_;
    sdk.loadFullScreen(AdFormat::RewardedInterstitial, hub_.adsConfig._interstitial_RewardId,
                       [this, alive](AdId ad, const AdError* err) {
                           if (alive.expired()) return;
                           if (err) {
                               Debug::log("Rewarded interstitial ad failed to load an ad with error : " + err->message);
                               return;
                           }
                           rewardedInterstitialAd = ad;
                           FullScreenAdEvents ev;
                           ev.closed = [this, alive] {
                               if (alive.expired()) return;
                               // After an earned reward the callback is already used up, so the
                               // caller hears COMPLETED and not CLOSED as well; closing early
                               // gives CLOSED.
                               report(AD_STATUS::CLOSED);
                               RequestAd();
                           };
                           ev.failedToOpen = [this, alive](const AdError&) {
                               if (!alive.expired()) report(AD_STATUS::FALIED);
                           };
                           hub_.sdk().setEvents(ad, std::move(ev));
                       });
}

void FullAd_Reward::report(AD_STATUS status) {
    // Taken out of the member before the call, so a callback that starts another ShowAd does not
    // have its new callback wiped.
    auto cb = std::move(callback_);
    callback_ = nullptr;
    if (cb) cb(status);
}

void FullAd_Reward::ShowAd(std::function<void(AD_STATUS)> callback) {
    callback_ = std::move(callback);
    if (!CheckLoaded()) {
        // With nothing to show, the caller gets its answer at once, before ShowAd returns.
        report(AD_STATUS::FALIED);
        return;
    }
    std::weak_ptr<int> alive = alive_;
    hub_.sdk().show(rewardedInterstitialAd, [this, alive] {
        if (alive.expired()) return;
        report(AD_STATUS::COMPLETED);
    });
}

bool FullAd_Reward::CheckLoaded() const {
    return rewardedInterstitialAd != kNoAd && hub_.sdk().canShow(rewardedInterstitialAd);
}
