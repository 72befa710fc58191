/*
 * Swaps the pictures of a puck set by name, queen, black men and white men separately, skipping
 * images that are not set.
 */
#include "menus/shop/PuckSlot.h"

void PuckSlot::setQueen(const std::string& picture) {
    if (queenImage) queenImage->sprite = picture;
}

void PuckSlot::setBlacks(const std::string& picture) {
    for (engine::Image* img : blackImageList)
        if (img) img->sprite = picture;
}

void PuckSlot::setWhites(const std::string& picture) {
    for (engine::Image* img : whiteImageList)
        if (img) img->sprite = picture;
}
