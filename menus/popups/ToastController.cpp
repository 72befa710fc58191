#include "menus/popups/ToastController.h"

#include "menus/widgets/TextFit.h"
#include "platform/Resources.h"
#include "progress/SoundSettings.h"

using namespace engine;

void ToastController::start() {
    audioSource = gameObject()->addComponent<AudioSource>();
    Resources& r = Resources::instance();
    gameWon = r.loadClip("Sounds/sfx2_won");
    gameLost = r.loadClip("Sounds/sfx2_levelfail");
    queenPotted = r.loadClip("Sounds/sfx2_queenpotted");
    queenCovered = r.loadClip("Sounds/sfx2_queencovered");
}

void ToastController::showToastWithText(const std::string& text, TOAST_TYPE toast_type) {
    setToastForType(toast_type);
    if (bgImg) bgImg->setActive(true);
    if (textValue) {
        textValue->text = text;
        fitText(textValue, textFontSize_ > 0 ? textFontSize_ : (textFontSize_ = textValue->fontSize));
    }
    cancelInvoke("dismissToast");
    invoke("dismissToast", 2.0f, [this] { dismissToast(); });
}

void ToastController::setToastForType(TOAST_TYPE t) {
    Color c = color_white;
    ClipPtr clip;
    ParticleSystem* fx = nullptr;
    switch (t) {
        case TOAST_TYPE::AWESOME: c = color_yellow; fx = confettieSmall; break;
        case TOAST_TYPE::FOUL: c = color_red; break;
        case TOAST_TYPE::COMBO: c = color_blue; fx = confettieSmall; break;
        case TOAST_TYPE::TURN_CHANGE: c = color_white; fx = confettiePlaced; break;
        case TOAST_TYPE::QUEEN_POTTED: c = color_white; clip = queenPotted; fx = confettiePlaced; break;
        case TOAST_TYPE::QUEEN_COVERED: c = color_yellow; clip = queenCovered; fx = confettieSmall; break;
        case TOAST_TYPE::GAME_WON: c = color_green; clip = gameWon; fx = confettieSmall; break;
        case TOAST_TYPE::GAME_LOST: c = color_red; clip = gameLost; break;
    }
    if (textValue) textValue->color = c;
    if (clip && audioSource && SoundSettings::sfxOn()) audioSource->playOneShot(clip, 1.0f);
    if (fx) fx->play();
}

void ToastController::dismissToast() {
    if (bgImg) bgImg->setActive(false);
}
