#include "menus/TutorialManager.h"

#include "platform/Preferences.h"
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
    LocalStorage::getInstance().isTutorialShowing = true;
    gameObject()->setActive(true);
}

void TutorialManager::startTutorial() { show(tutorialStartPage, true); }
void TutorialManager::startPageNextAction() { hideAll(); show(tutorialPage1, true); }
void TutorialManager::page1ButtonAction() { hideAll(); show(tutorialPage2, true); }
void TutorialManager::page2ButtonAction() { hideAll(); }
void TutorialManager::showPage3() { hideAll(); show(tutorialPage3, true); }
void TutorialManager::page3Action() { hideAll(); show(tutorialPage4, true); }
void TutorialManager::showPage4() { hideAll(); show(tutorialPage4, true); }

void TutorialManager::page4Action() {
    hideAll();
    gameObject()->setActive(false);
    tutorialComplete();
}

void TutorialManager::skipTutorial() { page4Action(); }

void TutorialManager::tutorialComplete() {
    Prefs::setString("tutorialShown", "1");
    LocalStorage::getInstance().isTutorialShowing = false;
}
