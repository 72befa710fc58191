#pragma once
// The challenge levels' list ("Levels"): pages of 12 cards with locks and stars, the preview of a
// picked level, and the start of that level. The class-wide operations read and write the stored
// challenge progress. SkillShotManager runs the same screen for the skill shots.
#include <functional>
#include <string>

#include "platform/Object.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "rules/GameTypes.h"

class AppController;
class LevelCardBtn;
class PopupManager;
class LevelCardHolder;
class WhichTargetView;

class LevelManager : public engine::Component {
public:
    static constexpr int CARDS_PER_PAGE = 12;

    int currentSetSelected = 0;  // the page shown, from 0
    LevelCardHolder* levelCardHolder = nullptr;
    WhichTargetView* whichTargetView = nullptr;  // on a popup; its parent object is popped in and out
    engine::Text* currentSetOnTxt = nullptr;
    engine::Text* currentSetSelectedTxt = nullptr;
    engine::GameObject* backBtn = nullptr;
    engine::GameObject* nextBtn = nullptr;
    engine::GameObject* prevBtn = nullptr;
    PopupManager* popups = nullptr;  // the menu's, handed in by the scene
    // What the list asks of the menu around it, given by the scene.
    std::function<void()> clickSound;
    std::function<void()> leaveMenus;   // the menus step aside for the level's match
    std::function<void()> levelStarts;  // the level's start is heard

    void start() override;
    // The list opened: it shows the page of the next level shortly after.
    void onEnable() override;
    void onDisable() override;

    void showCurrentLevelUIDelay();
    void showCurrentLevelUI();
    void previousLevelAction();
    void nextLevelAction();
    void setLevelsUICall();
    void launchLevelBtnAction(LevelCardBtn* levelCardBtn);
    void whichTargetReadyAction();
    void whichTargetCloseAction();
    void launchTutorialLevel();
    void hidePrevLevelHolder();
    void hideNextLevelHolder();

    // The stored challenge progress.
    static int getCurrentLevelOn();
    static int getCurrentLevelOnUI();
    static void setCurrentLevelOn(int levelOn);
    static void incrementCurrentLevelOn();
    static int getStarsForLevel(int level);
    // Stores only a higher value than the one stored.
    static void setStarsForLeve(int level, int starsEarned);

    virtual LEVEL_FROM levelFrom() const { return LEVEL_FROM::ORIGINAL; }
    // Levels the list offers: one card per layout that a level can use.
    int levelCount() const;
    // The last page that has a card.
    int lastPage() const;
    // "Last Page: 02" for the page of the next level, "Current Page: 01" for the page shown.
    static std::string lastPageText(int levelOn);
    static std::string currentPageText(int page);

protected:
    engine::GameObject* previewPopup() const;

private:
    void drawPage();
    void turnPage(float outX, float inX);
    engine::TweenPtr pageTurn_;
};
