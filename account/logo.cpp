#include "account/logo.h"

#include <algorithm>
#include <cmath>

#include "platform/Debug.h"
#include "platform/Network.h"
#include "platform/OsServices.h"
#include "platform/Preferences.h"
#include "platform/Time.h"
#include "progress/Constants.h"
#include "progress/LocalStorage.h"
#include "progress/PrefKeys.h"

using namespace engine;

namespace {

constexpr float kSmoothTime = 0.6f;

// A critically damped spring toward `target`, the value and its rate carried from frame to frame.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never past the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}

bool isWebLink(const std::string& url) { return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0; }

// The login choice while the device is offline, and once the network is back.
const char* const kNeedsNetwork = "Login needs the internet";
const char* const kLoginOffer = "Login with Facebook";

}  // namespace

void logo::start() {
    Debug::require(loadingView && loginView && messageText && loadingBar && loginButton,
                   "the start-up scene's panels are wired");
    Time::timeScale = 1.0f;
    loadingBar->fillAmount = 0.0f;
    loginView->setActive(false);
    if (!waitForConsent) invoke("Start2", 0.2f, [this] { Start2(); });
    followPushLink();
}

void logo::consentAnswered() {
    if (!waitForConsent) return;
    waitForConsent = false;
    invoke("Start2", 0.2f, [this] { Start2(); });
}

void logo::say(const std::string& text) { messageText->text = text; }

void logo::Start2() {
    if (checkFbLogin()) {
        loadingView->setActive(true);
        say("Loading, Please Wait..");
        invoke("startLoading", 0.5f, [this] { startLoading(); });
    } else {
        showLoginView();
    }
    LocalStorage::getInstance().inAppTimer = Prefs::getFloat(Constants::IN_APP_TIMER_KEY, 0.0f);
}

void logo::showLoginView() {
    if (Prefs::getString(PrefKeys::FIRST_LAUNCH, Constants::FALSE_INT) == Constants::FALSE_INT) {
        // The very first start goes straight on: the choice comes from the second start on.
        Prefs::setString(PrefKeys::FIRST_LAUNCH, Constants::TRUE_INT);
        invoke("startLoading", 0.5f, [this] { startLoading(); });
        return;
    }
    loadingView->setActive(false);
    loginView->setActive(true);
    offlineShown_ = false;
    say(kLoginOffer);
    watchNetwork();
}

void logo::watchNetwork() {
    if (loading || !loginView->activeSelf()) return;
    const bool offline = !Network::reachable();
    loginButton->interactable = !offline;
    loginButton->alpha = offline ? 0.45f : 1.0f;
    if (offline == offlineShown_) return;
    offlineShown_ = offline;
    say(offline ? kNeedsNetwork : kLoginOffer);
}

bool logo::checkFbLogin() const { return social.isLoggedIn && social.isLoggedIn(); }

void logo::fbButtonAction() {
    if (!Network::reachable()) {
        watchNetwork();
        return;
    }
    if (!social.login) {
        facebookLoginFailure();
        return;
    }
    social.login();
}

void logo::guestButtonAction() {
    say("Guest User, Please Wait...");
    loginView->setActive(false);
    startLoading();
}

void logo::facebookLoginSuccess() {
    loginView->setActive(false);
    say("Success, Please Wait...");
    startLoading();
}

void logo::facebookLoginFailure() { say("Unable to login, try again later"); }

void logo::startLoading() {
    cancelInvoke("startLoading");
    if (loading) return;  // one load; a second tap changes nothing
    loadingView->setActive(true);
    say("Loading, Please Wait..");
    loading = true;
    asyncLoading = Engine::current().loadSceneAsync(SceneName);
    asyncLoading->allowSceneActivation = false;
    invokeRepeating("loadLevelInvoke", 0.1f, 0.05f, [this] { loadLevelInvoke(); });
}

void logo::update() {
    watchNetwork();
    if (!loading || !asyncLoading) return;
    loadingSmoothValue =
        smoothDamp(loadingSmoothValue, asyncLoading->progress, loadingSmoothVel, kSmoothTime, Time::deltaTime);
    loadingBar->fillAmount = std::clamp(loadingSmoothValue * 1.11f, 0.0f, 1.0f);
}

void logo::loadLevelInvoke() {
    if (loadingSmoothValue * 1.11f < 0.998f) return;
    cancelInvoke("loadLevelInvoke");
    asyncLoading->allowSceneActivation = true;
}

void logo::onApplicationPause(bool paused) {
    Debug::log(paused ? "Application Paused" : "Application Resumed");
    if (!paused) followPushLink();
}

void logo::followPushLink() {
    if (isFcmActionTaken || pushPending_) return;
    const std::string url = OsServices::launchUrl();
    if (url.empty()) return;
    if (!isWebLink(url) || !OsServices::isOpenableUrl(url)) {
        // Only the web is followed; nothing buzzes for a link that will not open.
        isFcmActionTaken = true;
        Debug::log("Push message link refused");
        return;
    }
    OsServices::current().vibrate();
    pushPending_ = true;
    // One frame after the buzz, as the activity has settled; once a run of the scene.
    invoke("followPushLink", 0.0f, [this, url] {
        pushPending_ = false;
        isFcmActionTaken = true;
        // The link itself stays out of the log: it may carry what the sender put in it.
        Debug::log(OsServices::current().openUrl(url) ? "Push message link opened" : "Push message link refused");
    });
}
