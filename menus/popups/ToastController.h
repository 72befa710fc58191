#pragma once
// The short coloured message in the middle of the game screen.
#include <string>

#include "menus/popups/MessageQueue.h"
#include "platform/Components.h"
#include "platform/Particles.h"
#include "platform/UI.h"

enum class TOAST_TYPE {
    AWESOME = 0,
    FOUL = 1,
    COMBO = 2,
    TURN_CHANGE = 3,
    QUEEN_POTTED = 4,
    QUEEN_COVERED = 5,
    GAME_WON = 6,
    GAME_LOST = 7,
};

class ToastController : public engine::Component {
public:
    engine::GameObject* bgImg = nullptr;
    engine::GameObject* glowImg = nullptr;
    engine::Text* textValue = nullptr;
    engine::Color color_yellow{1.0f, 0.85f, 0.2f, 1}, color_red{0.95f, 0.25f, 0.2f, 1}, color_blue{0.35f, 0.6f, 1.0f, 1},
        color_green{0.3f, 0.9f, 0.4f, 1}, color_white{1, 1, 1, 1};
    engine::GameObject* comboStreak = nullptr;
    engine::AudioSource* audioSource = nullptr;
    engine::ClipPtr gameWon, gameLost, queenPotted, queenCovered;
    engine::ParticleSystem* confettieSmall = nullptr;
    engine::ParticleSystem* confettiePlaced = nullptr;

    MessageQueue* queue = nullptr;  // the game screen's; a toast elsewhere replaces the one up

    void start() override;
    void showToastWithText(const std::string& text, TOAST_TYPE toast_type);
    void setToastForType(TOAST_TYPE toast_type);
    void dismissToast();

    static MessagePriority priorityOf(TOAST_TYPE t);

private:
    void put(const std::string& text, TOAST_TYPE toast_type);
    float textFontSize_ = 0;  // the size the toast was laid out with; long texts shrink from it
};
