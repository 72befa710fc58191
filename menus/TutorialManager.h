/*
 * Holds a start page and four numbered pages as plain pointers, with one action per step of the
 * tour. Finishing and skipping end the same way, with the tutorial stored as shown and the object
 * inactive.
 */
#pragma once
// The how-to-play pages.
#include "platform/Object.h"

class DataManager;

class TutorialManager : public engine::Component {
public:
    DataManager* dataManager = nullptr;
    engine::GameObject* tutorialStartPage = nullptr;
    engine::GameObject* tutorialPage1 = nullptr;
    engine::GameObject* tutorialPage2 = nullptr;
    engine::GameObject* tutorialPage3 = nullptr;
    engine::GameObject* tutorialPage4 = nullptr;

    void showHowToPlay();
    void startTutorial();
    void startPageNextAction();
    void page1ButtonAction();
    void page2ButtonAction();
    void showPage3();
    void page3Action();
    void showPage4();
    void page4Action();
    void skipTutorial();
    void tutorialComplete();
    void hideAll();
};
