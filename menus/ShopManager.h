#pragma once
// The shop view: three lists (strikers, puck sets, boards) behind three tabs, and their cards.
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

    void showStrikers();
    void showPucks();
    void showBoards();
    void setAllDeactive();

private:
    void showList(engine::GameObject* list, engine::Image* tab);
};
