#pragma once
// The data hub: one long-lived object that owns the player record, the statistics and the links
// to the menu views. A second hub arriving with a later scene removes itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Components.h"
#include "platform/UI.h"
#include "menus/MenuTypes.h"
#include "progress/PlayerStats.h"

class BoardItem;
class BottomUI;
class CheersManager;
class GameInfoBanner;
class Global_Topbar;
class ProfileManager;
class PuckItem;
class ShopManager;
class StrikerItem;
class TutorialManager;

class DataManager : public engine::Component {
public:
    struct StrikerUpgrade {
        std::string name;
        std::vector<int> aimIndex;
        std::vector<int> trailIndex;
    };

    class PlayerData {
    public:
        std::string playerName;
        std::string guestName;
        std::string playerAvatar;
        std::string guestAvatar;
        std::int64_t playerCoin = 0;
        float playerToken = 0;
        float playerCurrentExp = 0;
        float targetExp = 0;
        int playerLevel = 0;
        std::vector<std::string> userOwnedStrikers;
        std::vector<std::string> userNotOwnedStrikers;
        std::vector<std::string> userOwnedStrikerClasses;
        std::vector<std::string> userOwnedStrikerClassesFromReward;
        std::vector<StrikerUpgrade> strikerAndUpgrades;

        void GetUserCoin();
        void GainCoin(std::int64_t coinAmount);
        bool LoseCash(std::int64_t amount);
        void OverRideCoins();
        void updateCoinOnServer();
        std::string GetPlayerName();
        // Player 1's name in the coming or running match: in a local match the name typed for it,
        // else the player's own.
        std::string matchPlayerName() const;
        void SetPlayerName(const std::string& name);
        static std::string getRandomName();
        std::string GetPlayerAvatar();
        void SetPlayerAvatar(const std::string& name);
        std::string GetGuestAvatar();

        std::string toJson() const;
        static bool fromJson(const std::string& text, PlayerData& out);
    };

    static inline DataManager* instance = nullptr;

    PlayerData playerData;
    std::unique_ptr<PlayerStats> playerStats;
    Global_Topbar* global_Topbar = nullptr;
    engine::Text* txt_CoinValue = nullptr;
    engine::Text* txt_levelOn = nullptr;
    engine::Component* fbController = nullptr;
    engine::AudioSource* audioSource = nullptr;
    engine::ClipPtr buttonClickClip, buttonClickClip2, levelStartClip;
    std::string onlinePlayerName;
    std::vector<std::string> usersList;  // avatar pictures of the online opponents
    int foundPlayerIndex = 0;
    CheersManager* cheersManager = nullptr;
    GameInfoBanner* alertBanner = nullptr;
    TutorialManager* tutorialManager = nullptr;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void playOneShotAudio(const engine::ClipPtr& clip, float volume);
    void playLevelStartClip();
    void LoadPlayerData();
    void SavePlayerData();
    void applyServerValues();

    static std::string coinText(std::int64_t coins);

    // ---- menu views and the top bar (menus/DataManagerViews.cpp) ----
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

    // ---- player picture and name on the menus (menus/DataManagerProfile.cpp) ----
    // Avatar pictures by index: 0 the social photo, then the drawn ones; the last is the
    // placeholder shown while the photo is missing.
    std::vector<std::string> avatarsSpriteList;
    std::vector<engine::GameObject*> avatarBtnsList;  // avatar i's button, with a child "Tick"
    int avatarTempIndex = 0;
    engine::GameObject* profilePopup = nullptr;
    engine::Image* profilePopupMainImg = nullptr;
    engine::InputField* profilePopupName = nullptr;
    ProfileManager* profileManager = nullptr;
    // Pictures of the equipment in use: strikers by index, puck sets as {queen, black, white}.
    std::vector<std::string> strikerSpriteList;
    std::vector<std::vector<std::string>> puckSpriteList;

    void setPlayerUI();
    void updateProfileDisplay();
    void updateProfileAvatarWithIndex(int avIndex);
    void setAvatarTemp(int avatarIndex);
    void saveProfileAction();
    void showProfilePopup();
    void hideProfilePopup();
    // The picture of an avatar index: the social photo for 0 while logged in, else the list's.
    std::string getAvatarImageForIndex(int index) const;
    bool isSocialLoggedIn() const;

    // ---- the shop and the board composer (menus/DataManagerShop.cpp) ----
    ShopManager* shopManager = nullptr;
    // Pictures of the shop's items by index; the striker list decides how many strikers exist.
    std::vector<std::string> strikerSprites;
    std::vector<std::string> pucksQueenSprites, pucksBlackSprites, pucksWhiteSprites;
    std::vector<std::string> boardSprites;
    engine::GameObject* boardsManagerView = nullptr;

    // Builds every card and item afresh from the store.
    void setUpShop();
    void updateStrikerCard(StrikerItem* strikerItem, int cardIndex, int strikerIndex);
    void updatePucksCard(PuckItem* puckItem, int cardIndex, int puckIndex);
    void updateBoardCard(BoardItem* boardItem, int cardIndex, int boardIndex);
    // An item's tap: buy or put in use, then the whole shop again and the balance from the store.
    void strikerItemButtonAction(StrikerItem* item);
    void puckItemButtonAction(PuckItem* item);
    void boardItemButtonAction(BoardItem* item);
    void showBoardsManager();
    void hideBoardManager();
};
