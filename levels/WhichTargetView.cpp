/*
 * Fills the level preview from the stored layout of the selected level. setWhichTargetView counts
 * the men by colour, derives the lives from their number, and hands the layout to showBoard, which
 * places a fixed pool of images over the board picture. A level without a layout still gets its
 * title, with zero counts and an empty board.
 */
#include "levels/WhichTargetView.h"

#include <algorithm>

#include <string>

#include "levels/LevelSet.h"
#include "progress/LocalStorage.h"
#include "rules/BoardDimensions.h"
#include "rules/LevelRules.h"

namespace {
constexpr float kBoardPictureWorld = 2.0f * (board::kHalfSize + 0.6f);  // the surface and its frame
// The smallest width of a drawn man as a part of the picture: 0.045 of 7.2 world units is 0.324.
constexpr float kMinManPart = 0.045f;
}

int WhichTargetView::livesFor(LEVEL_FROM from, int level, int men) {
    return from == LEVEL_FROM::SKILL_SHOT ? LevelRules::skillShotLives(level, men) : LevelRules::challengeLives(level, men);
}

void WhichTargetView::setWhichTargetView(LEVEL_FROM levelIsFrom) {
    const int n = LocalStorage::getInstance().selectedLevelTemp;
    const LevelLayout* layout = LevelSet::get(levelIsFrom).level(n);
    const int black = layout ? layout->count(LevelLayout::COIN_BLACK) : 0;
    const int white = layout ? layout->count(LevelLayout::COIN_WHITE) : 0;
    if (title) title->text = "Challenge #" + std::to_string(n);
    if (targetBlack) targetBlack->setActive(black > 0);
    if (targetBlackText) targetBlackText->text = std::to_string(black);
    if (targetWhite) targetWhite->setActive(white > 0);
    if (targetWhiteText) targetWhiteText->text = std::to_string(white);
    // The men counted here are black and white alone; other pieces of the layout don't affect the
    // lives.
    const int l = livesFor(levelIsFrom, n, black + white);
    if (livesText) livesText->text = l > 0 ? std::to_string(l) : "-";
    showBoard(layout);
}

void WhichTargetView::showBoard(const LevelLayout* layout) {
    size_t used = 0;
    if (board && layout) {
        // Picture units per world unit: a board 360 wide gives 50.
        const float scale = board->sizeDelta.x / kBoardPictureWorld;
        for (const LevelPiece& p : layout->pieces) {
            // The pool sets the limit: pieces beyond its size are not drawn.
            if (used >= pieceImages.size()) break;
            engine::Image* img = pieceImages[used];
            if (!img) continue;
            ++used;
            float size = 2.0f * board::kManRadius;
            if (const board::ObstacleShape* o = board::obstacleShape(p.type)) size = 2.0f * o->size;
            // Men drawn to scale are specks on a card: never under this part of the board's width.
            else size = std::max(size, kMinManPart * kBoardPictureWorld);
            img->sprite = p.type >= 0 && size_t(p.type) < pieceSprites.size() ? pieceSprites[size_t(p.type)] : "";
            engine::RectTransform* r = img->gameObject()->rect();
            // The z axis is flipped for the picture: at 50 per unit, a piece at x 1, z 2 goes to
            // (50, -100).
            r->anchoredPosition = {p.x * scale, -p.z * scale};
            r->sizeDelta = {size * scale, size * scale};
            img->gameObject()->setActive(true);
        }
    }
    // Images left over from a fuller level would still show their old pieces; with no layout this
    // hides the whole pool.
    for (size_t i = used; i < pieceImages.size(); ++i)
        if (pieceImages[i]) pieceImages[i]->gameObject()->setActive(false);
}
