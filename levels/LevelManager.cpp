/*
 * Shows one level family as pages of cards, previews the card picked and starts its match. Opening
 * the list schedules a redraw, and page turns slide the card holder around one; both end in
 * setLevelsUICall, which draws the page from stored progress. A picked number waits in
 * LocalStorage's selectedLevelTemp until the ready or close action consumes it. Instance methods
 * ask levelFrom() for the family, so a subclass can run the same screen on another one, while the
 * static progress calls stay on ORIGINAL.
 */
#include "levels/LevelManager.h"

#include <algorithm>

#include "levels/LevelCardBtn.h"
#include "levels/LevelCardHolder.h"
#include "levels/LevelProgress.h"
#include "levels/LevelSet.h"
#include "levels/WhichTargetView.h"
#include "menus/popups/PopupManager.h"
#include "menus/home/UI_Manager.h"
#include "platform/Debug.h"
#include "progress/LocalStorage.h"

using namespace engine;

namespace {
// Page numbers below 10 carry a leading zero.
std::string twoDigits(int n) {
    std::string s = std::to_string(n);
    if (n >= 0 && n <= 9) s.insert(s.begin(), '0');
    return s;
}
}  // namespace

void LevelManager::start() {
    Debug::require(popups && clickSound && leaveMenus && levelStarts, "a level list without its menu");
    // LevelSet loads a family on first use, so this call makes sure its layouts have been read.
    LevelSet::get(levelFrom());
}

void LevelManager::onEnable() { showCurrentLevelUIDelay(); }

void LevelManager::onDisable() {
    cancelInvoke("showCurrentLevelUI");
    if (pageTurn_) pageTurn_->kill(true);
    pageTurn_.reset();
    if (GameObject* p = previewPopup(); p && p->activeSelf()) p->setActive(false);
}

// ---- pages ----

int LevelManager::levelCount() const { return LevelSet::get(levelFrom()).levelCount(); }

// The count becomes a 0-based index before dividing, so a full page does not open an empty one: 12
// levels give 11 / 12 = 0, 13 give page 1. No levels also gives page 0.
int LevelManager::lastPage() const { return std::max(0, levelCount() - 1) / CARDS_PER_PAGE; }

// levelOn is the 0-based index of the next level: with 12 cleared, 12 / 12 + 1 gives "Last Page:
// 02".
std::string LevelManager::lastPageText(int levelOn) { return "Last Page: " + twoDigits(std::max(0, levelOn) / CARDS_PER_PAGE + 1); }

std::string LevelManager::currentPageText(int page) { return "Current Page: " + twoDigits(page + 1); }

void LevelManager::showCurrentLevelUIDelay() {
    // Dropping a pending call first leaves one redraw, 0.2 seconds after the latest request.
    cancelInvoke("showCurrentLevelUI");
    invoke("showCurrentLevelUI", 0.2f, [this] { showCurrentLevelUI(); });
}

void LevelManager::showCurrentLevelUI() {
    // Progress beyond the levels this build has (a restored record) opens the last page.
    currentSetSelected = std::clamp(LevelProgress::levelOn(levelFrom()) / CARDS_PER_PAGE, 0, lastPage());
    setLevelsUICall();
}

// The page number changes before the slide starts, because turnPage and its redraw read
// currentSetSelected. The check is needed here too, as the arrows are only updated by the redraw.
void LevelManager::previousLevelAction() {
    if (currentSetSelected <= 0) return;
    --currentSetSelected;
    hidePrevLevelHolder();
}

void LevelManager::nextLevelAction() {
    if (currentSetSelected >= lastPage()) return;
    ++currentSetSelected;
    hideNextLevelHolder();
}

void LevelManager::drawPage() {
    if (!levelCardHolder) return;
    // With 30 levels, page 2 starts at index 24 and draws 30 - 24 = 6 cards.
    const int start = currentSetSelected * CARDS_PER_PAGE;
    levelCardHolder->levelOn_Global = LevelProgress::levelOn(levelFrom());
    levelCardHolder->setNumber = currentSetSelected;
    levelCardHolder->levelsStartIndex = start;
    levelCardHolder->totalLevel = levelCount();
    // Only cards that have a layout: the last page may be short.
    levelCardHolder->totalLevelsToDraw = std::clamp(levelCount() - start, 0, CARDS_PER_PAGE);
    levelCardHolder->hideLevelBtns();
    levelCardHolder->setLevelsUI(levelFrom());
}

void LevelManager::setLevelsUICall() {
    if (pageTurn_) pageTurn_->kill(true);
    pageTurn_.reset();
    drawPage();
    const int levelOn = LevelProgress::levelOn(levelFrom());
    if (currentSetOnTxt) currentSetOnTxt->text = lastPageText(levelOn);
    if (currentSetSelectedTxt) currentSetSelectedTxt->text = currentPageText(currentSetSelected);
    if (prevBtn) prevBtn->setActive(currentSetSelected > 0);
    if (nextBtn) nextBtn->setActive(currentSetSelected < lastPage());
}

// The holder slides off one side, the new page is drawn, and it slides back in from the other.
void LevelManager::turnPage(float outX, float inX) {
    if (pageTurn_) pageTurn_->kill(true);
    RectTransform* r = levelCardHolder ? levelCardHolder->gameObject()->rect() : nullptr;
    if (!r) {
        setLevelsUICall();
        return;
    }
    // The slide moves only x; the holder's current height is kept in all three positions.
    const float y = r->anchoredPosition.y;
    auto seq = Tweens::sequence();
    seq->append(Tweens::anchorPos(r, {outX, y}, 0.4f));
    seq->appendCallback([this, r, inX, y] {
        pageTurn_.reset();  // the redraw below must not end this sequence
        setLevelsUICall();
        r->anchoredPosition = {inX, y};
    });
    // x = 0 is the holder's resting place, so every turn has to end there.
    seq->append(Tweens::anchorPos(r, {0, y}, 0.2f));
    seq->setTarget(r->gameObject()->id());
    pageTurn_ = seq;
    // The redraw waits for the 0.4 second slide out, so the labels are set now to answer the tap
    // at once.
    if (currentSetOnTxt) currentSetOnTxt->text = lastPageText(LevelProgress::levelOn(levelFrom()));
    if (currentSetSelectedTxt) currentSetSelectedTxt->text = currentPageText(currentSetSelected);
}

void LevelManager::hidePrevLevelHolder() {
    // At width 1080 the holder leaves to x = 1620 and returns from -1620. The fallback width never
    // moves anything, since turnPage redraws without sliding when there is no rect.
    const float w = levelCardHolder && levelCardHolder->gameObject()->rect() ? levelCardHolder->gameObject()->rect()->sizeDelta.x : 1080;
    turnPage(w * 1.5f, -w * 1.5f);
}

void LevelManager::hideNextLevelHolder() {
    const float w = levelCardHolder && levelCardHolder->gameObject()->rect() ? levelCardHolder->gameObject()->rect()->sizeDelta.x : 1080;
    turnPage(-w * 1.5f, w * 1.5f);
}

// ---- preview and start ----

GameObject* LevelManager::previewPopup() const {
    if (!whichTargetView) return nullptr;
    Transform* p = whichTargetView->transform()->parent();
    // The view sits on the popup's card "Bg"; the popup is the card's parent.
    return p ? p->gameObject() : whichTargetView->gameObject();
}

void LevelManager::launchLevelBtnAction(LevelCardBtn* levelCardBtn) {
    if (!levelCardBtn || !whichTargetView) return;
    const int n = levelCardBtn->number();
    // A number without a layout stops here, before the stored pick or the popup changes.
    if (!LevelSet::get(levelFrom()).level(n)) return;
    LocalStorage::getInstance().selectedLevelTemp = n;
    whichTargetView->setWhichTargetView(levelFrom());
    clickSound();
    popups->animatePopupTowardsScreen(previewPopup());
}

void LevelManager::whichTargetCloseAction() {
    // -1 means nothing is picked: no layout has that number, so a ready action after this does
    // nothing.
    LocalStorage::getInstance().selectedLevelTemp = -1;
    GameObject* g = previewPopup();
    if (!g || !g->activeSelf()) return;
    popups->animatePopupAwayFromScreen(g);
}

void LevelManager::whichTargetReadyAction() {
    LocalStorage& ls = LocalStorage::getInstance();
    // The pick is copied before resetLocalStorage, and the match settings are written after it, so
    // the reset cannot disturb either. They must all be in place before the game screen is shown.
    const int level = ls.selectedLevelTemp;
    if (!LevelSet::get(levelFrom()).level(level)) return;
    if (GameObject* g = previewPopup(); g && g->activeSelf()) {
        popups->animatePopupAwayFromScreen(g);
    }
    ls.resetLocalStorage();
    ls.selectedLevel = level;
    ls.selectedLevelTemp = -1;
    ls.game_Mode = GAME_MODE::CHALLENGE;
    ls.levelFrom = levelFrom();
    leaveMenus();
    UI_Manager::showGameScreen();
    levelStarts();
}

void LevelManager::launchTutorialLevel() {
    // Level 1 is stored as if its card had been picked, so the ready action's layout check applies
    // here too.
    LocalStorage::getInstance().selectedLevelTemp = 1;
    whichTargetReadyAction();
}

// ---- stored progress ----

int LevelManager::getCurrentLevelOn() { return LevelProgress::levelOn(LEVEL_FROM::ORIGINAL); }
int LevelManager::getCurrentLevelOnUI() { return getCurrentLevelOn() + 1; }
void LevelManager::setCurrentLevelOn(int levelOn) { LevelProgress::setLevelOn(LEVEL_FROM::ORIGINAL, levelOn); }
// No upper limit is applied here; showCurrentLevelUI clamps the page when progress passes the last
// level.
void LevelManager::incrementCurrentLevelOn() { setCurrentLevelOn(getCurrentLevelOn() + 1); }
// The number goes on unchanged as LevelProgress's 0-based index, so callers pass 0 for level 1.
int LevelManager::getStarsForLevel(int level) { return LevelProgress::stars(LEVEL_FROM::ORIGINAL, level); }
void LevelManager::setStarsForLeve(int level, int starsEarned) {
    LevelProgress::setStars(LEVEL_FROM::ORIGINAL, level, starsEarned);
}
