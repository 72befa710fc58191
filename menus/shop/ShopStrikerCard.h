#pragma once
// A striker tier card: its header, its row of strikers and the cover shown while the tier is shut.
#include <vector>

#include "platform/UI.h"

class StrikerItem;

class ShopStrikerCard : public engine::Component {
public:
    int tier = 1;
    engine::GameObject* strikerLockedButton = nullptr;
    std::vector<StrikerItem*> strikerItemList;
    engine::Text* tierHeader = nullptr;

    void start() override { checkTierLocked(); }
    void checkTierLocked();
};
