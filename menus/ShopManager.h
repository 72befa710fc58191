#pragma once
// The shop view: three lists (strikers, puck sets, boards) behind three tabs, and their cards.
#include <functional>
#include <vector>

#include "platform/UI.h"

class ShopStrikerCard;
class ShopPucksCard;
class ShopBoardCard;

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

private:
    void showList(engine::GameObject* list, engine::Image* tab);
    bool built_ = false;
};
