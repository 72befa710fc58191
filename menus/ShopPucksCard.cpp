/*
 * Sets header and cover from `tier`; a later change of tier needs another call.
 */
#include "menus/ShopPucksCard.h"

#include "menus/ShopItemKind.h"

void ShopPucksCard::checkTierLocked() {
    if (tierHeader) tierHeader->text = ShopTierKind::PUCK.headerFor(tier);
    if (puckLockedButton) puckLockedButton->setActive(ShopTierKind::PUCK.isLocked(tier));
}
