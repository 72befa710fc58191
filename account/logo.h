#pragma once
// The start-up scene's controller: the login choice (never on the very first start), guest play,
// the home scene loaded in the background behind a smoothed progress bar, and the link a push
// message brought the game up with.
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
    bool isFcmActionTaken = false;

    LogoSocial social;
    std::string pushUrl;  // the launching intent's "url" extra; empty: none
    // Held back while the consent panel waits for its answer; `consentAnswered` lets it go on.
    bool waitForConsent = false;

    void start() override;
    void update() override;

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
};
