#pragma once
// The switches every sound and every music track checks before it plays.
#include "platform/Preferences.h"
#include "progress/Constants.h"

struct SoundSettings {
    static bool sfxOn() { return engine::Prefs::getString(Constants::SETTING_SFX, "1") == Constants::TRUE_INT; }
    static bool musicOn() { return engine::Prefs::getString(Constants::SETTING_MUSIC, "1") == Constants::TRUE_INT; }
};
