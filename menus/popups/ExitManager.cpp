/*
 * Opens and closes the exit dialog along with its ads, and passes a confirmed exit to the engine.
 */
#include "menus/popups/ExitManager.h"

#include "menus/popups/PopupManager.h"
#include "platform/Engine.h"
#include "services/AdsController.h"

using namespace engine;

void ExitManager::Show() {
    shown_ = true;
    popups->animatePopupTowardsScreen(gameObject());
    AdsController& ads = AdsController::Instance();
    ads.squareBanner.ShowAd();
    ads.fullAds.ShowAd();
}

void ExitManager::Hide() {
    // The object stays active until the closing animation ends, so this flag makes isShown() false
    // at once.
    shown_ = false;
    AdsController::Instance().squareBanner.HideAd();
    popups->animatePopupAwayFromScreen(gameObject());
}

void ExitManager::Click_Okay() {
    if (isQuit) return;
    isQuit = true;
    Engine::current().requestQuit();
}
