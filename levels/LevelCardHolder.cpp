/*
 * Fills one page of cards from the index of its first level and the count of cleared levels.
 * setLevelsUI only turns cards on, so hideLevelBtns has to run first when cards of an earlier page
 * may still show.
 */
#include "levels/LevelCardHolder.h"

#include <string>

#include "levels/LevelCardBtn.h"
#include "levels/LevelProgress.h"

void LevelCardHolder::hideLevelBtns() {
    for (LevelCardBtn* c : levelCardsList)
        if (c) c->gameObject()->setActive(false);
}

void LevelCardHolder::setLevelsUI(LEVEL_FROM levelFrom) {
    for (int i = 0; i < totalLevelsToDraw && i < int(levelCardsList.size()); ++i) {
        LevelCardBtn* card = levelCardsList[size_t(i)];
        if (!card) continue;
        const int k = levelsStartIndex + i;
        if (card->levelNumber) card->levelNumber->text = std::to_string(k + 1);
        card->gameObject()->setActive(true);
        if (card->specialBg) card->specialBg->setActive(false);
        if (card->specialImg) card->specialImg->setActive(false);
        // With 14 levels cleared and a page from index 12, cards 13 and 14 are cleared, 15 is next
        // and 16 is locked.
        if (k > levelOn_Global)
            card->setLocked();
        else if (k == levelOn_Global)
            card->setNext();
        else
            card->setCleared(LevelProgress::stars(levelFrom, k));
    }
}
