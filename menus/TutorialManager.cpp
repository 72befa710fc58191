/*
 * Leads the player through the how-to-play pages and records the end of the tour. Page buttons
 * hide all pages before showing the next one, and page 2 hands over to a level or a practice
 * match. From there sliderMoved brings up page 4 and shotPlayed ends the tour, both only while
 * isTutorialShowing is set in LocalStorage.
 */
#include "menus/TutorialManager.h"

#include "menus/PopupManager.h"
#include "platform/Engine.h"
#include "menus/UI_Manager.h"
#include "platform/Preferences.h"
#include "menus/DataManager.h"
#include "progress/LocalStorage.h"

using namespace engine;

namespace {
void show(GameObject* g, bool on) {
    if (g) g->setActive(on);
}
}  // namespace

void TutorialManager::hideAll() {
    for (GameObject* g : {tutorialStartPage, tutorialPage1, tutorialPage2, tutorialPage3, tutorialPage4}) show(g, false);
}

void TutorialManager::showHowToPlay() {
    // Set before the object becomes active, so that code run by the activation already finds the
    // tutorial marked as showing.
    LocalStorage::getInstance().isTutorialShowing = true;
    gameObject()->setActive(true);
}

void TutorialManager::startTutorial() {
    popups->animatePopupTowardsScreen(tutorialStartPage);
}
void TutorialManager::startPageNextAction() { hideAll(); show(tutorialPage1, true); }
void TutorialManager::page1ButtonAction() {
    hideAll();
    // The level list opens behind the page once this build has one.
    if (dataManager && dataManager->challengeLevelsView) dataManager->showLevelView();
    show(tutorialPage2, true);
}

void TutorialManager::page2ButtonAction() {
    hideAll();
    // A launcher that is missing or returns false falls through to the practice match.
    if (launchTutorialLevel && launchTutorialLevel()) return;
    // A build without levels teaches the first shots in a practice match, which shows pages 3
    // and 4 at its first turn as the level would.
    if (UI_Manager* ui = UI_Manager::instance) ui->startPracticeMatch();
}

void TutorialManager::practiceBoardAction() {
    hideAll();
    Engine& e = Engine::current();
    // Tested before the canvas and the bar are hidden; otherwise a build without the scene would
    // leave the player with neither.
    if (!e.hasScene(PRACTICE_BOARD_SCENE)) return;
    if (UI_Manager* ui = UI_Manager::instance) ui->hideMainCanvas();
    if (dataManager) dataManager->hideBottomBar();
    e.loadScene(PRACTICE_BOARD_SCENE);
}
void TutorialManager::showPage3() { hideAll(); show(tutorialPage3, true); }
void TutorialManager::page3Action() { hideAll(); show(tutorialPage4, true); }
void TutorialManager::showPage4() { hideAll(); show(tutorialPage4, true); }

void TutorialManager::sliderMoved() {
    if (LocalStorage::getInstance().isTutorialShowing) page3Action();
}

void TutorialManager::shotPlayed() {
    if (LocalStorage::getInstance().isTutorialShowing) page4Action();
}

void TutorialManager::page4Action() {
    hideAll();
    gameObject()->setActive(false);
    tutorialComplete();
}

// Skipping counts as finishing: "tutorialShown" is stored here too.
void TutorialManager::skipTutorial() { page4Action(); }

void TutorialManager::tutorialComplete() {
    Prefs::setString("tutorialShown", "1");
    LocalStorage::getInstance().isTutorialShowing = false;
}
