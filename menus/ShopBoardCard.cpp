/*
 * Writes the tier's header and shows the locked button while the tier is shut.
 */
#include "menus/ShopBoardCard.h"

#include "menus/ShopItemKind.h"

void ShopBoardCard::checkTierLocked() {
    if (tierHeader) tierHeader->text = ShopTierKind::BOARD.headerFor(tier);
    if (boardLockedButton) boardLockedButton->setActive(ShopTierKind::BOARD.isLocked(tier));
}
