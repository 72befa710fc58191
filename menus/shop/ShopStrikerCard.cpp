/*
 * Writes a striker card's header and shows or hides its cover, both from the card's current tier.
 */
#include "menus/shop/ShopStrikerCard.h"

#include "menus/shop/ShopItemKind.h"

void ShopStrikerCard::checkTierLocked() {
    if (tierHeader) tierHeader->text = ShopTierKind::STRIKER.headerFor(tier);
    if (strikerLockedButton) strikerLockedButton->setActive(ShopTierKind::STRIKER.isLocked(tier));
}
