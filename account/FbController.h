#pragma once
// The social login, over a stand-in provider on the device: the player types a name and an e-mail
// into the provider's sign-in screen, and the provider gives a square photo drawn from them and an
// access token, its signed word (under a secret that is a setting, shared with the record service)
// that this is its user. The provider remembers the profile between runs, as a phone's social app
// does; the token lives in memory only and is issued afresh at every start.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Renderer.h"

// What the player entered in the provider's screen.
struct SocialProfile {
    std::string name;
    std::string email;
};

class FbController : public engine::Component {
public:
    static inline FbController* Instance = nullptr;
    // Where the provider keeps the remembered profile (no secret: the token is never stored).
    static inline const std::string KEY_NAME = "socialName";
    static inline const std::string KEY_EMAIL = "socialEmail";
    static inline const std::string PHOTO = "avatars/fbProfile";  // the photo's picture name

    // Wired by the scene that makes it.
    // The provider's secret; empty: it issues no token, and the cloud account cannot sign in.
    std::string secret;
    // The provider's own sign-in screen; answers the profile, or nothing when cancelled.
    std::function<void(std::function<void(std::optional<SocialProfile>)>)> showLoginScreen;
    // Where the end of a login goes: the start-up scene's login choice, or the menu hub.
    struct Routes {
        std::function<bool()> inStartupScene;
        std::function<void()> startupSuccess, startupFailure;
        std::function<void()> loginCompletionTasks, failedFb;
        std::function<void()> photoArrived;  // the hub's avatar list takes the photo
    } routes;
    // A login remembered from an earlier run signs the cloud account in again.
    std::function<void()> rememberedLogin;

    engine::PicturePtr profilePic;
    bool isLoggedIn = false;
    bool hasLoggedInThisSession = false;
    bool loginApplied = false;  // the hub has made this run's login the player's name and avatar
    // The name and e-mail have arrived.
    bool hasProfileInfo() const { return infoArrived_; }

    void awake() override;
    void start() override;
    void update() override;
    bool animates() const override { return !answers_.empty(); }
    void onDestroy() override;

    // Shows the provider's screen; the answer goes to the login's callback.
    void loginWithFacebook();
    void getNameEmail();
    void getProfilePhoto();
    void showSuccess();
    void showFailure();
    void logFbEvents();
    // A fresh access token for the logged-in profile (also kept in the match settings); empty
    // without a login or a secret.
    std::string accessToken();

    // The provider's user identifier of a profile: the same for the same e-mail on every device.
    static std::string subjectOf(const SocialProfile& p);
    // The square photo of a profile, 512 pixels a side.
    static engine::Picture photoOf(const SocialProfile& p);

private:
    void AuthCallback(std::optional<SocialProfile> answer);
    void GetFacebookInfo(const SocialProfile& p);
    void ProfilePhotoCallback(engine::PicturePtr picture);

    std::optional<SocialProfile> profile_;
    bool infoArrived_ = false;
    // The provider answers its requests a frame later, as an SDK answers on its own time.
    std::vector<std::function<void()>> answers_;
};
