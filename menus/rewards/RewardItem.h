#pragma once
// One reward card of the rewards view: its number, its amount, the coin picture the coins fly from,
// the take button and the taken mark with its countdown text.
#include "platform/UI.h"

struct RewardItem {
    engine::Text* txtNumber = nullptr;
    engine::Text* txtCoinValue = nullptr;
    engine::Image* imgCoins = nullptr;
    engine::Button* collectBtn = nullptr;
    engine::GameObject* collectedBtn = nullptr;
    engine::Text* txtCollected = nullptr;
};
