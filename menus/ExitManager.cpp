/*
 * Brings the exit dialog in and out together with its adverts, and passes a confirmed exit to the
 * engine.
 */
#include "menus/ExitManager.h"

#include "menus/PopupManager.h"
#include "platform/Engine.h"
#include "services/AdsController.h"

using namespace engine;

void ExitManager::Show() {
    shown_ = true;
    if (PopupManager* p = PopupManager::find())
        p->animatePopupTowardsScreen(gameObject());
    else
        gameObject()->setActive(true);
    AdsController& ads = AdsController::Instance();
    ads.squareBanner.ShowAd();
    ads.fullAds.ShowAd();
}

void ExitManager::Hide() {
    shown_ = false;
    AdsController::Instance().squareBanner.HideAd();
    PopupManager* p = PopupManager::find();
    // The animated way out also needs a "Bg" child; otherwise the dialog is switched off at once.
    if (p && gameObject()->transform()->find("Bg"))
        p->animatePopupAwayFromScreen(gameObject());
    else
        gameObject()->setActive(false);
}

void ExitManager::Click_Okay() {
    // A second tap must not request quitting again.
    if (isQuit) return;
    isQuit = true;
    Engine::current().requestQuit();
}
