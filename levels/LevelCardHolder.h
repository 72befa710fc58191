#pragma once
// The twelve cards of one page of a level list.
#include <vector>

#include "platform/Object.h"
#include "rules/GameTypes.h"

class LevelCardBtn;

class LevelCardHolder : public engine::Component {
public:
    int levelOn_Global = 0;    // levels cleared: the card of this index is the next level
    int setNumber = 0;         // the page
    int levelsStartIndex = 0;  // index of the first card (its number is one more)
    int totalLevelsToDraw = 12;
    int totalLevel = 0;        // levels the list offers
    std::vector<LevelCardBtn*> levelCardsList;

    // Fills the first totalLevelsToDraw cards from levelsStartIndex and the stored stars; the rest
    // stay hidden.
    void setLevelsUI(LEVEL_FROM levelFrom);
    void hideLevelBtns();
};
