/*
 * Sets or reads a layer's picture; reading prefers the sprite and gives an empty string without
 * either target.
 */
#include "menus/shop/BoardRender.h"

void BoardRender::Layer::show(const std::string& picture) {
    if (sprite) sprite->picture = picture;
    if (image) image->sprite = picture;
}

std::string BoardRender::Layer::picture() const {
    if (sprite) return sprite->picture;
    if (image) return image->sprite;
    return "";
}
