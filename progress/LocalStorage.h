#pragma once
// The match settings: one instance per run, made on first use, never saved as a whole. It carries
// the coming match's mode and choices and the last match's outcome between scenes, and wraps a few
// preference keys behind named operations.
#include <chrono>
#include <optional>
#include <string>

#include "platform/Renderer.h"
#include "rules/GameTypes.h"
#include "progress/LastGameInfo.h"
#include "progress/MatchLaunch.h"
#include "progress/MatchSummary.h"
#include "progress/OnlineRoomInfo.h"

class LocalStorage {
public:
    using DateTime = std::chrono::system_clock::time_point;
    using TimeSpan = std::chrono::duration<double>;  // seconds

    static LocalStorage& getInstance();
    // Tests only: puts every field of the one instance back to its construction value.
    static void resetForTests();

    int selectedLevelTemp = 0;
    int selectedLevel = 0;
    GAME_MODE game_Mode = GAME_MODE::LOCAL;
    std::optional<LastGameInfo> lastGameInfo;
    std::optional<MatchSummary> lastMatchSummary;  // of a match decided on the board
    int showAdInGameCounter = 0;
    bool isFreeStyle = true;
    bool isInternational = false;  // the international laws, a game of boards (isFreeStyle false)
    bool isOnlineMatch = false;
    std::optional<OnlineRoomInfo> roomSelected;
    int currentMusicIndex = 0;
    bool isFirstGame = false;
    CONNECTION_STATE connectionState = CONNECTION_STATE::DISCONNECTED;
    bool hasOptedForOfflinePlay = false;
    int currentGameDisconnections = 0;
    std::optional<DateTime> lostFocusDateTime;
    std::optional<DateTime> gainFocusDateTime;
    bool matchTimeout = false;
    bool isPaused = false;  // the app is in the background or a pause is up
    engine::PicturePtr fbProfile;
    std::string fbName;
    std::string fbEmail;
    std::string AccessToken;  // secret: memory only, never logged or stored
    // Cloud values waiting to be applied; 0 = nothing waiting.
    int serverLevelOn = 0;
    int serverLevelOn2 = 0;
    int serverCoins = 0;
    int serverPlayed = 0;
    int serverWon = 0;
    int serverLost = 0;
    int serverStreak = 0;
    int serverWinnings = 0;
    int serverBestStreak = 0;
    int serverRating = 0;
    int serverLosses = 0;
    int serverLevelProgress = 0;
    int serverRewardCollected = 0;
    bool isTutorialShowing = false;
    TimeSpan dailyTimeSpan{0};
    TimeSpan hourlyTimeSpan{0};
    float inAppTimer = 0.0f;
    std::string versionAvailable;
    std::string versionDesc;
    LEVEL_FROM levelFrom = LEVEL_FROM::ORIGINAL;
    // Player 1's name as typed for this local match; never stored, "" shows the player's own.
    std::string localPlayerName;

    // The coming match as its launcher set it up, for the game scene to copy once. Player 1's name
    // is the one typed for a local match, if any; the rest of the players is the record's.
    MatchLaunch matchLaunch() const;

    // Every match launcher starts from here; the variant and the room are left as they are, a
    // name typed for the last local match is forgotten.
    void resetLocalStorage();
    void setGameoverParams(GAME_MODE game_mode, TURN wonIndex, int scoreP1, int scoreP2, int price, int reward,
                           int levelPlayed, int starsEarned);

    int getTotalGamesPlayed();
    void incrementTotalGamesPlayed();
    bool isRatePending();
    void setRated();
    void setStartDate(const std::string& dateTime);
    std::string getStartDate();  // "" when never set
    void setD0Logged(int value);
    void setD1Logged(int value);
    void setD7Logged(int value);
    void setD15Logged(int value);
    void setD30Logged(int value);
    int isDay0Logged();
    int isDay1Logged();
    int isDay7Logged();
    int isDay15Logged();
    int isDay30Logged();
    int getOpenCounter();
    void setOpenCounter(int value);
    void setAge(int value);
    int getAge();
    void setGDPR_AgeShown();
    std::string getGDPR_AgeShown();
    // Reward cards 0 to 4; another index writes nothing and reads as "".
    void setRewardItemClaimed(const std::string& value, int index);
    std::string getRewardItemClaimed(int index);

private:
    LocalStorage() = default;
    LocalStorage(const LocalStorage&) = default;
    LocalStorage& operator=(const LocalStorage&) = default;
};
