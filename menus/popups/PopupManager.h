#pragma once
// Popups of the menus and the match: their animations, the loading cover, the message popup, and
// the rate-us and update popups. A popup's animated part is its child named "Bg".
#include <string>

#include "platform/Components.h"
#include "platform/UI.h"

class CoinsPopup;

class MessagePopup : public engine::Component {
public:
    engine::Text* title = nullptr;
    engine::Text* messageHeader = nullptr;
    engine::Text* messageFooter = nullptr;
    engine::Text* buttonText = nullptr;
};

class UpdateAvailable : public engine::Component {
public:
    engine::Text* title = nullptr;
    engine::Text* desc = nullptr;
    engine::Text* version = nullptr;
    std::string appUrl;
    bool autoShown = false;
    // "a|b" as "1. a\n2. b\n".
    static std::string numberedChanges(const std::string& changes);
};

class PopupManager : public engine::Component {
public:
    engine::AudioSource* audioSource = nullptr;
    engine::ClipPtr sfx_ShowPopup, sfx_HidePopup;
    engine::GameObject* rateUsPop = nullptr;
    engine::GameObject* loadingPop = nullptr;
    MessagePopup* messagePopup = nullptr;
    UpdateAvailable* updateAvailable = nullptr;
    CoinsPopup* coinsPopup = nullptr;  // a tap that cannot pay: coins missing, or no video ready

    void start() override;
    void animatePopupTowardsScreen(engine::GameObject* popup);
    void animatePopupAwayFromScreen(engine::GameObject* popup);
    void animateGameInfoTowardsScreen(engine::GameObject* popup);
    // Scale 0, then 1.3 over 0.1 s and back to 1 over 0.1 s.
    static void bounceAnimation(engine::GameObject* obj, int type);
    void bounceAnimation(engine::GameObject* obj, int type, float scale);
    void showRateUs();
    void hideRateUs();
    void showLoading();
    void hideLoading();
    void showMessagePopup(const std::string& title, const std::string& header, const std::string& footer,
                          const std::string& btnText);
    void hideMessagePopup();
    void showUpdateAvailableAuto();
    void showUpdateAvailable();
    void hideUpdateAvailable();
    void updateApplicationAction();
};
