/*
 * Gives ShopItem the striker's keys, index, price and price label through virtual getters; the
 * lock, purchase and in-use logic stays in the base.
 */
#pragma once
// A striker of the shop: its picture, name, tier caption, price and three quality bars.
#include "menus/shop/ShopItem.h"

class QualitySlots;

class StrikerItem : public ShopItem {
public:
    engine::Image* strikerImage = nullptr;
    engine::Text* txt_Striker = nullptr;
    engine::Text* txt_StrikerType = nullptr;
    engine::Text* txt_StrikerPrice = nullptr;
    QualitySlots* powerSlot = nullptr;
    QualitySlots* aimSlot = nullptr;
    QualitySlots* timeSlot = nullptr;
    int strikerIndex = 0;
    // Until ShopManager fills this in, the price is 0, which isLocked() takes as owned.
    int strikerPrice = 0;

    // Drops putInUse()'s result, so a caller does not learn of a failed save.
    void equipStriker() { putInUse(); }

    const ShopItemKind& kind() const override { return ShopItemKind::STRIKER; }
    int itemIndex() const override { return strikerIndex; }
    int itemPrice() const override { return strikerPrice; }

protected:
    engine::Text* priceText() const override { return txt_StrikerPrice; }
};
