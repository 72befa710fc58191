#pragma once
// A puck tier card: its header, six puck sets and the cover shown while the tier is shut.
#include "platform/UI.h"

class PuckItem;

class ShopPucksCard : public engine::Component {
public:
    int tier = 1;
    engine::GameObject* puckLockedButton = nullptr;
    PuckItem* puckItem1 = nullptr;
    PuckItem* puckItem2 = nullptr;
    PuckItem* puckItem3 = nullptr;
    PuckItem* puckItem4 = nullptr;
    PuckItem* puckItem5 = nullptr;
    PuckItem* puckItem6 = nullptr;
    engine::Text* tierHeader = nullptr;

    void start() override { checkTierLocked(); }
    void checkTierLocked();
};
