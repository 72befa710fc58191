/*
 * Shows a text on the banner and takes it down again, by its own timer or through the message
 * queue. Both ways use put and takeDown, which keep isBannerShown in step with the object's active
 * state.
 */
#include "match/GameInfoBanner.h"

#include <algorithm>

#include "menus/widgets/TextFit.h"

void GameInfoBanner::showInfoBannerWithText(const std::string& text) { showInfoBannerWithText(text, DEFAULT_GAME_INFO_DURATION); }

void GameInfoBanner::showInfoBannerWithText(const std::string& text, float duration) {
    // Three seconds is the least and one comes off: asking for 1 gives 2, asking for 5 gives 4.
    const float shown = std::max(duration, DEFAULT_GAME_INFO_DURATION) - 1.0f;
    if (!queue) {
        if (isBannerShown) return;
        put(text, duration);
        invoke("hideInfoBanner", shown, [this] { hideInfoBanner(); });
        return;
    }
    QueuedMessage m;
    m.slot = MessageSlot::BANNER;
    m.priority = priority;
    m.duration = shown;
    m.text = text;
    m.element = this;
    m.show = [this, text, duration] { put(text, duration); };
    m.hide = [this] { takeDown(); };
    queue->post(std::move(m));
}

void GameInfoBanner::put(const std::string& text, float duration) {
    if (msgText) {
        // Remembered once, so each fit starts from the scene's size and not from an already
        // shrunken one.
        if (baseFontSize_ <= 0) baseFontSize_ = msgText->fontSize;
        msgText->text = text;
        fitText(msgText, baseFontSize_);  // a long name must not run off the banner
    }
    durationTime = std::max(duration, DEFAULT_GAME_INFO_DURATION);
    isBannerShown = true;
    gameObject()->setActive(true);
}

void GameInfoBanner::takeDown() {
    isBannerShown = false;
    gameObject()->setActive(false);
}

void GameInfoBanner::hideInfoBanner() {
    if (queue) queue->withdraw(this);
    takeDown();
}
