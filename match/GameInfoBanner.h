#pragma once
// A one-line banner of the game screen. On its own, new texts are ignored while one is up; wired
// to the screen's message queue, a text waits for its turn there instead of being lost.
#include <string>

#include "menus/popups/MessageQueue.h"
#include "platform/Object.h"
#include "platform/UI.h"

class GameInfoBanner : public engine::Component {
public:
    static constexpr float DEFAULT_GAME_INFO_DURATION = 3.0f;
    engine::Text* msgText = nullptr;
    float durationTime = DEFAULT_GAME_INFO_DURATION;
    bool isBannerShown = false;
    MessageQueue* queue = nullptr;
    MessagePriority priority = MessagePriority::TURN;

    void showInfoBannerWithText(const std::string& text);
    void showInfoBannerWithText(const std::string& text, float duration);
    void hideInfoBanner();

private:
    void put(const std::string& text, float duration);
    void takeDown();
    float baseFontSize_ = 0;
};
