#pragma once
// The profile view: the player's picture, name and level, the equipment in use and the statistics.
#include <string>
#include <vector>

#include "platform/UI.h"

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
};

class ProfileManager : public engine::Component {
public:
    Row_1 row_1;
    Row_2a row_2A;
    Row_2b row_2B;
    Row_3 row_3;
    Row_4 row_4;
    std::vector<int> levelXpList;  // experience needed per level, from the scene

    // Reads the statistics afresh and shows them.
    void setProfileUI();

    // A float as plain decimal text: 75 -> "75", 2/3*100 -> "66.66667".
    static std::string plainDecimal(float v);
};
