/*
 * Leads a new player through the how-to-play pages, each step hiding all pages before showing its
 * own, so one page is up at a time. After page 2 control leaves for a level or a practice match,
 * and the striker's slider and shot bring the rest forward. The isTutorialShowing flag in
 * LocalStorage links the two: it is set when the tutorial opens and cleared when it completes, and
 * outside that span slider and shot are ignored.
 */
#include "menus/popups/TutorialManager.h"

#include "menus/popups/PopupManager.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "progress/LocalStorage.h"

using namespace engine;

namespace {
void show(GameObject* g, bool on) {
    if (g) g->setActive(on);
}
}  // namespace

void TutorialManager::hideAll() {
    // Pages the scene did not supply are passed over by show().
    for (GameObject* g : {tutorialStartPage, tutorialPage1, tutorialPage2, tutorialPage3, tutorialPage4}) show(g, false);
}

void TutorialManager::start() {
    Debug::require(popups && showLevels && startPractice && hideMenus, "the tutorial's pages without their menu");
}

void TutorialManager::showHowToPlay() {
    LocalStorage::getInstance().isTutorialShowing = true;
    gameObject()->setActive(true);
}

void TutorialManager::startTutorial() {
    popups->animatePopupTowardsScreen(tutorialStartPage);
}
void TutorialManager::startPageNextAction() { hideAll(); show(tutorialPage1, true); }
// The callback runs before page 2 is shown, so whatever it opens is already there when the page
// appears.
void TutorialManager::page1ButtonAction() {
    hideAll();
    // The level list opens behind the page once this build has one.
    showLevels();
    show(tutorialPage2, true);
}

void TutorialManager::page2ButtonAction() {
    hideAll();
    // An unset launcher and one that returns false both lead to the practice match.
    if (launchTutorialLevel && launchTutorialLevel()) return;
    // A build without levels teaches the first shots in a practice match, which shows pages 3
    // and 4 at its first turn as the level would.
    startPractice();
}

void TutorialManager::practiceBoardAction() {
    hideAll();
    Engine& e = Engine::current();
    // Without the scene the menus stay up, since they are hidden only once the load is certain to
    // be asked for.
    if (!e.hasScene(PRACTICE_BOARD_SCENE)) return;
    hideMenus();
    e.loadScene(PRACTICE_BOARD_SCENE);
}
void TutorialManager::showPage3() { hideAll(); show(tutorialPage3, true); }
void TutorialManager::page3Action() { hideAll(); show(tutorialPage4, true); }
void TutorialManager::showPage4() { hideAll(); show(tutorialPage4, true); }

// Repeated slider moves are harmless: each one shows page 4 again.
void TutorialManager::sliderMoved() {
    if (LocalStorage::getInstance().isTutorialShowing) page3Action();
}

// A shot ends the tutorial whichever page is up, even if the slider was never moved.
void TutorialManager::shotPlayed() {
    if (LocalStorage::getInstance().isTutorialShowing) page4Action();
}

void TutorialManager::page4Action() {
    hideAll();
    gameObject()->setActive(false);
    tutorialComplete();
}

void TutorialManager::skipTutorial() { page4Action(); }

// Skipping and finishing both arrive here through page4Action(), so a skipped tutorial is also
// stored as shown.
void TutorialManager::tutorialComplete() {
    Prefs::setString("tutorialShown", "1");
    LocalStorage::getInstance().isTutorialShowing = false;
}
