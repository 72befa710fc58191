#pragma once
// The how-to-play pages.
#include <functional>

#include "platform/Object.h"

class PopupManager;

class TutorialManager : public engine::Component {
public:
    static inline const char* PRACTICE_BOARD_SCENE = "TutorialBoard";
    PopupManager* popups = nullptr;  // the menu's
    // What the pages ask of the menu around them, given by the scene.
    std::function<void()> showLevels;     // the level list opens behind page 2
    std::function<void()> startPractice;  // a build without levels teaches in a practice match
    std::function<void()> hideMenus;      // the practice board takes the whole screen
    engine::GameObject* tutorialStartPage = nullptr;
    engine::GameObject* tutorialPage1 = nullptr;
    engine::GameObject* tutorialPage2 = nullptr;
    engine::GameObject* tutorialPage3 = nullptr;
    engine::GameObject* tutorialPage4 = nullptr;
    // Starts the tutorial's level; false when this build has none (the level list sets it, as the
    // menus cannot reach the levels).
    std::function<bool()> launchTutorialLevel;

    void start() override;
    void showHowToPlay();
    void startTutorial();
    void startPageNextAction();
    void page1ButtonAction();
    void page2ButtonAction();
    // The practice board: the shot tried freely before the level.
    void practiceBoardAction();
    void showPage3();
    void page3Action();
    // The first turn's tips move on with the striker: its slider moved, then its shot.
    void sliderMoved();
    void shotPlayed();
    void showPage4();
    void page4Action();
    void skipTutorial();
    void tutorialComplete();
    void hideAll();
};
