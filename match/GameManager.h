#pragma once
// The match controller: the scene's adapter to the rules. It sets the match up from the match
// settings, takes what happens on the board (a man drops, the striker falls, everything is still,
// the clock runs out), lets the rules decide, and has the outcome shown; the turn flow runs on its
// named delayed calls. The match itself is the plain data in `match`.
#include <string>
#include <vector>

#include "match/ChallengeFlow.h"
#include "match/MatchEnd.h"
#include "match/MatchMusic.h"
#include "match/MatchOpening.h"
#include "match/MatchPresenter.h"
#include "match/MatchSeating.h"
#include "menus/SettingsManager.h"
#include "platform/Components.h"
#include "platform/UI.h"
#include "rules/Match.h"
#include "rules/Undo.h"
#include "striker/StrikerHost.h"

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

class GameManager : public engine::Component, public GameMusic {
public:
    // The match, as the rules see it, and the snapshots of its turns for undo.
    rules::MatchState match;
    std::vector<rules::Snapshot> movesOutputList;
    // The men of the board; a man's index here is its index in `match`.
    std::vector<engine::GameObject*> coinList;

    // Flow of the screen around the rules.
    bool isGameStarting = false;  // the opening: no clock, no "wins another turn"
    bool isGamePaused = true;     // a popup or the loading cover is up: the striker takes no touch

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
    ChallengeTopBar* challengeTopBar = nullptr;
    AppController* appController = nullptr;
    DataManager* dataManager = nullptr;

    // The parts of the controller, each with its own share of the screen.
    MatchOpening opening{*this};
    MatchPresenter presenter{*this};
    MatchEnd ending{*this};
    ChallengeFlow challenge{*this};
    MatchSeating seating{*this};
    MatchMusic music{*this};

    void start() override;
    void update() override;
    void onDestroy() override;

    // What the rules say, for the scene and the other components.
    TURN currentPlayerTurn() const { return match.turn; }
    TURN winnerIndex() const { return match.winner; }
    bool isGameWon() const { return match.phase == rules::TurnPhase::Over; }
    bool isFreeStyleMode() const { return match.freestyle; }
    bool isQueenHolding() const { return rules::waitingQueen(match) >= 0; }
    bool isStrikerPotted() const { return match.shot.strikerPocketed; }
    int indexOf(const engine::GameObject* man) const;

    // Set-up and music
    void hideLoadingView();
    void startAmbience() { music.startAmbience(); }
    void playGameMusic() override { music.playGameMusic(); }
    void toggleMusic() { music.toggleMusic(); }
    void resetGame();
    // Shows the layered board of the board composer, or hides it again.
    void toggleBoardRenderer();

    // What happens on the board
    void updateScoreForPlayer(int coinPotted, engine::GameObject* coinObj);
    void manArrived(engine::GameObject* coinObj);
    void clockRanOut();
    void showQueenHighlight();

    // What the strikers report (handed to them as their StrikerHost).
    bool acceptsShotFrom(TURN player) const;
    void strikerSettled(TURN player);
    bool strikerReleased(TURN player, bool byPerson);
    void strikerPocketed(TURN player);
    void strikerAtRest(TURN player);


    // Turn flow
    void changePlayerTurnLaunch();
    void changePlayerTurn(bool isLaunch);
    void changePlayerTurnPhase2();
    void toggleStriker1Value(bool toggleValue) { toggleStriker(1, toggleValue, !match.sameTurn); }
    void toggleStriker2Value(bool toggleValue) { toggleStriker(2, toggleValue, !match.sameTurn); }
    void showFullAds();
    void showGamePaused();
    void hideGamePaused();
    void setTimeScaleZero();
    void setTimeScaleOne();
    void showTutorialView();

    // Undo
    void updateMovesOutput();
    void undoLastMove();

    // Match end (MatchEnd)
    void showGameOverChallenges() { ending.showGameOverChallenges(); }
    void checkAndShowEndAd() { ending.checkAndShowEndAd(); }
    void matchLost() { ending.matchLost(); }
    void showHomeScene() { ending.showHomeScene(); }
    void extraStrike() { ending.extraStrike(); }
    void checkShowExtraStrike() { ending.checkShowExtraStrike(); }
    void showReviveView() { ending.showReviveView(); }
    void hideReviveView() { ending.hideReviveView(); }
    void clickedRevive() { ending.clickedRevive(); }
    void OnRewardedSuccess() { ending.OnRewardedSuccess(); }
    void OnRewardedFailure() { ending.OnRewardedFailure(); }
    void reviveFailedGameover() { ending.reviveFailedGameover(); }
    void showPlayOnline() { ending.showPlayOnline(); }
    void hidePlayOnline() { ending.hidePlayOnline(); }
    void playOnlineYesAction() { ending.playOnlineYesAction(); }
    void playOnlineNoAction() { ending.playOnlineNoAction(); }
    void loadNextLevelTest() { challenge.loadNextLevelTest(); }

    // Levels (ChallengeFlow)
    void setCoinsForChallege() { challenge.setCoinsForChallege(); }
    void setCoinsForSkillShot() { challenge.setCoinsForSkillShot(); }

    // Cheers, banners and seating (MatchSeating)
    void showHappyMessage(const std::string& message) { presenter.showHappyMessage(message); }
    void showWhichSide() { seating.showWhichSide(); }
    void hideWhichSide() { seating.hideWhichSide(); }
    void setSameSide() { seating.setSameSide(); }
    void setOppositeSide() { seating.setOppositeSide(); }
    void setOppositeNoRotation() { seating.setOppositeNoRotation(); }
    void fixView() { seating.fixView(); }

    StrikerController* striker(int player) const;
    CheersManager* cheers() const;
    PopupManager* popups() const;
    std::string playerName() const;
    std::string guestName() const;

private:
    void setUpMatch();
    // `passed`: the turn comes from the other player, so the striker glides in from its spawn point.
    void toggleStriker(int player, bool toggleValue, bool passed);
    void endMatch();
    // International carrom: a man given back placed on the board, and the next board.
    void placeDues(const std::vector<int>& dues);
    void nextBoard();
    bool endWhenSettled_ = false;  // decided; it ends once every man sent home has arrived
};
