/*
 * Lets the player change two stored consent answers, each switch drawn as an "OFF" cover that is
 * active while its answer is not yes. A toggle stores the new answer, tells its callback only if
 * storing succeeded, then redraws from the preferences, so the switch shows what was really kept.
 */
#include "menus/profile/ConsentSettings.h"

#include "platform/Debug.h"
#include "platform/Preferences.h"
#include "progress/Constants.h"
#include "progress/LocalStorage.h"
#include "progress/PrefKeys.h"

using namespace engine;

namespace {
// Ads are never chosen for a player who said they were younger.
constexpr int kAdultAge = 16;

// An answer that was never given reads as no.
bool isOn(const std::string& key) { return Prefs::getString(key, Constants::FALSE_INT) == Constants::TRUE_INT; }
}  // namespace

void ConsentSettings::start() {
    Debug::require(analyticsOff && personalAdsOff && analyticsChanged && personalAdsChanged,
                   "the consent switches are wired");
    show();
}

void ConsentSettings::onEnable() {
    // The check lets the component be enabled before its covers are assigned; start() then demands
    // them and draws.
    if (analyticsOff && personalAdsOff) show();
}

void ConsentSettings::show() {
    analyticsOff->setActive(!isOn(PrefKeys::ANALYTICS_CONSENT));
    personalAdsOff->setActive(!isOn(PrefKeys::PERSONAL_ADS));
}

void ConsentSettings::toggleAnalytics() {
    const bool on = !isOn(PrefKeys::ANALYTICS_CONSENT);
    // The panel's mark goes with it: a player who chose here is never asked again.
    if (Prefs::setAll({{PrefKeys::ANALYTICS_CONSENT, PrefValue::ofString(on ? Constants::TRUE_INT : Constants::FALSE_INT)},
                       {Constants::GDPR_AGE_SHOWN_KEY, PrefValue::ofString(Constants::TRUE_INT)}}))
        analyticsChanged(on);
    show();
}

void ConsentSettings::togglePersonalAds() {
    const bool on = !isOn(PrefKeys::PERSONAL_ADS);
    // The age bars only switching on. At 15 a press on an off switch changes nothing, while a
    // press on one that is on still turns it off.
    if (on && LocalStorage::getInstance().getAge() < kAdultAge) return;
    if (Prefs::setAll({{PrefKeys::PERSONAL_ADS, PrefValue::ofString(on ? Constants::TRUE_INT : Constants::FALSE_INT)},
                       {Constants::GDPR_AGE_SHOWN_KEY, PrefValue::ofString(Constants::TRUE_INT)}}))
        personalAdsChanged(on);
    show();
}
