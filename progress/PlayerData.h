#pragma once
// The player record: the display name and avatar, the opponent of the coming match, and the coin
// balance as the player last saw it. The balance itself is the progress service's; this copy is
// read from it by the wallet's operations and decides nothing. Kept by the menus' data hub
// (DataManager::PlayerData).
#include <cstdint>
#include <string>
#include <vector>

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
