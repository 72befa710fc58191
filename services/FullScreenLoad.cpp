/*
 * Replaces a full-screen ad by asking the SDK for another, and checks owner, generation and error
 * before the new ad is kept.
 */
#include "services/FullScreenLoad.h"

#include "platform/Debug.h"

using namespace engine;

void FullScreenLoad::request(AdFormat format, const std::string& unitId, AdId& kept, std::string failedLine,
                             std::function<void(AdId)> loaded) {
    AdsSdk& sdk = AdsSdk::current();
    if (kept != kNoAd) sdk.destroy(kept);
    kept = kNoAd;
    loading_ = true;
    // With request 1 pending, request 2 raises the counter to 2; answer 1 still carries 1, so its
    // ad is destroyed and loading_ stays true.
    const unsigned gen = ++generation_;
    std::weak_ptr<int> alive = alive_;
    // `kept` is captured by reference, so it must not die before this object.
    sdk.loadFullScreen(format, unitId,
                       [this, &kept, alive, gen, failedLine = std::move(failedLine),
                        loaded = std::move(loaded)](AdId ad, const AdError* err) {
                           if (alive.expired()) return;
                           if (gen != generation_) {
                               if (ad != kNoAd) AdsSdk::current().destroy(ad);
                               return;
                           }
                           loading_ = false;
                           if (err) {
                               Debug::log(failedLine + err->message);
                               return;
                           }
                           kept = ad;
                           loaded(ad);
                       });
}
