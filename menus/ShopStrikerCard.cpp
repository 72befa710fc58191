/*
 * Asks the striker tier kind for the header text and whether the cover shows.
 */
#include "menus/ShopStrikerCard.h"

#include "menus/ShopItemKind.h"

void ShopStrikerCard::checkTierLocked() {
    if (tierHeader) tierHeader->text = ShopTierKind::STRIKER.headerFor(tier);
    if (strikerLockedButton) strikerLockedButton->setActive(ShopTierKind::STRIKER.isLocked(tier));
}
