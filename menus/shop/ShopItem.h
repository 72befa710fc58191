#pragma once
// What the three kinds of shop item share: the lock, the price tag and buy button, the in-use mark
// and the tap that buys a locked item or puts an owned one in use. Ownership and use live only in
// the preference store; an item holds nothing between openings of the shop.
#include "menus/shop/ShopItemKind.h"
#include "platform/UI.h"

class ShopItem : public engine::Component {
public:
    engine::GameObject* equipped = nullptr;  // the in-use mark
    engine::GameObject* buy = nullptr;       // the buy button
    engine::GameObject* price = nullptr;     // the price tag

    void start() override;
    // Price tag and buy button while locked, the in-use mark, the price text.
    void checkAndUnlock();
    void updateEquipStatus();
    bool isLocked() const;
    // The tap: buys a locked item the player can afford (one committed change of the record:
    // the price paid and the item unlocked together), or puts an owned item in use.
    void buyLockedItem();

    virtual const ShopItemKind& kind() const = 0;
    virtual int itemIndex() const = 0;
    virtual int itemPrice() const = 0;

protected:
    virtual engine::Text* priceText() const = 0;
    // Puts the item in use when it is owned; shows the price when it is not.
    void putInUse();
};
