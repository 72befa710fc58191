#pragma once
// The match controller: the scene's adapter to the rules. The scene hands it the whole match once
// (MatchContext); it takes what happens on the board (a man drops, the striker falls, everything
// is still, the clock runs out), lets the rules decide, and has its parts show the outcome. The
// turn flow runs on its named delayed calls; the match itself is plain data (`match()`).
#include <array>
#include <string>
#include <vector>

#include "match/ChallengeFlow.h"
#include "match/MatchContext.h"
#include "match/MatchEnd.h"
#include "match/MatchMusic.h"
#include "match/MatchOpening.h"
#include "match/MatchPresenter.h"
#include "match/MatchSeating.h"
#include "platform/Components.h"
#include "rules/Match.h"
#include "rules/Undo.h"

class GameManager : public engine::Component {
public:
    // The pace of the match, from the end of a shot: the next turn after a shot that sank
    // nothing, after one that sank a man (its flight to the tally), at the launch and after a
    // skipped turn; and the results once the match is decided.
    static constexpr float kWaitAfterNothing = 0.4f;
    static constexpr float kWaitAfterPot = 0.8f;
    static constexpr float kLaunchWait = 1.0f;
    static constexpr float kResultsWait = 0.5f;
    // The tense loop plays once this few men are left on the board.
    static constexpr int kTenseMenLeft = 5;

    // Takes the match as the scene built it, and checks it whole.
    void wire(MatchContext context);

    void start() override;
    void update() override;
    void onDestroy() override;

    // What the rules say, for the scene and the tests.
    const rules::MatchState& match() const { return match_; }
    const MatchLaunch& launch() const { return context_.launch; }
    const std::vector<engine::GameObject*>& coinList() const { return coinList_; }
    size_t movesSaved() const { return movesOutputList_.size(); }
    bool isGameStarting() const { return isGameStarting_; }
    bool isGamePaused() const { return isGamePaused_; }
    TURN currentPlayerTurn() const { return match_.turn; }
    TURN winnerIndex() const { return match_.winner; }
    bool isGameWon() const { return match_.phase == rules::TurnPhase::Over; }
    bool isQueenHolding() const { return rules::waitingQueen(match_) >= 0; }
    bool isStrikerPotted() const { return match_.shot.strikerPocketed; }
    StrikerController* striker(int player) const { return context_.views.strikers[player == 2 ? 1 : 0]; }
    ComputerStriker* computer(int player) const { return context_.views.computers[player == 2 ? 1 : 0]; }
    const std::string& playerName(TURN player) const { return presenter_.nameOf(player); }
    const ChallengeFlow& challenge() const { return challenge_; }
    const MatchEnd& ending() const { return ending_; }
    const MatchMusic& music() const { return music_; }
    // Tests set a position up here (a score, whose turn, the strikes left); the game never does.
    rules::MatchState& arrangeForTests() { return match_; }

    // Set-up and music
    void hideLoadingView();
    void startAmbience() { music_.startAmbience(); }
    void playGameMusic() { music_.playGameMusic(); }
    void toggleMusic() { music_.toggleMusic(); }
    void resetGame();

    // What happens on the board
    void updateScoreForPlayer(int man);
    void manArrived(int man);
    void extraStrike() { challenge_.extraStrike(match_); }
    void clockRanOut();
    void showQueenHighlight() { presenter_.showQueenHighlight(match_); }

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
    void showGamePaused();
    void hideGamePaused();
    void setTimeScaleZero();
    void setTimeScaleOne();
    void showTutorialView();

    // Undo: the last shot of the player on turn, once a turn, while they aim.
    void updateMovesOutput();
    void undoLastMove();
    bool canUndo() const;

    // Match end
    void showGameOverChallenges() { ending_.showGameOverChallenges(); }
    void checkAndShowEndAd() { ending_.checkAndShowEndAd(); }
    void showHomeScene();
    void checkShowExtraStrike() { challenge_.checkShowExtraStrike(match_); }
    void clickedRevive() { ending_.clickedRevive(); }
    void reviveFailedGameover() { ending_.reviveFailedGameover(); }
    void playOnlineYesAction();
    void playOnlineNoAction();
    // Testers: the family's progress one on, the next level, the scene again.
    void loadNextLevelTest();

    // Seating
    void setSameSide() { seating_.setSameSide(); }
    void setOppositeSide() { seating_.setOppositeSide(); }
    void setOppositeNoRotation() { seating_.setOppositeNoRotation(); }

private:
    void hostStrikers();
    void setUpLevel();
    void playersSeated();
    void revivePaidOut();
    // `passed`: the turn comes from the other player, so the striker glides in from its spawn point.
    void toggleStriker(int player, bool toggleValue, bool passed);
    void nextStrike();
    bool nearTheEnd() const;
    void endMatch();
    // International carrom: a man given back placed on the board, and the next board.
    void placeDues(const std::vector<int>& dues);
    void nextBoard();

    MatchContext context_;
    rules::MatchState match_;
    std::vector<rules::Snapshot> movesOutputList_;
    std::vector<engine::GameObject*> coinList_;  // the men, by their index in the match
    std::vector<std::array<int, 2>> boardsWon_;   // international: each board's points, by player
    bool isGameStarting_ = false;  // the opening: no clock, no "wins another turn"
    void watchOnline();
    bool onlineExiting_ = false;
    bool isGamePaused_ = true;     // a popup or the loading cover is up: the striker takes no touch
    bool endWhenSettled_ = false;  // decided; it ends once every man sent home has arrived
    bool undoneThisTurn_ = false;  // this turn's undo is spent

    MatchOpening opening_;
    MatchPresenter presenter_;
    MatchSeating seating_;
    ChallengeFlow challenge_;
    MatchEnd ending_;
    MatchMusic music_;
};
