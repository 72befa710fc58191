#include "account/logo.h"

#include <algorithm>
#include <cmath>

#include "platform/Debug.h"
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

}  // namespace

void logo::start() {
    Debug::require(loadingView && loginView && messageText && loadingBar, "the start-up scene's panels are wired");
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
    say("Login with Facebook");
}

bool logo::checkFbLogin() const { return social.isLoggedIn && social.isLoggedIn(); }

void logo::fbButtonAction() {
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

void logo::followPushLink() {
    if (isFcmActionTaken || pushUrl.empty()) return;
    isFcmActionTaken = true;
    const std::string url = pushUrl;
    // One frame later, as the launching activity has settled.
    invoke("followPushLink", 0.0f, [url] {
        if (!isWebLink(url) || !OsServices::current().openUrl(url)) Debug::log("Push message link refused");
    });
}
