#pragma once
// The Online screen: four fixed rooms with their fee, prize and a players-online figure (the
// service's count when signed in to one), the
// variant chooser above them, and the balance check when a room is chosen.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/UI.h"

struct OnlineRoom {
    const char* name;
    int fee;
    int prize;
};

// The rooms in card order; nothing changes them.
inline constexpr std::array<OnlineRoom, 4> kOnlineRooms{{{"MUMBAI", 400, 1000},
                                                         {"MOSCOW", 1000, 2000},
                                                         {"WASHINGTON", 3000, 6000},
                                                         {"THAILAND", 10000, 20000}}};

// A players-online figure: from 1 to 19998, drawn anew on every visit.
int drawPlayersOnline();

class MultiplayerCard : public engine::Component {
public:
    int index = 0;
    std::string roomName;
    int entryFree = 0;
    int rewardAmount = 0;
    int playersActive = 0;
    std::string roomImage;
    engine::Text* txtRoomId = nullptr;
    engine::Text* txtEntryFee = nullptr;
    engine::Text* txtRewardAmount = nullptr;
    engine::Text* txtPlayerActive = nullptr;
    engine::Image* imgRoom = nullptr;
    bool isLocked = false;
    bool isHidden = false;
    engine::GameObject* locked = nullptr;

    void updateCardInfo();
};

class MultiplayerScript : public engine::Component {
public:
    // What the room choice asks of the menu around it, wired by the scene.
    struct Host {
        std::function<std::int64_t()> balance;        // the player's coins as stored
        std::function<void()> showLocked;             // the "Locked" message popup
        std::function<void()> openSearch;             // the finding-opponent screen takes over
        // The service's players-online figure of each room, asked anew on every visit; `done`
        // gets nothing without a service (or an answer), and the drawn figures stand.
        std::function<void(std::function<void(const std::vector<int>&)> done)> playersOnline;
    };
    Host host;
    std::array<MultiplayerCard*, 4> multiplayerCardList{};
    engine::GameObject* gameModeMenu = nullptr;
    engine::GameObject* freeStyleSelected = nullptr;
    engine::GameObject* blackwhiteSelected = nullptr;

    void start() override;
    void setRoomsData();
    void setRoomCard(MultiplayerCard& multiplayerCard, int index, const std::string& roomName, int entryFee, int rewardAmt);
    void freeStyleAction();
    void blackwhiteAction();
    void setGameModeMenu();
    // A card's button: too few coins shows "Locked" and changes nothing; else the room is kept
    // and the search opens. No coins are taken here. True when the room was entered.
    bool chooseRoom(int index);
    void onDestroy() override { visit_.reset(); }

private:
    std::shared_ptr<int> visit_;  // answers of an earlier visit find it changed
};
