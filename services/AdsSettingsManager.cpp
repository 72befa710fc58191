/*
 * Runs the age and consent panel. start() puts the default age on the slider and draws the
 * switches, the toggles flip the two choices in memory, and AcceptPlayAction() stores everything
 * in one commit, hides the panel and passes the result to `answered`. Nothing is stored before
 * that tap, so a panel left unanswered is wanted again.
 */
#include "services/AdsSettingsManager.h"

#include <cmath>

#include "platform/Debug.h"
#include "platform/OsServices.h"
#include "platform/Preferences.h"
#include "progress/Constants.h"
#include "progress/LocalStorage.h"
#include "progress/PrefKeys.h"

using namespace engine;

// Below this age ads are never chosen for the player, whatever the switch says.
constexpr int kAdultAge = 16;

bool AdsSettingsManager::needed() { return LocalStorage::getInstance().getGDPR_AgeShown() != Constants::TRUE_INT; }

void AdsSettingsManager::start() {
    Debug::require(sliderAge && txtAge && ageConsentView && analyticsOff && personalAdsOff,
                   "the consent panel's parts are wired");
    // The age is read back from the slider, so the field and the text follow whatever value it
    // really holds.
    sliderAge->setValue(float(ageValue));
    SliderValueChange(sliderAge->value());
    showChoices();
}

void AdsSettingsManager::SliderValueChange(float value) {
    // The fraction is dropped: 17.9 counts as 17. From 50 up only the text is capped; ageValue
    // keeps the number.
    ageValue = int(std::trunc(value));
    txtAge->text = ageValue >= 50 ? "50+" : std::to_string(ageValue);
}

void AdsSettingsManager::PrivacyPolicyAction() { OsServices::current().openUrl(Constants::PRIVACY_URL); }
void AdsSettingsManager::TermsOfUseAction() { OsServices::current().openUrl(Constants::PRIVACY_URL); }

void AdsSettingsManager::toggleAnalytics() {
    analyticsChosen = !analyticsChosen;
    showChoices();
}

void AdsSettingsManager::togglePersonalAds() {
    personalAdsChosen = !personalAdsChosen;
    showChoices();
}

void AdsSettingsManager::showChoices() {
    analyticsOff->setActive(!analyticsChosen);
    personalAdsOff->setActive(!personalAdsChosen);
}

void AdsSettingsManager::AcceptPlayAction() {
    // The age overrides the switch: at 15 with the switch on this is false, at 16 it is true. The
    // store and the callback both get this result, not the raw switch.
    const bool personal = personalAdsChosen && ageValue >= kAdultAge;
    const auto flag = [](bool on) { return PrefValue::ofString(on ? Constants::TRUE_INT : Constants::FALSE_INT); };
    // One commit: the age, the choices and the mark that the panel was answered.
    if (!Prefs::setAll({{Constants::USER_AGE_KEY, PrefValue::ofInt(ageValue)},
                        {PrefKeys::ANALYTICS_CONSENT, flag(analyticsChosen)},
                        {PrefKeys::PERSONAL_ADS, flag(personal)},
                        {Constants::GDPR_AGE_SHOWN_KEY, flag(true)}}))
        Debug::log("The consent answer could not be stored; it holds for this run");
    ageConsentView->setActive(false);
    if (answered) answered(analyticsChosen, personal);
}
