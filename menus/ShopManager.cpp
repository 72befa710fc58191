/*
 * Builds the shop's cards on demand, drops them on closing, and shows one list at a time by
 * switching all off before the chosen one on.
 */
#include "menus/ShopManager.h"

using namespace engine;

void ShopManager::ensureBuilt() {
    if (built_) return;
    // Set before the callback, so a nested call returns at once.
    built_ = true;
    if (buildCards) buildCards(*this);
}

void ShopManager::releaseCards() {
    if (!built_) return;
    built_ = false;
    // The remover runs while the vectors still list the cards.
    if (clearCards) clearCards(*this);
    shopStrikerCards.clear();
    shopPucksCards.clear();
    shopBoardCards.clear();
}

void ShopManager::setAllDeactive() {
    for (GameObject* list : {strikerScroll, pucksScroll, boardsScroll})
        if (list) list->setActive(false);
    for (Image* tab : {strikerBtn, pucksBtn, boardsBtn})
        if (tab) tab->color = buttonDeactiveColor;
}

void ShopManager::showList(GameObject* list, Image* tab) {
    setAllDeactive();
    if (list) list->setActive(true);
    if (tab) tab->color = buttonActiveColor;
}

void ShopManager::showStrikers() { showList(strikerScroll, strikerBtn); }
void ShopManager::showPucks() { showList(pucksScroll, pucksBtn); }
void ShopManager::showBoards() { showList(boardsScroll, boardsBtn); }
