/*
 * Shows four settings as "off" covers and flips their stored flags. The preferences are the only
 * state: each toggle writes its flag and then updateUI() redraws every cover from storage, so two
 * panels with these switches agree once they are shown again.
 */
#include "menus/profile/SettingsManager.h"

#include "platform/Preferences.h"
#include "progress/Constants.h"

using namespace engine;

namespace {
// A setting that was never stored counts as on, so the first press turns it off.
bool isOn(const std::string& key) { return Prefs::getString(key, Constants::TRUE_INT) == Constants::TRUE_INT; }
}  // namespace

void SettingsManager::start() { updateUI(); }

// The pause panel and the settings view share the flags, so each showing reads them afresh.
void SettingsManager::onEnable() { updateUI(); }

void SettingsManager::updateUI() {
    // All covers go up first and those of the settings that are on come down after. A panel may
    // lack some switches, hence the null checks.
    for (GameObject* g : {musicOff, sfxOff, vibrateOff, aimGuideOff})
        if (g) g->setActive(true);
    if (musicOff && isOn(Constants::SETTING_MUSIC)) musicOff->setActive(false);
    if (sfxOff && isOn(Constants::SETTING_SFX)) sfxOff->setActive(false);
    if (vibrateOff && isOn(Constants::SETTING_VIBRATE)) vibrateOff->setActive(false);
    if (aimGuideOff && isOn(Constants::SETTING_AIM_GUIDE)) aimGuideOff->setActive(false);
}

void SettingsManager::flipFlag(const std::string& key) {
    Prefs::setString(key, isOn(key) ? Constants::FALSE_INT : Constants::TRUE_INT);
}

void SettingsManager::toggleMusic() {
    flipFlag(Constants::SETTING_MUSIC);
    updateUI();
    // Called after the flag is stored, so a listener that reads it finds the new value. The other
    // switches tell nobody.
    if (musicChanged) musicChanged();
}

void SettingsManager::toggleSfx() {
    flipFlag(Constants::SETTING_SFX);
    updateUI();
}

void SettingsManager::toggleVibrate() {
    flipFlag(Constants::SETTING_VIBRATE);
    updateUI();
}

void SettingsManager::toggleAimGuide() {
    flipFlag(Constants::SETTING_AIM_GUIDE);
    updateUI();
}
