#pragma once
// What the three kinds of shop item share: the lock, the price tag and buy button, the in-use mark
// and the tap that buys a locked item or puts an owned one in use. Ownership and use live only in
// the preference store; an item holds nothing between openings of the shop.
#include <cstdint>
#include <string>

#include "menus/shop/ShopItemKind.h"
#include "platform/UI.h"

// What a tap on an item came to, for the shop to tell the player.
struct ShopTap {
    enum class Outcome { PUT_IN_USE, BOUGHT, SHORT_OF_COINS, NOT_SAVED, REFUSED };
    Outcome outcome = Outcome::PUT_IN_USE;
    std::int64_t missing = 0;  // coins short of the price
};

class ShopItem : public engine::Component {
public:
    engine::GameObject* equipped = nullptr;  // the in-use mark ("IN USE")
    engine::GameObject* buy = nullptr;       // the buy button
    engine::GameObject* price = nullptr;     // the price tag
    engine::GameObject* tapToUse = nullptr;  // "Tap to use", on an owned item not in use

    // How a price the balance cannot pay looks.
    static constexpr float kDimmed = 0.45f;

    void start() override;
    // Price tag and buy button on a locked item not in use (dimmed when the balance is short),
    // "IN USE" on the item in use, "Tap to use" on the other owned ones; the price text.
    void checkAndUnlock();
    void updateEquipStatus();
    bool isLocked() const;
    bool isInUse() const;
    // The tap: buys a locked item the player can afford (one committed change of the record:
    // the price paid and the item unlocked together), or puts an owned item in use.
    ShopTap buyLockedItem();
    // Writes the item's name into its label, in the largest font up to the label's own that fits.
    void showName(engine::Text* label, const std::string& name);

    virtual const ShopItemKind& kind() const = 0;
    virtual int itemIndex() const = 0;
    virtual int itemPrice() const = 0;

protected:
    virtual engine::Text* priceText() const = 0;
    // Puts the item in use when it is owned; shows the price when it is not. False when the
    // disk refused it.
    bool putInUse();

private:
    float nameSize_ = 0, priceSize_ = 0;  // the labels' sizes as built, the largest they take
};
