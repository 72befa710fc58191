/*
 * Recolours the three variant buttons on every update from the flags in LocalStorage, so a changed
 * choice shows without a call here.
 */
#include "menus/home/VariantSwitch.h"

#include "progress/LocalStorage.h"

void VariantSwitch::update() {
    const LocalStorage& ls = LocalStorage::getInstance();
    // Freestyle wins when both flags are set; black-and-white is what remains when neither is.
    const bool free = ls.isFreeStyle, international = !free && ls.isInternational, blackWhite = !free && !international;
    auto light = [&](engine::Image* bg, engine::Text* text, bool on) {
        if (bg) bg->color = on ? selectedColor : idleColor;
        if (text) text->color = on ? selectedTextColor : idleTextColor;
    };
    light(freeStyleBg, freeStyleText, free);
    light(blackWhiteBg, blackWhiteText, blackWhite);
    light(internationalBg, internationalText, international);
}
