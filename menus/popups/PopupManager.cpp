/*
 * Opens and closes popups by scaling their card, the child named Bg, while the popup object is
 * switched on before the opening and off after the closing. Tweens are tied to the card, so a new
 * animation first ends the one in progress. The rate-us, message and update popups share these two
 * animations, the latter two with their texts filled in first. The loading cover is switched
 * directly, without a tween.
 */
#include "menus/popups/PopupManager.h"

#include "platform/Engine.h"
#include "platform/OsServices.h"
#include "platform/Resources.h"
#include "platform/Tween.h"
#include "progress/Constants.h"
#include "progress/LocalStorage.h"
#include "progress/SoundSettings.h"

using namespace engine;

namespace {
// Null for a null popup as well as for one without the child, so callers need one check for both.
GameObject* bgOf(GameObject* popup) {
    Transform* t = popup ? popup->transform()->find("Bg") : nullptr;
    return t ? t->gameObject() : nullptr;
}
}  // namespace

void PopupManager::start() {
    Resources& r = Resources::instance();
    sfx_ShowPopup = r.loadClip("Sounds/sfx_cardplace");
    sfx_HidePopup = r.loadClip("Sounds/sfx_striker_shoot_1");
    audioSource = gameObject()->addComponent<AudioSource>();
}

static void playIfOn(AudioSource* src, const ClipPtr& clip) {
    if (src && clip && SoundSettings::sfxOn()) src->playOneShot(clip, 1.0f);
}

void PopupManager::animatePopupTowardsScreen(GameObject* popup) {
    if (!popup) return;
    popup->setActive(true);
    GameObject* bg = bgOf(popup);
    if (!bg) return;
    // A closing sequence still running would otherwise reach its last step and switch off the
    // popup just opened.
    Tweens::kill(bg);
    bg->transform()->setLocalScale({0, 0, 0});
    Tweens::scale(bg->transform(), {1, 1, 1}, 0.3f)->setEase(Ease::InOutBack);
    playIfOn(audioSource, sfx_ShowPopup);
}

void PopupManager::animatePopupAwayFromScreen(GameObject* popup) {
    GameObject* bg = bgOf(popup);
    if (!bg) {
        // A popup without a card to animate just goes.
        if (popup) popup->setActive(false);
        return;
    }
    playIfOn(audioSource, sfx_HidePopup);
    Tweens::kill(bg);
    auto seq = Tweens::sequence();
    // A sequence has no object of its own; this target is what lets Tweens::kill(bg) find it when
    // the popup is reopened.
    seq->setTarget(bg->id());
    seq->append(Tweens::scale(bg->transform(), {1.1f, 1.1f, 1.1f}, 0.1f));
    seq->append(Tweens::scale(bg->transform(), {0, 0, 0}, 0.2f));
    // Runs after 0.1 + 0.2 = 0.3 seconds. Until then the popup is still active, so its active
    // state alone does not tell that it is closing.
    seq->appendCallback([popup] { popup->setActive(false); });
}

// Opens like the other popups but holds the card at zero size for 0.5 seconds, then takes the
// loading cover away and grows the card for another 0.5, so it is at full size after one second.
void PopupManager::animateGameInfoTowardsScreen(GameObject* popup) {
    if (!popup) return;
    popup->setActive(true);
    GameObject* bg = bgOf(popup);
    playIfOn(audioSource, sfx_ShowPopup);
    if (!bg) return;
    Tweens::kill(bg);
    bg->transform()->setLocalScale({0, 0, 0});
    auto seq = Tweens::sequence();
    seq->setTarget(bg->id());
    seq->appendInterval(0.5f);
    seq->appendCallback([this] { hideLoading(); });
    auto grow = Tweens::scale(bg->transform(), {1, 1, 1}, 0.5f);
    grow->setEase(Ease::InOutBack);
    seq->append(grow);
}

// Pops the object in from nothing: up to 1.3 in 0.1 seconds, then back to 1 in another 0.1. The
// number is ignored in this overload.
void PopupManager::bounceAnimation(GameObject* obj, int) {
    if (!obj) return;
    Transform* t = obj->transform();
    Tweens::kill(obj);
    t->setLocalScale({0, 0, 0});
    auto seq = Tweens::sequence();
    seq->setTarget(obj->id());
    seq->append(Tweens::scale(t, {1.3f, 1.3f, 1.3f}, 0.1f));
    seq->append(Tweens::scale(t, {1, 1, 1}, 0.1f));
}

// BOUNCE_PROFILE bounces from the current scale, so an object already on screen does not vanish
// first; other types go to the overload that starts from zero. The float serves only to pick this
// overload.
void PopupManager::bounceAnimation(GameObject* obj, int type, float) {
    if (!obj) return;
    if (type != Constants::BOUNCE_PROFILE) {
        bounceAnimation(obj, type);
        return;
    }
    Transform* t = obj->transform();
    Tweens::kill(obj);
    auto seq = Tweens::sequence();
    seq->setTarget(obj->id());
    seq->append(Tweens::scale(t, {1.3f, 1.3f, 1.3f}, 0.1f));
    seq->append(Tweens::scale(t, {1, 1, 1}, 0.1f));
}

void PopupManager::showRateUs() { animatePopupTowardsScreen(rateUsPop); }
void PopupManager::hideRateUs() { animatePopupAwayFromScreen(rateUsPop); }
void PopupManager::showLoading() {
    if (loadingPop) loadingPop->setActive(true);
}
void PopupManager::hideLoading() {
    if (loadingPop) loadingPop->setActive(false);
    // The cover may be the menu's (shown on the way into a scene) or the one the new scene
    // brings; once the scene is ready neither may stay.
    for (GameObject* g : Engine::current().allObjects())
        if (auto* other = g->getComponent<PopupManager>(); other && other != this && other->loadingPop)
            other->loadingPop->setActive(false);
}

void PopupManager::showMessagePopup(const std::string& title, const std::string& header, const std::string& footer,
                                    const std::string& btnText) {
    if (!messagePopup) return;
    if (messagePopup->title) messagePopup->title->text = title;
    if (messagePopup->messageHeader) messagePopup->messageHeader->text = header;
    if (messagePopup->messageFooter) messagePopup->messageFooter->text = footer;
    if (messagePopup->buttonText) messagePopup->buttonText->text = btnText;
    animatePopupTowardsScreen(messagePopup->gameObject());
}

void PopupManager::hideMessagePopup() {
    if (messagePopup) animatePopupAwayFromScreen(messagePopup->gameObject());
}

void PopupManager::showUpdateAvailableAuto() {
    // By itself once a run; the top bar's button opens it again whenever the player likes.
    if (!updateAvailable || updateAvailable->autoShown) return;
    // Marked before showing, so later automatic calls return early; showUpdateAvailable() itself
    // does not look at the flag.
    updateAvailable->autoShown = true;
    showUpdateAvailable();
}

void PopupManager::showUpdateAvailable() {
    if (!updateAvailable) return;
    LocalStorage& ls = LocalStorage::getInstance();
    if (updateAvailable->desc) updateAvailable->desc->text = UpdateAvailable::numberedChanges(ls.versionDesc);
    if (updateAvailable->version) updateAvailable->version->text = ls.versionAvailable;
    animatePopupTowardsScreen(updateAvailable->gameObject());
}

void PopupManager::hideUpdateAvailable() {
    if (updateAvailable) animatePopupAwayFromScreen(updateAvailable->gameObject());
}

void PopupManager::updateApplicationAction() {
    if (updateAvailable) engine::OsServices::current().openUrl(updateAvailable->appUrl);
    hideUpdateAvailable();
}

// Splits the text at each bar and numbers the parts from 1: "New board|Faster start" becomes "1.
// New board" and "2. Faster start", each ended by a newline. Text without a bar gives a single
// entry, and a bar at the end gives a last number with nothing after it.
std::string UpdateAvailable::numberedChanges(const std::string& changes) {
    std::string out;
    int n = 0;
    std::size_t from = 0;
    for (;;) {
        const std::size_t bar = changes.find('|', from);
        // With no bar left, npos is passed as the length and substr takes the rest of the text.
        out += std::to_string(++n) + ". " + changes.substr(from, bar == std::string::npos ? bar : bar - from) + "\n";
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    return out;
}
