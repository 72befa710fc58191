/*
 * Keeps one rewarded video in stock and turns the SDK's events into one answer for the caller. A
 * finished load hooks the events to the new ad, ShowAd stores the callback, and the reward, the
 * closing or a failed opening passes its status to report. Closing and failing then request the
 * next video, so the cycle starts over.
 */
#include "services/RewardedAds.h"

#include "platform/Debug.h"
#include "platform/Platform.h"
#include "services/AdsController.h"

using namespace engine;

void RewardedAds::RequestAd() {
    load_.request(AdFormat::Rewarded, hub_.adsConfig._rewardedId, rewardedAd,
                  "Rewarded ad failed to load an ad with error : ", [this](AdId ad) {
        std::weak_ptr<int> alive = load_.alive();
        AdsSdk& sdk = hub_.sdk();
        FullScreenAdEvents ev;
        ev.closed = [this, alive] {
            if (alive.expired()) return;
            Debug::log("Rewarded ad full screen content closed.");
            // Closed before the reward: the caller still hears how its request ended.
            report(AD_STATUS::CLOSED);
            RequestAd();
        };
        ev.failedToOpen = [this, alive](const AdError& e) {
            if (alive.expired()) return;
            Debug::log("Rewarded ad failed to open full screen content with error : " + e.message);
            report(AD_STATUS::FALIED);
            RequestAd();
        };
        ev.opened = [alive] {
            if (!alive.expired()) Debug::log("Rewarded ad full screen content opened.");
        };
        ev.impression = [alive] {
            if (!alive.expired()) Debug::log("Rewarded ad recorded an impression.");
        };
        sdk.setEvents(ad, std::move(ev));
    });
}

// The callback is moved out before it runs, so one that calls ShowAd again can store a new
// callback without losing it here. Once a reward has reported COMPLETED, the closing that follows
// finds no callback left, and its CLOSED reaches nobody.
void RewardedAds::report(AD_STATUS status) {
    auto cb = std::move(callback_);
    callback_ = nullptr;
    if (cb) cb(status);
}

void RewardedAds::ShowAd(std::function<void(AD_STATUS)> callback) {
    if (!Platform::isPhone()) {
        callback_ = std::move(callback);
        report(AD_STATUS::COMPLETED);
        return;
    }
    if (!CheckLoaded()) {
        hub_.invokeRequest("RewardedAds.RequestAd", 2.0f, [this] { RequestAd(); });
        return;
    }
    callback_ = std::move(callback);
    std::weak_ptr<int> alive = load_.alive();
    hub_.sdk().show(rewardedAd, [this, alive] {
        if (alive.expired()) return;
        Debug::log("Rewarded ad granted a reward.");
        report(AD_STATUS::COMPLETED);
    });
}

bool RewardedAds::CheckLoaded() const {
    if (!Platform::isPhone()) return true;
    return rewardedAd != kNoAd && hub_.sdk().canShow(rewardedAd);
}
