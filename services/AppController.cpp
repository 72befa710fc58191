/*
 * Keeps one controller alive across scenes and lets remote values replace its ad switches. awake
 * claims Instance or removes a duplicate, and start restores the claim cooldown on the surviving
 * copy alone.
 */
#include "services/AppController.h"

#include <charconv>

#include "platform/Preferences.h"
#include "progress/Constants.h"
#include "progress/LocalStorage.h"

using namespace engine;

namespace {
// Accepts a number with blanks or tabs around it: " +12 " gives 12, while "12a", a blank text or a
// value too large for int gives false and leaves out untouched.
bool wholeNumber(const std::string& s, int& out) {
    size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
    if (b == std::string::npos) return false;
    const char* first = s.data() + b;
    const char* last = s.data() + e + 1;
    // from_chars does not accept a leading plus, so it is skipped here.
    if (*first == '+') ++first;
    int v = 0;
    auto r = std::from_chars(first, last, v);
    if (r.ec != std::errc() || r.ptr != last) return false;
    out = v;
    return true;
}
}  // namespace

void AppController::awake() {
    if (Instance && Instance != this) {
        GameObject::destroy(gameObject());
        return;
    }
    Instance = this;
    GameObject::dontDestroyOnLoad(gameObject());
}

void AppController::start() {
    if (Instance != this) return;
    isSplashShown = false;
    // The claim cooldown goes on from where the last run left it.
    LocalStorage::getInstance().inAppTimer = Prefs::getFloat(Constants::IN_APP_TIMER_KEY, 0.0f);
}

void AppController::onDestroy() {
    // A duplicate being destroyed must not clear the pointer to the surviving controller.
    if (Instance == this) Instance = nullptr;
}

void AppController::hooGyaaaa(const std::function<std::string(const std::string&)>& value) {
    if (!value) return;
    auto text = [&](const std::string& key, std::string& field) {
        std::string v = value(key);
        if (!v.empty()) field = v;
    };
    auto number = [&](const std::string& key, int& field) {
        std::string v = value(key);
        int n = 0;
        // Text that is no whole number leaves the current count in force.
        if (!v.empty() && wholeNumber(v, n)) field = n;
    };
    text(Constants::REMOTE_AD_s, ad_Start);
    text(Constants::REMOTE_AD_e, ad_End);
    text(Constants::REMOTE_AD_l, ad_Level);
    number(Constants::REMOTE_AD_cf, ad_Turns);
    number(Constants::REMOTE_AD_ocf, ad_Turns_Online);
}
