#pragma once
// The match controller: set-up of every mode, the shot outcome, the turn flow, undo, seating and
// the end of the match.
#include <string>
#include <vector>

#include "match/MovesOutput.h"
#include "platform/Components.h"
#include "platform/UI.h"
#include "rules/GameTypes.h"

class StrikerController;
class PlayerManager;
class GameInfoBanner;
class ToastController;
class GameScreenHandler;
class DataManager;
class AppController;
class CheersManager;
class PopupManager;
class ChallengeTopBar;
class ColorManager;
class BoardRender;

class GameManager : public engine::Component {
public:
    // Match state
    TURN currentPlayerTurn = TURN::PLAYER_1;
    bool isGameStarting = false;
    bool isGamePaused = true;
    bool isGameWon = false;
    bool isFreeStyleMode = false;
    int BW_P1Color = 1;  // white
    int BW_P2Color = 0;  // black
    std::vector<engine::GameObject*> turnPotList;
    bool isSameTurn = false;
    bool isInFoul = false;
    bool isStrikerPotted = false;
    bool somthingPotted = false;
    bool isQueenHolding = false;
    bool isCoverPotted = false;
    engine::GameObject* queenObjectRef = nullptr;
    int totalCoinsLeft = 0, blackCoinsCount = 0, whiteCoinsCount = 0, queenCoinsCount = 0;
    TURN winnerIndex = TURN::NONE;
    SITTING_TYPE sitting_type = SITTING_TYPE::OPPOSITE_SIDE;
    engine::Vec3 originalCamEularAngles{};
    std::vector<MovesOutput> movesOutputList;
    int starsEarned = -1;
    int totalCoinsInLevel = 0, totalLivesInLevel = 0;
    int turnsAfter = 2;
    float timeLeft = 0;
    bool isFailedTimerWorking = false;
    engine::AudioSource* audioSource = nullptr;
    std::vector<engine::ClipPtr> gameMusicList;
    ChallengeTopBar* challengeTopBar = nullptr;
    AppController* appController = nullptr;
    DataManager* dataManager = nullptr;
    std::vector<engine::GameObject*> coinList;
    // Figures of the match for reports of matches that play themselves.
    int shotsTaken = 0;
    int foulsCalled = 0;

    // Scene references
    engine::GameObject* strikerController1 = nullptr;
    engine::GameObject* strikerController2 = nullptr;
    engine::GameObject* striker1 = nullptr;
    engine::GameObject* striker2 = nullptr;
    engine::GameObject* slider1 = nullptr;
    engine::GameObject* slider2 = nullptr;
    engine::GameObject* slider1Parent = nullptr;
    engine::GameObject* slider2Parent = nullptr;
    engine::GameObject* player1Complete = nullptr;
    engine::GameObject* player2Complete = nullptr;
    PlayerManager* playerManager = nullptr;
    ColorManager* colorManager = nullptr;
    GameInfoBanner* gameInfoBanner = nullptr;
    GameInfoBanner* errorInfoBanner = nullptr;
    GameInfoBanner* tipInfoBanner = nullptr;
    ToastController* toastController = nullptr;
    GameScreenHandler* gameScreenHandler = nullptr;
    engine::GameObject* topBarLocal = nullptr;
    engine::GameObject* topBarChallenges = nullptr;
    engine::GameObject* mainPanel = nullptr;
    engine::GameObject* mainCamera = nullptr;
    engine::GameObject* gamePausedPanel = nullptr;
    engine::GameObject* whichSidePopup = nullptr;
    engine::GameObject* playOnlinePopup = nullptr;
    engine::GameObject* loseReviveBg = nullptr;
    engine::Text* reviveTimerValue = nullptr;
    engine::Image* timerRunningProgress = nullptr;
    engine::GameObject* rewardPile = nullptr;
    engine::Text* rewardPileValue = nullptr;
    engine::GameObject* rewardPileDiwali = nullptr;
    engine::Text* rewardPileDiwaliValue = nullptr;
    engine::Text* txtLevelPlaying = nullptr;
    BoardRender* boardRender = nullptr;
    engine::GameObject* chatObject = nullptr;  // the match chat of online play
    CheersManager* cheersManager = nullptr;    // the game screen's own; else the data hub's

    void start() override;
    void update() override;

    // Set-up and music
    void hideLoadingView();
    void startAmbience();
    void playGameMusic();
    void toggleMusic();
    void resetGame();

    // Shot outcome
    void updateScoreForPlayer(int coinPotted, engine::GameObject* coinObj);
    void updateCoinsCounters();
    void updateScoreCall();
    bool noCoinsLeft();
    void showQueenHighlight();

    // Turn flow
    void changePlayerTurnLaunch();
    void changePlayerTurn(bool isLaunch);
    void changePlayerTurnPhase2();
    void toggleStriker1Value(bool toggleValue);
    void toggleStriker2Value(bool toggleValue);
    void startStriker1Settle();
    void startStriker2Settle();
    void showFullAds();
    void showGamePaused();
    void hideGamePaused();
    void setTimeScaleZero();
    void setTimeScaleOne();
    void showTutorialView();

    // Undo
    void updateMovesOutput();
    void undoLastMove();

    // Match end
    void showGameOverChallenges();
    void checkAndShowEndAd();
    void matchLost();
    void showHomeScene();
    void extraStrike();
    void checkShowExtraStrike();
    void showReviveView();
    void hideReviveView();
    void clickedRevive();
    void OnRewardedSuccess();
    void OnRewardedFailure();
    void reviveFailedGameover();
    void showPlayOnline();
    void hidePlayOnline();
    void playOnlineYesAction();
    void playOnlineNoAction();
    void loadNextLevelTest();

    // Cheers, banners and seating
    void showHappyMessage(const std::string& message);
    void showWhichSide();
    void hideWhichSide();
    void setSameSide();
    void setOppositeSide();
    void setOppositeNoRotation();
    void fixView();

    StrikerController* striker(int player) const;
    CheersManager* cheers() const;
    PopupManager* popups() const;
    std::string playerName() const;
    std::string guestName() const;

private:
    void prepareMode();
    void returnQueen();
    void toggleStriker(int player, bool toggleValue);
    void startStrikerSettle(int player);
    void comboText(const std::string& text);
    int comboCount() const;
    std::string avatarFor(const std::string& index) const;
};
