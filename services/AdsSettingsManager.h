#pragma once
// The age and consent panel: the player's age on a slider, whether the game may keep an analytics
// log of this device's use, and whether ads may be chosen for the player. The answer is one commit
// of the store, so a crash right after the tap keeps all of it or none.
#include <functional>

#include "platform/Object.h"
#include "platform/UI.h"

class AdsSettingsManager : public engine::Component {
public:
    engine::GameObject* ageConsentView = nullptr;
    engine::Text* txtAge = nullptr;
    engine::Slider* sliderAge = nullptr;
    engine::GameObject* btnPolicy = nullptr;
    engine::GameObject* btnTerm = nullptr;
    engine::GameObject* btnAcceptPlay = nullptr;
    // Ours: the two choices, each a switch whose "off" cover shows while refused.
    engine::GameObject* analyticsOff = nullptr;
    engine::GameObject* personalAdsOff = nullptr;
    int ageValue = 20;
    bool analyticsChosen = false;    // off until the player turns it on
    bool personalAdsChosen = false;

    // Told of the answer (analytics allowed, personalised ads allowed) once it is stored.
    std::function<void(bool analytics, bool personalAds)> answered;

    // The panel is wanted: no answer has been stored yet.
    static bool needed();

    void start() override;
    void SliderValueChange(float value);
    void PrivacyPolicyAction();
    void TermsOfUseAction();
    void AcceptPlayAction();
    void toggleAnalytics();
    void togglePersonalAds();

private:
    void showChoices();
};
