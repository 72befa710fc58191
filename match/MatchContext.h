#pragma once
// A match, put together once: the game scene's builder makes this value (the launch settings, the
// services the match uses and the views it made), hands it to the match controller, and the
// controller checks it whole and gives each of its parts only its own slice. Nothing in the match
// looks anything up later.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/MusicPlayer.h"
#include "platform/Object.h"
#include "platform/UI.h"
#include "progress/MatchLaunch.h"

class AdsController;
class ChallengeTopBar;
class CheersManager;
class CoinController;
class ColorManager;
class ComputerStriker;
class GameInfoBanner;
class LocalStorage;
class MultiplayerUiController;
class PlayerManager;
class PlayerStats;
class PocketController;
class PopupManager;
class ProgressService;
class SettingsManager;
class StrikerController;
class StrikerTouch;
class ToastController;
namespace live {
class LiveClient;
}

// The ways out of a match and the tutorial's part in it, given by the scene.
struct MatchExits {
    std::function<void()> toResults;  // the results scene
    std::function<void()> toHome;     // the home menu
    std::function<void()> toOnlineResult;  // the online result, in the menu
    std::function<void(int room)> toOnlineRoom;  // home, and into a room's search (its coin check first)
};

struct MatchTutorial {
    std::function<void()> showTips;  // the tips over the first turn (the tutorial's page 3)
    std::function<void()> showHowToPlay;  // the how-to-play pages, from the pause panel
};

struct MatchServices {
    ProgressService* progress = nullptr;
    AdsController* ads = nullptr;
    engine::MusicPlayer* music = nullptr;  // the run's music, which the match hands its loops
    PlayerStats* stats = nullptr;     // the player's statistics: level progress for the cloud record
    LocalStorage* settings = nullptr;  // what the match leaves for the scenes after it: its outcome,
                                       // the next level, the music's turn
    MatchExits exits;
    MatchTutorial tutorial;
    // The picture of an avatar index, and the opponent's avatar drawn for a player's one.
    std::function<std::string(const std::string& avatarIndex)> avatarPicture;
    std::function<std::string(const std::string& playerAvatar)> drawGuestAvatar;
    // Told whom the opening seated against the player, when it had to choose (the menus keep it).
    std::function<void(const MatchPlayer& guest)> guestSeated;
    // Opens the online rooms once the player has seen a level's results; empty while the game has
    // no rooms, and then the first clear asks nothing about online play.
    std::function<void()> openOnlineRooms;
    // The signed-in account's live matches: a match launched against a person plays through it.
    std::shared_ptr<live::LiveClient> live;
    // An analytics event with one text parameter (kept on the device, if the player allowed it).
    std::function<void(const std::string& event, const std::string& parameter, const std::string& value)> analytics;
};

// The views of the players' turn: the seating question and what turns for player 2.
struct SeatingViews {
    engine::GameObject* whichSidePopup = nullptr;
    engine::GameObject* mainPanel = nullptr;  // turned for the player across the table
    engine::GameObject* camera = nullptr;     // turned for player 2 on the same side
    engine::GameObject* slider1Parent = nullptr;
    engine::GameObject* slider2Parent = nullptr;
};

// The end of a match: the revive offer of a failed level and the play-online prompt.
struct EndViews {
    engine::GameObject* reviveOffer = nullptr;  // with its countdown below
    engine::Text* reviveCount = nullptr;
    engine::Image* reviveRing = nullptr;
    engine::GameObject* playOnlinePopup = nullptr;
};

// What a level shows beside the board.
struct LevelViews {
    ChallengeTopBar* topBar = nullptr;
    engine::GameObject* topBarObject = nullptr;
    engine::Text* levelNumber = nullptr;  // "LEVEL 12" on the top bar
    engine::GameObject* rewardPile = nullptr;  // a skill shot's coins for a first clear
    engine::Text* rewardPileValue = nullptr;
    // The scene's obstacle of a type (3 to 8) standing at (x, z), made on demand.
    std::function<engine::GameObject*(int type, float x, float z)> makeObstacle;
};

struct MatchViews {
    std::array<StrikerController*, 2> strikers{};
    std::array<StrikerTouch*, 2> hands{};         // a person's hand on each striker
    std::array<ComputerStriker*, 2> computers{};  // the computer's turns with each
    std::array<engine::GameObject*, 2> sliders{};  // each striker's baseline slider
    std::vector<CoinController*> men;  // the men in play; a man's index here is its index in the match
    std::array<PocketController*, 4> pockets{};
    PlayerManager* players = nullptr;
    std::array<engine::GameObject*, 2> turnGlow{};  // the lit panel of the player on turn
    engine::GameObject* opponentPanel = nullptr;    // player 2's panel: practice and levels have none
    ColorManager* theme = nullptr;
    PopupManager* popups = nullptr;  // the game screen's own
    GameInfoBanner* turnBanner = nullptr;
    GameInfoBanner* foulBanner = nullptr;
    GameInfoBanner* tipBanner = nullptr;
    ToastController* toast = nullptr;
    CheersManager* cheers = nullptr;
    engine::GameObject* pausePanel = nullptr;
    SettingsManager* pauseSwitches = nullptr;
    engine::Button* undoButton = nullptr;  // shown where undo is offered; lit while there is a shot to take back
    engine::Text* undoLabel = nullptr;     // its word, dimmed while there is none
    SeatingViews seating;
    EndViews end;
    LevelViews level;
    MultiplayerUiController* chat = nullptr;  // the online match's chat
};

struct MatchContext {
    MatchLaunch launch;
    MatchServices services;
    MatchViews views;

    // Every link a match needs is there; a missing one is a fault of the scene, named here.
    void check() const;
};
