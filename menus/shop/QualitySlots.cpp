/*
 * Fills a quality bar: a count of 2 gives slots 0 and 1 addedColor and the rest notAddedColor.
 */
#include "menus/shop/QualitySlots.h"

void QualitySlots::setActiveSlots(int count) {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i]) slots[i]->color = int(i) < count ? addedColor : notAddedColor;
}
