/*
 * Shows a prize's amount as coin text and the first sprite as its picture.
 */
#include "menus/rewards/SpinWheelWidget.h"

#include "menus/widgets/TextFit.h"

void SpinWheelWidget::SetInfo(const SpinWheelItem& item) {
    if (amountText) amountText->text = coinText(item.amount);
    if (itemImage && !itemSprites.empty()) itemImage->sprite = itemSprites.front();
}
