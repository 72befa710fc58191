/*
 * Writes a board card's header and shows or hides its cover, both from the card's current tier.
 */
#include "menus/shop/ShopBoardCard.h"

#include "menus/shop/ShopItemKind.h"

void ShopBoardCard::checkTierLocked() {
    if (tierHeader) tierHeader->text = ShopTierKind::BOARD.headerFor(tier);
    if (boardLockedButton) boardLockedButton->setActive(ShopTierKind::BOARD.isLocked(tier));
}
