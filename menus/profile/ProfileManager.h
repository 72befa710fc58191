#pragma once
// The player's picture and name on the menus: the profile view (picture, name and level, the
// equipment in use, the statistics), the profile popup that changes the avatar and the name, and
// the player's part of the top bar.
#include <functional>
#include <string>
#include <vector>

#include "platform/UI.h"

class Global_Topbar;
class PlayerData;
class PopupManager;

struct Row_1 {
    engine::Image* profileImage = nullptr;
    engine::Image* countryImage = nullptr;
    engine::Text* txt_Name = nullptr;
    engine::Text* uid = nullptr;
    engine::Image* progressMain = nullptr;  // the level bar's fill
    engine::Text* txt_levelOn = nullptr;
    engine::Text* txt_currentXp = nullptr;
};

struct Row_2a {
    engine::Image* strikerImage = nullptr;
    engine::Text* txt_Striker = nullptr;
    engine::Text* txt_StrikerType = nullptr;
    engine::GameObject* powerSlot = nullptr;
    engine::GameObject* aimSlot = nullptr;
    engine::GameObject* timeSlot = nullptr;
};

struct Row_2b {
    engine::Text* coinsColorName = nullptr;
    std::vector<engine::Image*> coinsImageList;  // queen, then black and white by turns
};

struct Row_3 {
    engine::Text* txt_totalWinnings = nullptr;
};

struct Row_4 {
    engine::Text* txt_gamesWon = nullptr;
    engine::Text* txt_winStreak = nullptr;
    engine::Text* txt_bestStreak = nullptr;
    engine::Text* txt_winRate = nullptr;
    engine::Text* txt_rating = nullptr;  // against the computer
};

class ProfileManager : public engine::Component {
public:
    Row_1 row_1;
    Row_2a row_2A;
    Row_2b row_2B;
    Row_3 row_3;
    Row_4 row_4;

    // What it shows and where, handed in by the scene.
    PlayerData* record = nullptr;
    Global_Topbar* global_Topbar = nullptr;
    PopupManager* popups = nullptr;
    // The picture of an avatar index (the social photo for 0 while logged in), and whether the
    // player is logged in to the social network.
    std::function<std::string(int)> avatarPicture;
    std::function<bool()> socialLoggedIn;
    std::function<void()> pickSound;  // the sound of picking an avatar
    std::function<void()> startSocialLogin;  // avatar 0 picked while not logged in
    std::vector<engine::GameObject*> avatarBtnsList;  // avatar i's button
    std::vector<engine::GameObject*> avatarTicks;     // the mark on avatar i's button while picked
    int avatarTempIndex = 0;
    engine::GameObject* profilePopup = nullptr;
    engine::Image* profilePopupMainImg = nullptr;
    engine::InputField* profilePopupName = nullptr;
    // Pictures of the equipment in use: strikers by index, puck sets as {queen, black, white}.
    std::vector<std::string> strikerSpriteList;
    std::vector<std::vector<std::string>> puckSpriteList;

    void start() override;
    // Reads the statistics afresh and shows them.
    void setProfileUI();
    // The profile view as it opens: the name, the equipment in use, the statistics.
    void showProfile();
    // The player's name, picture, level and balance wherever the menus show them.
    void setPlayerUI();
    void updateProfileDisplay();
    void updateProfileAvatarWithIndex(int avIndex);
    void setAvatarTemp(int avatarIndex);
    void saveProfileAction();
    void showProfilePopup();
    void hideProfilePopup();

    // A float as plain decimal text: 75 -> "75", 2/3*100 -> "66.66667".
    static std::string plainDecimal(float v);
};
