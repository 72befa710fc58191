/*
 * Turns a name and e-mail into a login. The profile comes from the preferences in start() or from
 * the sign-in screen in AuthCallback(), and the token, the identifier and the photo are all
 * derived from it. Requests for the name and the photo are queued and answered in update(), which
 * fills the match settings and calls the routes. One instance lives across scenes, and a second
 * one removes itself.
 */
#include "account/FbController.h"

#include <algorithm>
#include <cctype>

#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Paint.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"
#include "platform/WallClock.h"
#include "platform/record/Crypto.h"
#include "platform/record/SocialCredential.h"
#include "progress/LocalStorage.h"

using engine::Debug;
using engine::Prefs;

namespace {

constexpr std::int64_t kTokenSeconds = 3600;

std::string hexOf(const std::string& bytes) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

void FbController::awake() {
    if (Instance && Instance != this) {
        engine::GameObject::destroy(gameObject());
        return;
    }
    Instance = this;
    engine::GameObject::dontDestroyOnLoad(gameObject());
}

void FbController::onDestroy() {
    // A duplicate being destroyed must not clear the pointer to the instance that stays.
    if (Instance == this) Instance = nullptr;
}

void FbController::start() {
    if (Instance != this) return;
    const std::string name = Prefs::getString(KEY_NAME, ""), email = Prefs::getString(KEY_EMAIL, "");
    // Either field is enough for a login; only both empty means none is remembered.
    if (name.empty() && email.empty()) return;
    // A login from an earlier run: the token, the name and the photo again, and the account.
    profile_ = SocialProfile{name, email};
    isLoggedIn = true;
    // Called for its side effect: the token is in the match settings before the remembered login
    // is announced below.
    accessToken();
    getNameEmail();
    getProfilePhoto();
    if (rememberedLogin) rememberedLogin();
}

void FbController::update() {
    std::vector<std::function<void()>> now;
    // Swapped out first, because an answer may queue another request; that one waits for the next
    // update instead of growing the list being walked.
    now.swap(answers_);
    for (auto& a : now) a();
}

std::string FbController::subjectOf(const SocialProfile& p) {
    // The prefix keeps a name and an e-mail with the same text apart. Case is ignored for the
    // e-mail but counts for a name.
    const std::string who = p.email.empty() ? "name:" + p.name : "email:" + lower(p.email);
    return "local-" + hexOf(record::sha256(who)).substr(0, 40);
}

std::string FbController::accessToken() {
    LocalStorage& ls = LocalStorage::getInstance();
    // Without a profile or a long enough secret the old token is cleared too, so none of an
    // earlier login remains.
    if (!profile_ || secret.size() < record::kMinSocialSecretBytes) {
        ls.AccessToken.clear();
        return {};
    }
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // Valid for an hour from now: issued at second 1000, it ends at 4600.
    ls.AccessToken = record::issueSocialCredential(secret, subjectOf(*profile_), now, now + kTokenSeconds);
    return ls.AccessToken;
}

void FbController::loginWithFacebook() {
    Debug::require(bool(showLoginScreen), "a social login without its sign-in screen");
    showLoginScreen([this](std::optional<SocialProfile> answer) { AuthCallback(std::move(answer)); });
}

void FbController::AuthCallback(std::optional<SocialProfile> answer) {
    // Submitting both fields empty counts as cancelling, which leaves any earlier profile and
    // login untouched.
    if (answer && answer->name.empty() && answer->email.empty()) answer.reset();
    if (!answer) {
        Debug::log("User cancelled login");
        showFailure();
        return;
    }
    profile_ = *answer;
    // Both keys are written even when one is empty, so an earlier profile's value does not linger
    // beside the new one.
    Prefs::setAll({{KEY_NAME, engine::PrefValue::ofString(answer->name)},
                   {KEY_EMAIL, engine::PrefValue::ofString(answer->email)}});
    // A new profile: what the match settings held of the one before is not this one's.
    LocalStorage& ls = LocalStorage::getInstance();
    ls.fbProfile.reset();
    ls.fbName.clear();
    ls.fbEmail.clear();
    // Name and photo stay empty until getNameEmail() and getProfilePhoto() are asked and answered.
    infoArrived_ = false;
    loginApplied = false;
    hasLoggedInThisSession = true;
    isLoggedIn = true;
    // The login itself still succeeds without a token; only the cloud account goes without.
    if (accessToken().empty()) Debug::log("Social login: no provider secret is set, so the cloud account cannot sign in");
    showSuccess();
}

void FbController::showSuccess() {
    // An unset scene test counts as being outside the start-up scene.
    if (routes.inStartupScene && routes.inStartupScene()) {
        if (routes.startupSuccess) routes.startupSuccess();
    } else if (routes.loginCompletionTasks) {
        routes.loginCompletionTasks();
    }
}

void FbController::showFailure() {
    if (routes.inStartupScene && routes.inStartupScene()) {
        if (routes.startupFailure) routes.startupFailure();
    } else if (routes.failedFb) {
        routes.failedFb();
    }
}

void FbController::getNameEmail() {
    if (!profile_) return;
    SocialProfile p = *profile_;
    // The answer holds its own copy of the profile, as it was when asked.
    answers_.push_back([this, p] { GetFacebookInfo(p); });
}

void FbController::GetFacebookInfo(const SocialProfile& p) {
    LocalStorage& ls = LocalStorage::getInstance();
    ls.fbName = p.name;
    ls.fbEmail = p.email;
    infoArrived_ = true;
    // Also called by showSuccess() and after the photo, so the handler must bear being run several
    // times for one login.
    if (routes.loginCompletionTasks) routes.loginCompletionTasks();
}

void FbController::getProfilePhoto() {
    if (!profile_) return;
    SocialProfile p = *profile_;
    answers_.push_back([this, p] { ProfilePhotoCallback(std::make_shared<engine::Picture>(photoOf(p))); });
}

void FbController::ProfilePhotoCallback(engine::PicturePtr picture) {
    if (!picture) return;
    profilePic = picture;
    LocalStorage::getInstance().fbProfile = picture;
    // The captured pointer keeps the picture alive for as long as the resource entry holds this
    // function.
    engine::Resources::instance().addPicture(PHOTO, [picture] { return *picture; });
    if (routes.photoArrived) routes.photoArrived();
    if (routes.loginCompletionTasks) routes.loginCompletionTasks();
}

void FbController::logFbEvents() {
    Debug::log("App event fb_mobile_tutorial_completion: fb_content_id=tutorial_step_1, "
               "fb_description=First step in the tutorial, clicking the first button!, fb_success=1");
}

engine::Picture FbController::photoOf(const SocialProfile& p) {
    // A symmetric five-by-five pattern on a disc, drawn from the profile: the same profile gets the
    // same photo on every device.
    const std::string d = record::sha256(subjectOf(p));
    auto byte = [&](size_t i) { return float((unsigned char)d[i % d.size()]) / 255.0f; };
    const engine::Color back = engine::Color(0.92f, 0.90f, 0.86f, 1);
    const engine::Color ink = engine::Color(0.25f + 0.6f * byte(0), 0.2f + 0.5f * byte(1), 0.3f + 0.6f * byte(2), 1);
    constexpr int kSide = 512;
    // Round, as the game frames every avatar: the corners are clear and the pattern inside the disc.
    engine::Painter paint(kSide, kSide);
    paint.disc(kSide / 2.0f, kSide / 2.0f, kSide / 2.0f, back);
    // Cells are 64 pixels and the margin 96, so the pattern spans 96 to 416; its corners lie about
    // 226 from the centre, inside the radius of 256.
    constexpr float cell = kSide / 8.0f, margin = (kSide - 5 * cell) / 2;
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The lowest bit of digest bytes 3 to 17 decides each cell; bytes 0 to 2 gave the
            // colour.
            if (((unsigned char)d[3 + row * 3 + col] & 1) == 0) continue;
            // Column 0 is mirrored to 4 and 1 to 3; column 2 is its own mirror and is painted
            // twice in place.
            for (int side : {col, 4 - col})
                paint.roundedRect(margin + float(side) * cell, margin + float(row) * cell, cell, cell, cell * 0.15f, ink);
        }
    }
    return paint.take();
}
