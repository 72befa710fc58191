/*
 * Picks pictures and colours for a match from the scene's lists and writes them into the renderers
 * and images that show them. colorManagerUpdate is the opening sequence: a drawn background
 * colour, the board, then the striker, the puck set, the tallies and the slider backing. Saved
 * choices come from Prefs as list indices and drawn ones from draw(); the pictures pass through
 * at() and show(), so an index without a picture or an unwired target leaves the scene as it was.
 * The board pieces and the panel tallies are set by separate steps that read the same saved index,
 * which keeps them alike.
 */
#include "match/ColorManager.h"

#include "match/CoinController.h"
#include "match/PocketController.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "progress/Constants.h"

using namespace engine;

namespace {

// An integer drawn from 0 to n - 1.
int draw(size_t n) { return Random::range(0, int(n)); }

// Null for a negative index or one past the end, so a saved index need not be checked by its
// reader. The pointer leads into the list itself and holds only while the list is unchanged.
template <class T> const T* at(const std::vector<T>& list, int i) {
    return i >= 0 && size_t(i) < list.size() ? &list[size_t(i)] : nullptr;
}

// A null picture, as at() gives for an index outside the list, keeps the one already shown.
void show(SpriteRenderer* r, const std::string* picture) {
    if (r && picture) r->picture = *picture;
}
void show(Image* img, const std::string* picture) {
    if (img && picture) img->sprite = *picture;
}

}  // namespace

void ColorManager::colorManagerUpdate() {
    dressed_ = true;
    setRandomBoardColor();
    // A board the player put in use is the one they play on, the free first board included; until
    // they choose one the draw is left to chance.
    if (Prefs::hasKey(Constants::ITEM_BOARD_EQUIPED_KEY) && at(boardImages, Prefs::getInt(Constants::ITEM_BOARD_EQUIPED_KEY, 0)))
        setSelectedBoard();
    else
        setRandomBoard();
    setSelectedStriker();
    setSelectedPuckSet();
    setSelectedUI();
    setSliderUI();
}

// Without the challenge bar only the board's background, the pocket stars and the slider glows
// take the colour.
void ColorManager::applyBackgroundColor(Color c, bool withChallengeBar) {
    if (bg)
        if (auto* r = bg->getComponent<SpriteRenderer>()) r->color = c;
    for (PocketController* p : {pocket1, pocket2, pocket3, pocket4})
        if (p && p->pStars) p->pStars->startColor = c;
    for (Image* glow : {sliderGlow1, sliderGlow2})
        if (glow) glow->color = c;
    if (!withChallengeBar) return;
    for (Graphic* g : {challengeTargetShadow, challengeLivesShadow, challengeBarShadow, challengeBarBaseShadow,
                       challengeTargetOutLine, challengeLivesOutLine, challengeBarOutLine})
        if (g) g->color = c;
}

void ColorManager::setRandomBoardColor() {
    // An empty list has to stop here: draw() would have no index to give and the subscript below
    // would run past the end.
    if (boardBgColors.empty()) return;
    applyBackgroundColor(boardBgColors[size_t(draw(boardBgColors.size()))], true);
}

void ColorManager::setRandomBoard() {
    if (boardImages.empty()) return;
    show(boardImg, at(boardImages, draw(boardImages.size())));
}

void ColorManager::setSelectedStriker() {
    const int i = Prefs::getInt(Constants::ITEM_STRIKER_EQUIPED_KEY, 0);
    show(striker1Img, at(strikerImages, i));
    // Both strikers look alike.
    show(striker2Img, at(strikerImages, i));
}

void ColorManager::setSelectedPuckSet() {
    const int i = Prefs::getInt(Constants::ITEM_PUCK_EQUIPED_KEY, 0);
    // One index serves blacks, whites and queen, so the three lists must keep the same order of
    // sets. Where a list is shorter, its pieces keep their picture.
    for (SpriteRenderer* r : blackCoinRefList) show(r, at(blackCoinImages, i));
    for (SpriteRenderer* r : whiteCoinRefList) show(r, at(whiteCoinImages, i));
    show(queenCoinRef, at(queenCoinImages, i));
}

void ColorManager::setSelectedUI() {
    const int i = Prefs::getInt(Constants::ITEM_PUCK_EQUIPED_KEY, 0);
    for (Image* img : {challengeTarget_Black, p1_Black, p2_Black}) show(img, at(blackCoinImages, i));
    for (Image* img : {challengeTarget_White, p1_White, p2_White}) show(img, at(whiteCoinImages, i));
    for (Image* img : {p1_Queen, p2_Queen}) show(img, at(queenCoinImages, i));
}

void ColorManager::setSliderUI() {
    if (sliderBgList.empty()) return;
    // Drawn once and used twice, so both sliders get the same backing.
    const int i = draw(sliderBgList.size());
    show(sliderBg1, at(sliderBgList, i));
    show(sliderBg2, at(sliderBgList, i));
}

void ColorManager::setSelectedBoard() {
    show(boardImg, at(boardImages, Prefs::getInt(Constants::ITEM_BOARD_EQUIPED_KEY, 0)));
}

void ColorManager::setSelectedBoardColor() {
    // The board's saved index picks the colour too, so boardBgColors has to follow the order of
    // boardImages.
    if (const Color* c = at(boardBgColors, Prefs::getInt(Constants::ITEM_BOARD_EQUIPED_KEY, 0)))
        applyBackgroundColor(*c, true);
}

bool ColorManager::parseHtmlColour(const std::string& text, Color& out) {
    if (text.size() != 7 || text[0] != '#') return false;
    int v[3];
    for (int k = 0; k < 3; ++k) {
        int byte = 0;
        for (int d = 0; d < 2; ++d) {
            // Skips the '#' and takes digit d of pair k: k = 1 and d = 0 give position 3, the
            // first digit of green.
            char ch = text[size_t(1 + 2 * k + d)];
            int n = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
            if (n < 0) return false;
            // The first digit moves up by sixteen before the second is added: "1A" gives 1, then 1
            // * 16 + 10 = 26.
            byte = byte * 16 + n;
        }
        v[k] = byte;
    }
    // Written only once all six digits have been read, so a refused text leaves the caller's
    // colour alone.
    out = Color::rgb8(v[0], v[1], v[2]);
    return true;
}

void ColorManager::changeBackgroundColor() {
    if (boardBgColor.empty()) return;
    const int i = draw(boardBgColor.size());
    if (i == lastBgColor) return;
    lastBgColor = currentBgColor;
    currentBgColor = i;
    Color c;
    // The list holds bare digits, while the parser insists on a leading '#'.
    if (!parseHtmlColour("#" + boardBgColor[size_t(i)], c)) return;
    applyBackgroundColor(c, false);
}

void ColorManager::setRandomThemeForChallenge() {
    setRandomBoardColor();
    setRandomCoinColor();
    setRandomStriker();
    setRandomBoard();
}

// Black, white and queen are drawn separately, so their pictures may come from different sets.
// Nothing is saved: the puck set in Prefs stays as it was.
void ColorManager::setRandomCoinColor() {
    setRandomBlack();
    setRandomWhite();
    setRandomQueen();
    for (GameObject* g : coinList) {
        CoinController* c = g ? g->getComponent<CoinController>() : nullptr;
        if (!c) continue;
        const char* child = c->coinType == CoinController::COIN_BLACK   ? "BlackCoinImg"
                            : c->coinType == CoinController::COIN_WHITE ? "WhiteCoinImg"
                                                                        : nullptr;
        // The queen and the obstacles have no child picture named here and keep their scale.
        if (!child) continue;
        if (Transform* t = g->transform()->find(child)) t->setLocalScale({0.45f, 0.45f, 0.45f});
    }
}

void ColorManager::setRandomBlack() {
    if (blackCoinImages.empty()) return;
    const std::string* pic = at(blackCoinImages, draw(blackCoinImages.size()));
    for (SpriteRenderer* r : blackCoinRefList) show(r, pic);
    for (Image* img : {challengeTarget_Black, p1_Black, p2_Black}) show(img, pic);
}

void ColorManager::setRandomWhite() {
    if (whiteCoinImages.empty()) return;
    const std::string* pic = at(whiteCoinImages, draw(whiteCoinImages.size()));
    for (SpriteRenderer* r : whiteCoinRefList) show(r, pic);
    for (Image* img : {challengeTarget_White, p1_White, p2_White}) show(img, pic);
}

void ColorManager::setRandomQueen() {
    if (queenCoinImages.empty()) return;
    const std::string* pic = at(queenCoinImages, draw(queenCoinImages.size()));
    show(queenCoinRef, pic);
    for (Image* img : {p1_Queen, p2_Queen}) show(img, pic);
}

void ColorManager::setRandomStriker() {
    if (strikerImages.empty()) return;
    const std::string* pic = at(strikerImages, draw(strikerImages.size()));
    show(striker1Img, pic);
    show(striker2Img, pic);
}
