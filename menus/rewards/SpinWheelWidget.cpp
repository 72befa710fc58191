#include "menus/rewards/SpinWheelWidget.h"

void SpinWheelWidget::SetInfo(const SpinWheelItem& item) {
    if (amountText) amountText->text = std::to_string(item.amount);
    if (itemImage && !itemSprites.empty()) itemImage->sprite = itemSprites.front();
}
