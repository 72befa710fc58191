/*
 * Runs the shop view: builds its cards on demand, numbers and prices their items, switches between
 * the three lists and answers taps. setUpShop() makes sure the cards exist, then gives items
 * consecutive indices across the cards of a kind; the index selects picture, name, price and store
 * keys. A tap goes through tapped() to ShopItem::buyLockedItem(), after which the items are
 * refreshed and a failure is reported through a callback. Disabling the view releases the cards,
 * so the next setUpShop() builds them again.
 */
#include "menus/shop/ShopManager.h"

#include "menus/shop/BoardItem.h"
#include "menus/shop/PuckItem.h"
#include "menus/shop/PuckSlot.h"
#include "menus/shop/QualitySlots.h"
#include "menus/shop/ShopBoardCard.h"
#include "menus/shop/ShopPucksCard.h"
#include "menus/shop/ShopStrikerCard.h"
#include "menus/shop/StrikerItem.h"
#include "platform/Debug.h"
#include "progress/Constants.h"
#include "progress/ProgressService.h"

using namespace engine;

void ShopManager::start() {
    // tapped() calls these two without a check, and calling an empty std::function throws.
    Debug::require(bool(shortOfCoins) && bool(notSaved), "the shop without its coins popup and notice");
}

void ShopManager::ensureBuilt() {
    if (built_) return;
    // Set before the callback runs, so a builder that calls back into ensureBuilt() does not build
    // twice.
    built_ = true;
    if (buildCards) buildCards(*this);
}

void ShopManager::releaseCards() {
    if (!built_) return;
    built_ = false;
    // The remover runs while the lists are still filled, so it can walk them to find the cards;
    // afterwards they are emptied to leave no stale pointers.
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
    // Everything is switched off first, so at most one list and one tab are left active.
    setAllDeactive();
    if (list) list->setActive(true);
    if (tab) tab->color = buttonActiveColor;
}

void ShopManager::showStrikers() { showList(strikerScroll, strikerBtn); }
void ShopManager::showPucks() { showList(pucksScroll, pucksBtn); }
void ShopManager::showBoards() { showList(boardsScroll, boardsBtn); }

// ---- dressing the cards and items from the store ----

namespace {

const std::string* tierCaption(int cardIndex) {
    static const std::string* captions[] = {&Constants::TIER_1_STRIKER_TYPE, &Constants::TIER_2_STRIKER_TYPE,
                                            &Constants::TIER_3_STRIKER_TYPE, &Constants::TIER_4_STRIKER_TYPE,
                                            &Constants::TIER_5_STRIKER_TYPE};
    // Captions exist for five cards; a sixth gets null, and its items keep the caption text they
    // have.
    return cardIndex >= 0 && cardIndex < 5 ? captions[cardIndex] : nullptr;
}

const std::string& pictureAt(const std::vector<std::string>& list, int i) {
    // Static, because the function returns a reference that has to outlive the call.
    static const std::string none;
    return i >= 0 && size_t(i) < list.size() ? list[size_t(i)] : none;
}

std::string nameAt(const std::vector<std::string>& list, int i, const char* kind) {
    if (i >= 0 && size_t(i) < list.size()) return list[size_t(i)];
    // Names count from 1: puck index 6 with no name in the list becomes "Set 7".
    return std::string(kind) + " " + std::to_string(i + 1);
}

// The item's own button loses every earlier tap handler and gets the one given.
void rewire(Component* item, std::function<void()> tap) {
    if (!item) return;
    Button* b = item->getComponent<Button>();
    if (!b) return;
    // setUpShop() may run again on cards that are still built; without this, handlers would pile
    // up and one tap would act several times.
    b->onClick.clear();
    b->addListener(std::move(tap));
}

}  // namespace

void ShopManager::setUpShop() {
    // The loops below walk the card lists, so the builder has to run first.
    ensureBuilt();

    // Runs on across the cards and counts placed strikers, not slots: an empty slot takes no
    // index. If the first card holds four items, the second starts at striker 4.
    int s = 0;
    for (size_t c = 0; c < shopStrikerCards.size(); ++c) {
        ShopStrikerCard* card = shopStrikerCards[c];
        if (!card) continue;
        card->tier = int(c) + 1;
        card->checkTierLocked();
        for (StrikerItem*& item : card->strikerItemList) {
            if (!item) continue;
            if (size_t(s) < strikerSprites.size()) {
                updateStrikerCard(item, int(c), s);
                ++s;
            } else {
                // More items than strikers: the extra ones go for good.
                GameObject::destroy(item->gameObject());
                // The list entry is cleared as well, because refreshItems() later walks the same
                // list and skips nulls.
                item = nullptr;
            }
        }
    }

    int b = 0;
    for (size_t c = 0; c < shopBoardCards.size(); ++c) {
        ShopBoardCard* card = shopBoardCards[c];
        if (!card) continue;
        card->tier = int(c) + 1;
        card->checkTierLocked();
        BoardItem* items[] = {card->boardItem1, card->boardItem2, card->boardItem3,
                              card->boardItem4, card->boardItem5, card->boardItem6};
        for (int k = 0; k < 6; ++k) updateBoardCard(items[k], int(c), b + k);
        // Advances by six even when some slots are null, so a board's index depends on its place.
        // The second card holds boards 6 to 11, priced from 18000 to 33000 coins.
        b += 6;
    }

    int p = 0;
    for (size_t c = 0; c < shopPucksCards.size(); ++c) {
        ShopPucksCard* card = shopPucksCards[c];
        if (!card) continue;
        card->tier = int(c) + 1;
        card->checkTierLocked();
        PuckItem* items[] = {card->puckItem1, card->puckItem2, card->puckItem3,
                             card->puckItem4, card->puckItem5, card->puckItem6};
        // Numbered like the boards: the first set on the second card is index 6 and costs 9000
        // coins.
        for (int k = 0; k < 6; ++k) updatePucksCard(items[k], int(c), p + k);
        p += 6;
    }
}

void ShopManager::updateStrikerCard(StrikerItem* item, int cardIndex, int strikerIndex) {
    if (!item) return;
    rewire(item, [this, item] { strikerItemButtonAction(item); });
    // Index and price go in before checkAndUnlock() at the end, which reads them through
    // itemIndex() and itemPrice(); the other way round it would show the state of the previous
    // index.
    item->strikerIndex = strikerIndex;
    item->strikerPrice = ShopItemKind::STRIKER.price(strikerIndex);
    if (item->strikerImage) item->strikerImage->sprite = pictureAt(strikerSprites, strikerIndex);
    item->showName(item->txt_Striker, nameAt(strikerNames, strikerIndex, "Striker"));
    if (const std::string* caption = tierCaption(cardIndex); caption && item->txt_StrikerType)
        item->txt_StrikerType->text = *caption;
    // Quality follows the card, not the single striker: on the third card, index 2, all three bars
    // fill three slots.
    for (QualitySlots* bar : {item->powerSlot, item->aimSlot, item->timeSlot})
        if (bar) bar->setActiveSlots(cardIndex + 1);
    item->checkAndUnlock();
}

void ShopManager::updatePucksCard(PuckItem* item, int, int puckIndex) {
    if (!item) return;
    // The handler keeps the raw item pointer, so it must not be called once the item is destroyed.
    rewire(item, [this, item] { puckItemButtonAction(item); });
    item->puckIndex = puckIndex;
    item->puckPrice = ShopItemKind::PUCK.price(puckIndex);
    item->showName(item->txt_Puck, nameAt(puckNames, puckIndex, "Set"));
    if (PuckSlot* slot = item->puckSlot) {
        // The three picture lists are read separately; one that is too short gives an empty name
        // for its part alone.
        slot->setQueen(pictureAt(pucksQueenSprites, puckIndex));
        slot->setBlacks(pictureAt(pucksBlackSprites, puckIndex));
        slot->setWhites(pictureAt(pucksWhiteSprites, puckIndex));
    }
    item->checkAndUnlock();
}

void ShopManager::updateBoardCard(BoardItem* item, int, int boardIndex) {
    if (!item) return;
    rewire(item, [this, item] { boardItemButtonAction(item); });
    item->boardIndex = boardIndex;
    item->boardPrice = ShopItemKind::BOARD.price(boardIndex);
    if (item->boardImage) item->boardImage->sprite = pictureAt(boardSprites, boardIndex);
    item->showName(item->txt_Board, nameAt(boardNames, boardIndex, "Board"));
    item->checkAndUnlock();
}

void ShopManager::strikerItemButtonAction(StrikerItem* item) { tapped(item); }
void ShopManager::puckItemButtonAction(PuckItem* item) { tapped(item); }
void ShopManager::boardItemButtonAction(BoardItem* item) { tapped(item); }

void ShopManager::tapped(ShopItem* item) {
    if (clickSound) clickSound();
    if (!item) return;
    const ShopTap t = item->buyLockedItem();
    // Refreshed before any message opens, so the items behind it already show the new state. The
    // whole shop is redone because equipping one item takes the mark off another, and a purchase
    // may leave other prices out of reach.
    refreshItems();
    switch (t.outcome) {
        // Passes on the shortfall worked out from the balance at the tap, for example 180 for a
        // price of 300 with 120 coins.
        case ShopTap::Outcome::SHORT_OF_COINS: shortOfCoins(t.missing); break;
        // Nothing was bought or put in use: the player hears why.
        case ShopTap::Outcome::NOT_SAVED: notSaved(ProgressService::instance().notSavedText()); break;
        // A purchase or a change of use needs no message here: the refreshed items show it.
        default: break;
    }
}

void ShopManager::showBoardsManager() {
    if (clickSound) clickSound();
    if (boardsManagerView) boardsManagerView->setActive(true);
}

void ShopManager::hideBoardManager() {
    if (boardsManagerView) boardsManagerView->setActive(false);
}

// A tap changes what is owned and what is in use: every item shows it again.
void ShopManager::refreshItems() {
    // Walks all three kinds, since they share one coin balance and a striker bought can dim the
    // price of a board.
    for (ShopStrikerCard* card : shopStrikerCards)
        if (card)
            for (StrikerItem* item : card->strikerItemList)
                if (item) item->checkAndUnlock();
    for (ShopPucksCard* card : shopPucksCards)
        if (card)
            for (PuckItem* item : {card->puckItem1, card->puckItem2, card->puckItem3, card->puckItem4, card->puckItem5, card->puckItem6})
                if (item) item->checkAndUnlock();
    for (ShopBoardCard* card : shopBoardCards)
        if (card)
            for (BoardItem* item : {card->boardItem1, card->boardItem2, card->boardItem3, card->boardItem4, card->boardItem5, card->boardItem6})
                if (item) item->checkAndUnlock();
}
