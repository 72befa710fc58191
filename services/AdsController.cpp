#include "services/AdsController.h"

#include "platform/Debug.h"
#include "progress/LocalStorage.h"

AdsController& AdsController::Instance() {
    static AdsController a;
    return a;
}

void AdsController::fullAds() {
    ++asked_;
    LocalStorage::getInstance().showAdInGameCounter = 0;
    engine::Debug::log("Interstitial");
}
