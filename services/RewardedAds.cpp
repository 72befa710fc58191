#include "services/RewardedAds.h"

#include "platform/Debug.h"
#include "platform/Platform.h"
#include "services/AdsController.h"

using namespace engine;

void RewardedAds::RequestAd() {
    AdsSdk& sdk = hub_.sdk();
    if (rewardedAd != kNoAd) sdk.destroy(rewardedAd);
    rewardedAd = kNoAd;
    loading_ = true;
    const unsigned gen = ++generation_;
    std::weak_ptr<int> alive = alive_;
    sdk.loadFullScreen(AdFormat::Rewarded, hub_.adsConfig._rewardedId, [this, alive, gen](AdId ad, const AdError* err) {
        if (alive.expired()) return;
        AdsSdk& sdk = hub_.sdk();
        if (gen != generation_) {
            if (ad != kNoAd) sdk.destroy(ad);
            return;
        }
        loading_ = false;
        if (err) {
            Debug::log("Rewarded ad failed to load an ad with error : " + err->message);
            return;
        }
        rewardedAd = ad;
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
    std::weak_ptr<int> alive = alive_;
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
