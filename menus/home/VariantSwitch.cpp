#include "menus/home/VariantSwitch.h"

#include "progress/LocalStorage.h"

void VariantSwitch::update() {
    const bool free = LocalStorage::getInstance().isFreeStyle;
    if (freeStyleBg) freeStyleBg->color = free ? selectedColor : idleColor;
    if (blackWhiteBg) blackWhiteBg->color = free ? idleColor : selectedColor;
    if (freeStyleText) freeStyleText->color = free ? selectedTextColor : idleTextColor;
    if (blackWhiteText) blackWhiteText->color = free ? idleTextColor : selectedTextColor;
}
