#pragma once
// The popup of a tap that cannot pay: an item dearer than the balance (how many coins are
// missing, and the reward cards that earn them), or a reward card whose video has not loaded yet.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/Components.h"
#include "platform/UI.h"

class PopupManager;

class CoinsPopup : public engine::Component {
public:
    engine::Text* title = nullptr;
    engine::Text* message = nullptr;
    engine::GameObject* offerButton = nullptr;  // opens the reward cards
    engine::GameObject* closeButton = nullptr;  // below the offer; in its place when there is none
    PopupManager* popups = nullptr;
    std::function<void()> openRewards;

    static inline const std::string kShortTitle = "Not enough coins";
    static inline const std::string kNoVideoTitle = "No video";
    static inline const std::string kNoVideo = "No video ready, try again in a moment";
    // "You need 1,200 more coins"
    static std::string shortBy(std::int64_t missing);

    void showShortBy(std::int64_t missing);
    void showNoVideo();
    void offerAction();
    void hide();
    bool isShown() const { return gameObject()->activeInHierarchy(); }

private:
    void showWith(const std::string& heading, const std::string& text, bool offer);
    bool placed_ = false;
    engine::Vec2 closeAt_, offerAt_;
};
