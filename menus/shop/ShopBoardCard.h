#pragma once
// A board tier card: its header, six boards and the cover shown while the tier is shut.
#include "platform/UI.h"

class BoardItem;

class ShopBoardCard : public engine::Component {
public:
    int tier = 1;
    engine::GameObject* boardLockedButton = nullptr;
    BoardItem* boardItem1 = nullptr;
    BoardItem* boardItem2 = nullptr;
    BoardItem* boardItem3 = nullptr;
    BoardItem* boardItem4 = nullptr;
    BoardItem* boardItem5 = nullptr;
    BoardItem* boardItem6 = nullptr;
    engine::Text* tierHeader = nullptr;

    void start() override { checkTierLocked(); }
    void checkTierLocked();
};
