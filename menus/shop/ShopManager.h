#pragma once
// The shop view: three lists (strikers, puck sets, boards) behind three tabs, and their cards.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/UI.h"

class BoardItem;
class PuckItem;
class ShopItem;
class ShopBoardCard;
class ShopPucksCard;
class ShopStrikerCard;
class StrikerItem;

class ShopManager : public engine::Component {
public:
    engine::GameObject* strikerScroll = nullptr;
    engine::GameObject* pucksScroll = nullptr;
    engine::GameObject* boardsScroll = nullptr;
    engine::Image* strikerBtn = nullptr;
    engine::Image* pucksBtn = nullptr;
    engine::Image* boardsBtn = nullptr;
    engine::Color buttonActiveColor{1, 1, 1, 1};
    engine::Color buttonDeactiveColor{0.5f, 0.5f, 0.5f, 1};
    std::vector<ShopStrikerCard*> shopStrikerCards;
    std::vector<ShopPucksCard*> shopPucksCards;
    std::vector<ShopBoardCard*> shopBoardCards;

    // The scene's maker of the cards, run when the shop is set up, and its remover, run when the
    // shop closes: the long-lived menu carries no cards while nobody shops.
    std::function<void(ShopManager&)> buildCards;
    std::function<void(ShopManager&)> clearCards;
    void ensureBuilt();
    void releaseCards();
    bool isBuilt() const { return built_; }
    void onDisable() override { releaseCards(); }

    void showStrikers();
    void showPucks();
    void showBoards();
    void setAllDeactive();

    // Pictures of the shop's items by index; the striker list decides how many strikers exist.
    std::vector<std::string> strikerSprites;
    std::vector<std::string> pucksQueenSprites, pucksBlackSprites, pucksWhiteSprites;
    std::vector<std::string> boardSprites;
    // The names shown under the items, by index; an item beyond a list is called by its kind and
    // number.
    std::vector<std::string> strikerNames, puckNames, boardNames;
    engine::GameObject* boardsManagerView = nullptr;
    std::function<void()> clickSound;
    // A tap the balance cannot pay: the coins missing, and the way to earn them.
    std::function<void(std::int64_t missing)> shortOfCoins;
    // A tap the disk refused: what the player is told.
    std::function<void(const std::string&)> notSaved;

    void start() override;

    // Builds every card and item afresh from the store, each item's tap wired once.
    void setUpShop();
    void updateStrikerCard(StrikerItem* strikerItem, int cardIndex, int strikerIndex);
    void updatePucksCard(PuckItem* puckItem, int cardIndex, int puckIndex);
    void updateBoardCard(BoardItem* boardItem, int cardIndex, int boardIndex);
    // An item's tap: buy or put in use, then every item shows what it now is.
    void strikerItemButtonAction(StrikerItem* item);
    void puckItemButtonAction(PuckItem* item);
    void boardItemButtonAction(BoardItem* item);
    void showBoardsManager();
    void hideBoardManager();

private:
    void showList(engine::GameObject* list, engine::Image* tab);
    void refreshItems();
    void tapped(ShopItem* item);
    bool built_ = false;
};
