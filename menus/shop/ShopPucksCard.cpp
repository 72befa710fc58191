/*
 * Writes a puck card's header and shows or hides its cover, both from the card's current tier.
 */
#include "menus/shop/ShopPucksCard.h"

#include "menus/shop/ShopItemKind.h"

void ShopPucksCard::checkTierLocked() {
    if (tierHeader) tierHeader->text = ShopTierKind::PUCK.headerFor(tier);
    if (puckLockedButton) puckLockedButton->setActive(ShopTierKind::PUCK.isLocked(tier));
}
