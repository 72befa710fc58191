#pragma once
// A puck set of the shop: its picture (the queen among black and white men), name and price.
#include "menus/shop/ShopItem.h"

class PuckSlot;

class PuckItem : public ShopItem {
public:
    PuckSlot* puckSlot = nullptr;
    engine::Text* txt_Puck = nullptr;
    engine::Text* txt_PuckPrice = nullptr;
    int puckIndex = 0;
    int puckPrice = 0;

    void equipStriker() { putInUse(); }

    const ShopItemKind& kind() const override { return ShopItemKind::PUCK; }
    int itemIndex() const override { return puckIndex; }
    int itemPrice() const override { return puckPrice; }

protected:
    engine::Text* priceText() const override { return txt_PuckPrice; }
};
