#pragma once
// The music, sound-effect, vibration and aim-guide switches, stored as string flags. The same
// component runs the switches of the match's pause panel.
#include <functional>

#include "platform/Object.h"

class SettingsManager : public engine::Component {
public:
    engine::GameObject* musicOff = nullptr;
    engine::GameObject* sfxOff = nullptr;
    engine::GameObject* vibrateOff = nullptr;
    engine::GameObject* aimGuideOff = nullptr;
    // Whatever plays music where the switches show follows the music switch (the scene says what).
    std::function<void()> musicChanged;

    void start() override;
    void onEnable() override;
    void updateUI();
    void toggleMusic();
    void toggleSfx();
    void toggleVibrate();
    // The aim guide of practice and computer matches; read when a pull begins.
    void toggleAimGuide();

    // "1" becomes "0"; anything else becomes "1".
    static void flipFlag(const std::string& key);
};
