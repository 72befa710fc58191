/*
 * Gives ShopItem what it asks of a board: its kind, index, price and the text that shows the
 * price. equipBoard simply forwards to putInUse.
 */
#pragma once
// A board of the shop: its picture, name and price.
#include "menus/shop/ShopItem.h"

class BoardItem : public ShopItem {
public:
    engine::Image* boardImage = nullptr;
    engine::Text* txt_Board = nullptr;
    engine::Text* txt_BoardPrice = nullptr;
    int boardIndex = 0;
    int boardPrice = 0;

    void equipBoard() { putInUse(); }

    const ShopItemKind& kind() const override { return ShopItemKind::BOARD; }
    int itemIndex() const override { return boardIndex; }
    int itemPrice() const override { return boardPrice; }

protected:
    engine::Text* priceText() const override { return txt_BoardPrice; }
};
