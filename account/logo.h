#pragma once
// The start-up scene's controller: the login choice (never on the very first start), guest play,
// the home scene loaded in the background behind a smoothed progress bar, and the link a push
// message brought the game up with, at the start or back from the background. The login needs the
// network: while the device is offline the choice says so and leaves guest play.
#include <functional>
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Object.h"
#include "platform/UI.h"

// What the scene's builder hands the controller beyond its own objects.
struct LogoSocial {
    std::function<bool()> isLoggedIn;  // the social login still holds; empty: no social controller
    std::function<void()> login;       // starts a login that ends in facebookLoginSuccess/Failure
};

class logo : public engine::Component {
public:
    bool loading = false;
    std::shared_ptr<engine::SceneLoad> asyncLoading;
    float loadingSmoothValue = 0.0f;
    float loadingSmoothVel = 0.0f;
    std::string SceneName = "Home2";
    engine::GameObject* loadingView = nullptr;
    engine::GameObject* loginView = nullptr;
    engine::Text* messageText = nullptr;
    engine::Image* loadingBar = nullptr;  // filled to the smoothed progress
    engine::CanvasGroup* loginButton = nullptr;  // over the social login's button of the login panel
    bool isFcmActionTaken = false;

    LogoSocial social;
    // Held back while the consent panel waits for its answer; `consentAnswered` lets it go on.
    bool waitForConsent = false;

    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;

    void fbButtonAction();
    void guestButtonAction();
    void facebookLoginSuccess();
    void facebookLoginFailure();
    bool checkFbLogin() const;
    void consentAnswered();

    void startLoading();

private:
    void Start2();
    void showLoginView();
    void loadLevelInvoke();
    void followPushLink();
    void say(const std::string& text);
    void watchNetwork();

    bool pushPending_ = false;  // the buzz is done; the link opens next frame
    bool offlineShown_ = false;  // the login choice says it needs the network
};
