/*
 * Declares the component through which other code reaches the player's record, the statistics and
 * shared interface objects, by way of one static pointer. The record is a nested value type with
 * its own JSON conversion, while the statistics sit in a separately allocated object. The pointers
 * start out null and the record starts out with zero amounts, so the hub is usable only once its
 * lifecycle and load methods have filled them.
 */
#pragma once
// The data hub: one long-lived object that owns the player record, the statistics and the links
// to the menu views. A second hub arriving with a later scene removes itself.
#include <memory>
#include <string>
#include <vector>

#include "platform/Components.h"
#include "platform/UI.h"
#include "progress/PlayerStats.h"

// Forward declarations are enough for types held only by pointer. PlayerStats is included in full
// because the unique_ptr member must see the complete type wherever the hub is destroyed.
class CheersManager;
class GameInfoBanner;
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
        // A float, like the default PrefKeys gives PLAYER_COIN. Whole coins are exact up to
        // 16,777,216.
        float playerCoin = 0;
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
        void GainCoin(float coinAmount);
        bool LoseCash(float amount);
        void OverRideCoins();
        void updateCoinOnServer();
        std::string GetPlayerName();
        void SetPlayerName(const std::string& name);
        static std::string getRandomName();
        std::string GetPlayerAvatar();
        void SetPlayerAvatar(const std::string& name);
        std::string GetGuestAvatar();

        std::string toJson() const;
        // Static and writing to out, so a caller can parse into a spare object and keep the
        // current record until the result is known.
        static bool fromJson(const std::string& text, PlayerData& out);
    };

    // Null while no hub is registered, so code that may run early must test it first.
    static inline DataManager* instance = nullptr;

    PlayerData playerData;
    // Sole owner; pointers taken from it must not outlive the hub. The PlayerStats constructor
    // reads the preference store, so the moment of creation decides which stored figures it sees.
    std::unique_ptr<PlayerStats> playerStats;
    engine::GameObject* global_Topbar = nullptr;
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
    void setPlayerUI();
    // The picture of an avatar index: 0 is the social-network photo, 1 to 9 the drawn ones.
    std::string getAvatarImageForIndex(int index) const;
    void applyServerValues();

    static std::string coinText(float coins);
};
