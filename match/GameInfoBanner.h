#pragma once
// A one-line banner of the game screen; while one is up, new texts are ignored.
#include <string>

#include "platform/Object.h"
#include "platform/UI.h"

class GameInfoBanner : public engine::Component {
public:
    static constexpr float DEFAULT_GAME_INFO_DURATION = 3.0f;
    engine::Text* msgText = nullptr;
    float durationTime = DEFAULT_GAME_INFO_DURATION;
    bool isBannerShown = false;

    void showInfoBannerWithText(const std::string& text);
    void showInfoBannerWithText(const std::string& text, float duration);
    void hideInfoBanner();

private:
    float baseFontSize_ = 0;
};
