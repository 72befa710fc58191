#include "match/GameInfoBanner.h"

#include <algorithm>

#include "menus/widgets/TextFit.h"

void GameInfoBanner::showInfoBannerWithText(const std::string& text) { showInfoBannerWithText(text, DEFAULT_GAME_INFO_DURATION); }

void GameInfoBanner::showInfoBannerWithText(const std::string& text, float duration) {
    if (isBannerShown) return;
    if (msgText) {
        if (baseFontSize_ <= 0) baseFontSize_ = msgText->fontSize;
        msgText->text = text;
        fitText(msgText, baseFontSize_);  // a long name must not run off the banner
    }
    durationTime = std::max(duration, DEFAULT_GAME_INFO_DURATION);
    isBannerShown = true;
    gameObject()->setActive(true);
    invoke("hideInfoBanner", durationTime - 1.0f, [this] { hideInfoBanner(); });
}

void GameInfoBanner::hideInfoBanner() {
    isBannerShown = false;
    gameObject()->setActive(false);
}
