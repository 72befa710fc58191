#include "match/GameInfoBanner.h"

#include <algorithm>

void GameInfoBanner::showInfoBannerWithText(const std::string& text) { showInfoBannerWithText(text, DEFAULT_GAME_INFO_DURATION); }

void GameInfoBanner::showInfoBannerWithText(const std::string& text, float duration) {
    if (isBannerShown) return;
    if (msgText) msgText->text = text;
    durationTime = std::max(duration, DEFAULT_GAME_INFO_DURATION);
    isBannerShown = true;
    gameObject()->setActive(true);
    invoke("hideInfoBanner", durationTime - 1.0f, [this] { hideInfoBanner(); });
}

void GameInfoBanner::hideInfoBanner() {
    isBannerShown = false;
    gameObject()->setActive(false);
}
