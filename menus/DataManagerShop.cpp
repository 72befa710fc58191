// The data hub's part in the shop: dressing every card and item from the store, the taps on the
// items, and the board composer's view.
#include "menus/BoardItem.h"
#include "menus/DataManager.h"
#include "menus/PuckItem.h"
#include "menus/PuckSlot.h"
#include "menus/QualitySlots.h"
#include "menus/ShopBoardCard.h"
#include "menus/ShopManager.h"
#include "menus/ShopPucksCard.h"
#include "menus/ShopStrikerCard.h"
#include "menus/StrikerItem.h"
#include "progress/Constants.h"

using namespace engine;

namespace {

// Card indexes 0 to 4 have a caption; any other gives null, and the caller then leaves the item's
// type text as it was. The table holds addresses, so the strings themselves stay in Constants.
const std::string* tierCaption(int cardIndex) {
    static const std::string* captions[] = {&Constants::TIER_1_STRIKER_TYPE, &Constants::TIER_2_STRIKER_TYPE,
                                            &Constants::TIER_3_STRIKER_TYPE, &Constants::TIER_4_STRIKER_TYPE,
                                            &Constants::TIER_5_STRIKER_TYPE};
    return cardIndex >= 0 && cardIndex < 5 ? captions[cardIndex] : nullptr;
}

const std::string& pictureAt(const std::vector<std::string>& list, int i) {
    // Static because the function returns a reference: an index outside the list yields this
    // lasting empty string, not a dead local.
    static const std::string none;
    return i >= 0 && size_t(i) < list.size() ? list[size_t(i)] : none;
}

// The item's own button loses every earlier tap handler and gets the one given.
void rewire(Component* item, std::function<void()> tap) {
    if (!item) return;
    Button* b = item->getComponent<Button>();
    if (!b) return;
    // setUpShop runs again after every item tap. Without the clear, handlers would pile up, and
    // after a second setup one tap would try to buy twice.
    b->onClick.clear();
    b->addListener(std::move(tap));
}

}  // namespace

// Can be run repeatedly: it numbers the items from zero again each time and dresses them anew.
// Each kind keeps its own running index across its cards.
void DataManager::setUpShop() {
    ShopManager* shop = shopManager;
    if (!shop) return;
    shop->ensureBuilt();

    int s = 0;
    for (size_t c = 0; c < shop->shopStrikerCards.size(); ++c) {
        ShopStrikerCard* card = shop->shopStrikerCards[c];
        if (!card) continue;
        // Tiers count from one, so card 0 is tier 1. A null card is skipped but still uses up its
        // tier number.
        card->tier = int(c) + 1;
        card->checkTierLocked();
        // A reference to the list's own pointer, so that clearing it below changes the card's list
        // and not a copy.
        for (StrikerItem*& item : card->strikerItemList) {
            if (!item) continue;
            if (size_t(s) < strikerSprites.size()) {
                updateStrikerCard(item, int(c), s);
                // Only an item that is present takes a striker number, so gaps in a card's list
                // leave no gap in the strikers.
                ++s;
            } else {
                // More items than strikers: the extra ones go for good.
                GameObject::destroy(item->gameObject());
                // Later setups skip the null entry instead of reaching for the destroyed item.
                item = nullptr;
            }
        }
    }

    int b = 0;
    for (size_t c = 0; c < shop->shopBoardCards.size(); ++c) {
        ShopBoardCard* card = shop->shopBoardCards[c];
        if (!card) continue;
        card->tier = int(c) + 1;
        card->checkTierLocked();
        BoardItem* items[] = {card->boardItem1, card->boardItem2, card->boardItem3,
                              card->boardItem4, card->boardItem5, card->boardItem6};
        // Items are numbered by place: the third item of the second card is board 6 + 2 = 8. An
        // empty place still uses its number, unlike with the strikers, but a null card uses none.
        for (int k = 0; k < 6; ++k) updateBoardCard(items[k], int(c), b + k);
        b += 6;
    }

    int p = 0;
    for (size_t c = 0; c < shop->shopPucksCards.size(); ++c) {
        ShopPucksCard* card = shop->shopPucksCards[c];
        if (!card) continue;
        card->tier = int(c) + 1;
        card->checkTierLocked();
        PuckItem* items[] = {card->puckItem1, card->puckItem2, card->puckItem3,
                             card->puckItem4, card->puckItem5, card->puckItem6};
        for (int k = 0; k < 6; ++k) updatePucksCard(items[k], int(c), p + k);
        p += 6;
    }
}

void DataManager::updateStrikerCard(StrikerItem* item, int cardIndex, int strikerIndex) {
    if (!item) return;
    // The handler holds the item's pointer, not its index, so the tap acts on whatever index and
    // price the item carries by then.
    rewire(item, [this, item] { strikerItemButtonAction(item); });
    item->strikerIndex = strikerIndex;
    item->strikerPrice = ShopItemKind::STRIKER.price(strikerIndex);
    if (item->strikerImage) item->strikerImage->sprite = pictureAt(strikerSprites, strikerIndex);
    // Shown numbers start at one: index 0 reads Striker1.
    if (item->txt_Striker) item->txt_Striker->text = "Striker" + std::to_string(strikerIndex + 1);
    if (const std::string* caption = tierCaption(cardIndex); caption && item->txt_StrikerType)
        item->txt_StrikerType->text = *caption;
    // All three bars show the card's tier and not the single striker: one slot on the first card,
    // five on the fifth.
    for (QualitySlots* bar : {item->powerSlot, item->aimSlot, item->timeSlot})
        if (bar) bar->setActiveSlots(cardIndex + 1);
    // Comes last, once the item's index and price are those of this setup.
    item->checkAndUnlock();
}

// The card index goes unnamed because nothing in a puck set's dressing depends on its tier.
void DataManager::updatePucksCard(PuckItem* item, int, int puckIndex) {
    if (!item) return;
    rewire(item, [this, item] { puckItemButtonAction(item); });
    item->puckIndex = puckIndex;
    item->puckPrice = ShopItemKind::PUCK.price(puckIndex);
    if (item->txt_Puck) item->txt_Puck->text = "Set " + std::to_string(puckIndex + 1);
    if (PuckSlot* slot = item->puckSlot) {
        slot->setQueen(pictureAt(pucksQueenSprites, puckIndex));
        slot->setBlacks(pictureAt(pucksBlackSprites, puckIndex));
        slot->setWhites(pictureAt(pucksWhiteSprites, puckIndex));
    }
    item->checkAndUnlock();
}

void DataManager::updateBoardCard(BoardItem* item, int, int boardIndex) {
    if (!item) return;
    rewire(item, [this, item] { boardItemButtonAction(item); });
    item->boardIndex = boardIndex;
    item->boardPrice = ShopItemKind::BOARD.price(boardIndex);
    if (item->boardImage) item->boardImage->sprite = pictureAt(boardSprites, boardIndex);
    item->checkAndUnlock();
}

void DataManager::strikerItemButtonAction(StrikerItem* item) {
    playOneShotAudio(buttonClickClip, 1.0f);
    if (item) item->buyLockedItem();
    // The whole shop is dressed again, not just the tapped item, since putting one item in use can
    // change how the others must look. It runs after buyLockedItem so that the cards show the
    // outcome.
    setUpShop();
}

void DataManager::puckItemButtonAction(PuckItem* item) {
    playOneShotAudio(buttonClickClip, 1.0f);
    if (item) item->buyLockedItem();
    setUpShop();
}

void DataManager::boardItemButtonAction(BoardItem* item) {
    playOneShotAudio(buttonClickClip, 1.0f);
    if (item) item->buyLockedItem();
    setUpShop();
}

void DataManager::showBoardsManager() {
    playOneShotAudio(buttonClickClip, 1.0f);
    if (boardsManagerView) boardsManagerView->setActive(true);
}

// Closing makes no click sound, unlike opening.
void DataManager::hideBoardManager() {
    if (boardsManagerView) boardsManagerView->setActive(false);
}
