/*
 * Runs one hub for the ad placements: it starts the SDK, asks for the first loads and decides at
 * set points of a match whether to ask for an interstitial. awake() claims the shared instance,
 * start() begins loading once the SDK has initialized, and update() drives the SDK and keeps the
 * game clear of the bottom banner. A hub that did not win the instance returns early from these
 * callbacks.
 */
#include "services/AdsController.h"

#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/Time.h"
#include "progress/Constants.h"
#include "progress/LocalStorage.h"
#include "progress/PrefKeys.h"
#include "platform/Preferences.h"
#include "services/AppController.h"

using namespace engine;

AdsController::AdsController()
    : squareBanner(*this), stripeBanner(*this), fullAds(*this), rewardedAds(*this), fullAds_Reward(*this) {}

AdsController::~AdsController() = default;

AdsController& AdsController::Instance() {
    if (instance_) return *instance_;
    static AdsController idle;
    return idle;
}

void AdsController::awake() {
    if (instance_ && instance_ != this) {
        GameObject::destroy(gameObject());
        return;
    }
    instance_ = this;
    GameObject::dontDestroyOnLoad(gameObject());
    ads_Config_Android = Ads_Config::fromSettings("ads");
    ads_Config_iPhone = Ads_Config::fromSettings("adsIphone");
    adsConfig = Platform::isIPhone() ? ads_Config_iPhone : ads_Config_Android;
}

void AdsController::start() {
    if (instance_ != this) return;
    sdk().initialize([this] {
        // If the SDK answers after the hub has gone, the static pointer no longer matches and no
        // member is touched.
        if (instance_ != this) return;
        AdRequestConfiguration config;
        config.maxAdContentRating = "MA";
        config.tagForChildDirectedTreatment = false;
        config.testDeviceIds = testDeviceIds;
        config.personalizedAds = Prefs::getString(PrefKeys::PERSONAL_ADS, Constants::FALSE_INT) == Constants::TRUE_INT;
        // Set before the requests below, so the first ads are asked for with the player's stored
        // consent choice.
        sdk().setRequestConfiguration(config);
        stripeBanner.RequestAd();
        squareBanner.RequestAd();
        fullAds.RequestAd();
        rewardedAds.RequestAd();
        squareBanner.HideAd();
        IsReady = true;
    });
}

// Builds the whole configuration anew, so the rating and the test devices have to be filled in
// again as in start().
void AdsController::setPersonalizedAds(bool personal) {
    AdRequestConfiguration config;
    config.maxAdContentRating = "MA";
    config.tagForChildDirectedTreatment = false;
    config.testDeviceIds = testDeviceIds;
    config.personalizedAds = personal;
    sdk().setRequestConfiguration(config);
}

void AdsController::onDestroy() {
    if (instance_ != this) return;
    instance_ = nullptr;
    if (Engine::exists()) Engine::current().setBottomInset(0);
}

void AdsController::update() {
    if (instance_ != this) return;
    sdk().pump(Time::unscaledTime);
    stripeBanner.update();
    // The game keeps clear of the bottom banner while it shows.
    Engine::current().setBottomInset(stripeBanner.shownHeight());
}

void AdsController::invokeRequest(const std::string& name, float delay, std::function<void()> fn) {
    if (!live()) return;
    invoke(name, delay, std::move(fn));
}

const AppController* AdsController::switches() const { return AppController::Instance; }

double AdsController::interstitialGap() const {
    const AppController* app = switches();
    return app ? app->ad_Gap : 0.0;
}

void AdsController::matchStartAd(bool tutorialShowing) {
    const AppController* app = switches();
    if (tutorialShowing || !app || app->ad_Start != Constants::TRUE_INT) return;
    fullAds.ShowAd();
}

void AdsController::turnStarted(bool isOnlineMatch) {
    if (!Platform::isPhone()) return;
    const AppController* app = switches();
    // Used when there is no AppController, so the limits fall back to its member defaults; the
    // start and end ads are skipped in that case.
    AppController defaults;
    if (!app) app = &defaults;
    const int limit = isOnlineMatch ? app->ad_Turns_Online : app->ad_Turns;
    int& counter = LocalStorage::getInstance().showAdInGameCounter;
    // With a limit of 3 and a count of 0, three turns raise the count and the fourth asks for an
    // ad. The count is not reset here, so while it stays at the limit the following turns ask
    // again.
    if (counter >= limit)
        fullAds.ShowAd();
    else
        ++counter;
}

void AdsController::matchEndAd() {
    const AppController* app = switches();
    if (app && app->ad_End == Constants::TRUE_INT) fullAds.ShowAd();
}
