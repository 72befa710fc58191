/*
 * Shows one toast at a time: its type picks colour, sound and particles, and the text is written
 * over the background image. With a message queue set, a toast is posted with callbacks that show
 * and hide it, so the queue decides when it appears. Without one it appears at once and a named
 * two-second timer takes it down.
 */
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

// The default covers the types not listed: AWESOME, COMBO and TURN_CHANGE all rank as TURN.
MessagePriority ToastController::priorityOf(TOAST_TYPE t) {
    switch (t) {
        case TOAST_TYPE::FOUL:
        case TOAST_TYPE::GAME_LOST: return MessagePriority::FOUL;
        case TOAST_TYPE::QUEEN_POTTED:
        case TOAST_TYPE::QUEEN_COVERED:
        case TOAST_TYPE::GAME_WON: return MessagePriority::NOTICE;
        default: return MessagePriority::TURN;
    }
}

void ToastController::showToastWithText(const std::string& text, TOAST_TYPE toast_type) {
    if (!queue) {
        // put() cancels the pending "dismissToast", so it must run before the new timer is set. A
        // second toast one second after the first therefore stays its full two seconds.
        put(text, toast_type);
        invoke("dismissToast", 2.0f, [this] { dismissToast(); });
        return;
    }
    QueuedMessage m;
    m.slot = MessageSlot::TOAST;
    m.priority = priorityOf(toast_type);
    m.duration = 2.0f;
    m.text = text;
    m.element = this;
    // Text and type are captured by value because the queue may call this after the caller's
    // string is gone.
    m.show = [this, text, toast_type] { put(text, toast_type); };
    // Hides the image only; dismissToast() would also withdraw the message from the queue.
    m.hide = [this] {
        if (bgImg) bgImg->setActive(false);
    };
    queue->post(std::move(m));
}

void ToastController::put(const std::string& text, TOAST_TYPE toast_type) {
    setToastForType(toast_type);
    if (bgImg) bgImg->setActive(true);
    if (textValue) {
        textValue->text = text;
        // The first toast stores the label's own size and later ones fit from that stored value,
        // so a long text that was shrunk does not make the next short one small.
        fitText(textValue, textFontSize_ > 0 ? textFontSize_ : (textFontSize_ = textValue->fontSize));
    }
    cancelInvoke("dismissToast");
}

// A type that sets no clip or particles leaves them empty, and the checks below skip them: FOUL
// only changes the colour.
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
    if (queue) queue->withdraw(this);
    if (bgImg) bgImg->setActive(false);
}
