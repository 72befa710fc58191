/*
 * Lists every combination of base, design and mandala and shows them a page at a time on the
 * makers. start builds the list and draws the first page; the next and previous actions keep
 * pageIndex within its limits and redraw. Choosing a maker copies its pictures to render. Paging
 * reuses the list, so a change to the picture lists needs createBoardIndexList again.
 */
#include "menus/shop/BoardsManager.h"

#include <algorithm>

#include "menus/shop/BoardMaker.h"
#include "menus/shop/BoardRender.h"

using namespace engine;

namespace {
void setPicture(Image* img, const std::vector<std::string>& list, int i) {
    if (img && i >= 0 && size_t(i) < list.size()) img->sprite = list[size_t(i)];
}
}  // namespace

void BoardsManager::start() {
    createBoardIndexList();
    pageIndex = 0;
    createSetForPageIndex(0);
}

void BoardsManager::createBoardIndexList() {
    boardIndexList.clear();
    // The mandala changes fastest: with 2 bases, 3 designs and 4 mandalas there are 24 entries,
    // and {1, 2, 3} is at 1 x 12 + 2 x 4 + 3 = 23.
    for (int i = 0; i < int(boardBase.size()); ++i)
        for (int j = 0; j < int(designs.size()); ++j)
            for (int k = 0; k < int(mandelas.size()); ++k) boardIndexList.push_back({i, j, k});
}

int BoardsManager::lastPage() const {
    // At least 1, so that having no makers does not divide by zero.
    const int perPage = std::max(1, int(boardsMakerList.size()));
    return std::max(0, int(boardIndexList.size()) / perPage - 1);
}

void BoardsManager::createSetForPageIndex(int page) {
    const int perPage = int(boardsMakerList.size());
    startIndex = page * perPage;
    for (int m = 0; m < perPage; ++m) {
        BoardMaker* maker = boardsMakerList[size_t(m)];
        if (!maker) continue;
        const int at = startIndex + m;
        const bool exists = at < int(boardIndexList.size());
        // Makers beyond the end of the list are hidden, and shown again when a later page fills
        // them.
        maker->gameObject()->setActive(exists);
        if (!exists) continue;
        const BoardIndexer& b = boardIndexList[size_t(at)];
        setPicture(maker->boardBase, boardBase, b.baseIndex);
        setPicture(maker->boardDesign, designs, b.designIndex);
        setPicture(maker->boardMandela, mandelas, b.mandelaIndex);
    }
    if (pageText) pageText->text = std::to_string(page + 1) + " / " + std::to_string(lastPage() + 1);
    if (prevButton) prevButton->interactable = page > 0;
    if (nextButton) nextButton->interactable = page < lastPage();
}

void BoardsManager::nextAction() {
    if (pageIndex >= lastPage()) return;
    ++pageIndex;
    createSetForPageIndex(pageIndex);
}

void BoardsManager::prevIndex() {
    if (pageIndex <= 0) return;
    --pageIndex;
    createSetForPageIndex(pageIndex);
}

void BoardsManager::boardSelectionAction(int boardAction) {
    // boardAction is the maker's place on the current page, not an index into boardIndexList.
    if (boardAction < 0 || size_t(boardAction) >= boardsMakerList.size() || !boardsMakerList[size_t(boardAction)]) return;
    if (!render) return;
    const BoardMaker& m = *boardsMakerList[size_t(boardAction)];
    auto pic = [](Image* img) { return img ? img->sprite : std::string(); };
    render->boardBase.show(pic(m.boardBase));
    render->boardDesign.show(pic(m.boardDesign));
    // The hole picture is not part of a BoardIndexer, so it is taken from the maker as it stands.
    render->boardHoles.show(pic(m.boardHole));
    render->boardMandela.show(pic(m.boardMandela));
}
