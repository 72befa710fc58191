#pragma once
// The board composer: every combination of base, design and mandala, shown a page of boards at a
// time. Picking one dresses its layered board; nothing is stored.
#include <string>
#include <vector>

#include "menus/shop/BoardIndexer.h"
#include "platform/UI.h"

class BoardMaker;
class BoardRender;

class BoardsManager : public engine::Component {
public:
    std::vector<std::string> boardBase;
    std::vector<std::string> designs;
    std::vector<std::string> mandelas;
    std::vector<std::string> holes;
    std::vector<BoardMaker*> boardsMakerList;
    std::vector<BoardIndexer> boardIndexList;
    BoardRender* render = nullptr;  // the layered board a pick dresses
    int startIndex = 0;
    int pageIndex = 0;
    // Shown by the scene when present: "2 / 6", and the two paging buttons.
    engine::Text* pageText = nullptr;
    engine::Button* prevButton = nullptr;
    engine::Button* nextButton = nullptr;

    void start() override;
    // "Next" stops at the last full page: a page past it would show boards that do not exist.
    void nextAction();
    void prevIndex();
    void boardSelectionAction(int boardAction);
    void createBoardIndexList();
    void createSetForPageIndex(int page);
    int lastPage() const;
};
