#pragma once
// The data hub: one long-lived object that owns the player record, the statistics and the links
// to the menu views. A second hub arriving with a later scene removes itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Components.h"
#include "platform/UI.h"
#include "menus/widgets/MenuTypes.h"
#include "progress/PlayerData.h"
#include "progress/PlayerStats.h"

class AuthDbManager;
class BoardItem;
class FbController;
class BottomUI;
class CheersManager;
class GameInfoBanner;
class Global_Topbar;
class PopupManager;
class ProfileManager;
class PuckItem;
class ShopManager;
class StrikerItem;
class TutorialManager;

class DataManager : public engine::Component {
public:
    using StrikerUpgrade = ::StrikerUpgrade;
    using PlayerData = ::PlayerData;

    static inline DataManager* instance = nullptr;

    // What the hub asks of the menu's launchers and scenes, wired by the scene that builds them.
    struct MenuActions {
        std::function<void()> home;           // back to the home scene
        std::function<void()> localPlayers;   // the local view's name field shows the player's own
        std::function<void()> computerMatch;  // a match against the computer starts
        std::function<void()> roomsShown;     // the Online screen opens: its figures are drawn anew
        std::function<void(int index)> chooseRoom;  // a room card was pressed
        std::function<void()> findOpponent;   // the finding-opponent screen is up: the search starts
        std::function<void()> onlineResult;   // the same screen shows an online match's result
    };
    MenuActions actions;

    PlayerData playerData;
    std::unique_ptr<PlayerStats> playerStats;
    Global_Topbar* global_Topbar = nullptr;
    engine::Text* txt_CoinValue = nullptr;
    engine::Text* txt_levelOn = nullptr;
    engine::Text* txt_SignedIn = nullptr;  // the settings' line on the social login
    engine::Text* txt_SignInButton = nullptr;  // its button: a login, or the social profile again
    // The social login and the cloud account, handed in by the scene that makes them; null in a
    // run without an account.
    FbController* fbController = nullptr;
    AuthDbManager* authDbManager = nullptr;
    std::function<void(const std::string&)> showAlert;  // the alert banner over the menus
    engine::AudioSource* audioSource = nullptr;
    engine::ClipPtr buttonClickClip, buttonClickClip2, levelStartClip;
    std::string onlinePlayerName;
    std::vector<std::string> usersList;  // avatar pictures of the online opponents
    int foundPlayerIndex = 0;
    CheersManager* cheersManager = nullptr;
    GameInfoBanner* alertBanner = nullptr;
    TutorialManager* tutorialManager = nullptr;
    PopupManager* popups = nullptr;  // the menu's

    void awake() override;
    void start() override;
    void update() override;
    // Shows the record's balance and takes what the service sent: both change in frames that
    // something else asked for.
    bool animates() const override { return false; }
    void onDestroy() override;

    // The player record and the statistics, read from the store; done when the hub starts, or
    // at once by a scene that needs the record while it is built.
    void loadRecord();
    void playOneShotAudio(const engine::ClipPtr& clip, float volume);
    void playLevelStartClip();
    void LoadPlayerData();
    void SavePlayerData();
    void applyServerValues();


    // ---- menu views and the top bar (menus/home/DataManagerViews.cpp) ----
    SCREEN_TYPE screen_type = SCREEN_TYPE::HOME;
    SCREEN_TYPE prevScreen_type = SCREEN_TYPE::HOME;
    SCENE_ON currentActiveScene = SCENE_ON::SPLASH;
    // Views of the menu canvas; a view that is not built yet stays null and is skipped.
    engine::GameObject* profileView = nullptr;
    engine::GameObject* shopView = nullptr;
    engine::GameObject* settingsView = nullptr;
    engine::GameObject* challengeLevelsView = nullptr;
    engine::GameObject* skillShotLevelsView = nullptr;
    engine::GameObject* localView = nullptr;
    engine::GameObject* cpuView = nullptr;
    engine::GameObject* onlineRoomsView = nullptr;
    engine::GameObject* findingOpponentView = nullptr;
    engine::GameObject* chatObject = nullptr;  // the match chat of online play
    BottomUI* bottomUI = nullptr;

    void showProfileView();
    void showShopView(int tap);
    void showSettingsView();
    void showLevelView();
    void showSkillShotView();
    void showLocalView();
    void showCpuView();
    void showMultiplayerView();
    void showGameoverTop();
    void resetTopBar();
    void hideBottomBar();
    void showBottomBar();
    void backButtonAction();
    void hideALL();
    void checkUpdateAvailable();
    void startOnlineMatchF();
    // A room card: the room's checks, then the finding-opponent screen.
    void showFindingOpponent(int index);
    // The room was entered: the finding-opponent screen takes the whole menu.
    void showFindingOpponentView();
    // After an online match: the same screen with its result.
    void showMultiplayerGameOver();
    // An online match has ended: its result shows once the home scene stands.
    bool onlineResultWaiting = false;
    // The player said yes to online play after a level: the rooms follow its results.
    bool roomsAfterResults = false;

    // ---- the avatars' pictures (menus/home/DataManagerProfile.cpp) ----
    // Avatar pictures by index: 0 the social photo, then the drawn ones; the last is the
    // placeholder shown while the photo is missing.
    std::vector<std::string> avatarsSpriteList;
    ProfileManager* profileManager = nullptr;  // the profile view, and the player's picture and name elsewhere

    // The picture of an avatar index: the social photo for 0 while logged in, else the list's.
    std::string getAvatarImageForIndex(int index) const;
    bool isSocialLoggedIn() const;
    // The profile's login action, the end of a login and its failure.
    void initiateFbLogin();
    void loginCompletionTasks();
    void failedFb();
    static const std::vector<std::string>& failedFbMessages();
    // The social name (or "You") and photo become the player's, stored.
    void takeSocialProfile();
    // The player's name, picture, level and balance wherever the menus show them.
    void setPlayerUI();

    // ---- the shop ----
    ShopManager* shopManager = nullptr;
};
