#pragma once
// The computer's turn with a striker: it runs the search of ai/ from the hand-out (the sweep of the
// baseline, Club's cuts, Champion's plan), moves the striker to the chosen spot, turns it, shows
// the power and plays the shot like a hand would. It lives beside its StrikerController.
#include <memory>
#include <optional>
#include <vector>

#include "ai/BoardModel.h"
#include "ai/BotSearch.h"
#include "ai/ChampionSearch.h"
#include "ai/ClubSearch.h"
#include "ai/ComputerSearch.h"
#include "ai/Widening.h"
#include "platform/Components.h"
#include "progress/ComputerLevel.h"

class StrikerController;

class ComputerStriker : public engine::Component {
public:
    StrikerController* striker = nullptr;

    // The search: the men it may aim at (by index) and what it found.
    std::vector<int> validP1List, validP2List;
    ai::Candidates shots;
    float sliderPos = -1.35f;
    float aiDist = -1.0f;
    bool isAiFinalPhase = false;  // the choice is made: the striker turns and its power shows
    // How the computer plays this striker: the first search above, or a level that plans.
    AI_LEVEL level = AI_LEVEL::CLASSIC;
    // The board as the computer rebuilds it off screen (set by the scene), and the board now.
    std::shared_ptr<const ai::BoardModel> boardModel;
    ai::BoardState boardSnapshot() const;
    // How the planner thinks (default: what this machine's cores allow; a rung looks at no more
    // candidates than its own and plays with its own hand) and how steady Club's hand is.
    std::optional<ai::ChampionSettings> championSettings;
    ai::ClubHand clubHand;
    // The planned shot the striker is about to play, and what its plan expects.
    bool hasPlan = false;
    ai::Plan plan;
    int plansCut = 0;  // plans the thinking time cut short, for reports
    // Online the opponent is the bot: it searches from its hidden sample strikers and wanders
    // along its baseline while it "thinks".
    bool online = false;
    bool isStrikerAnimating = false;
    std::vector<float> sliderOPList;  // the 30 spots it wanders among
    int opCounter = 0;

    void start() override;
    void update() override;
    void onDestroy() override;

    // The turn is handed to the computer.
    void isAIWorking();
    void isAIWorkingPhase1();
    void isAIWorkingPhase2();
    void probeHere(const ai::SearchBoard& board);
    void isAIWorkingPhase3();
    void isAIWorkingPhase4();
    void isHOPWorkingPhase1();
    void isHOPWorkingPhase2();
    void isHOPWorkingPhase3();
    void animateStriker();
    void addToAI_ShotList(engine::Vec3 dir, float distance, float slider, bool isPocket, bool isHardShot, float x,
                          float y, float z, bool isBoundary);
    // The turn is over before the shot (the clock ran out, the turn was taken away).
    void cancel();

private:
    ai::SearchBoard searchBoard() const;
    // The planning levels' turn: the search runs from the hand-out until the plan is shown.
    void startPlanning();
    // How this level's planner thinks and strays, on this machine.
    ai::ChampionSettings planning() const;
    void waitForPlan();
    void classicSweep();
    bool clubChoice();
    ai::Reach reach() const;
    void showPlan(const ai::Plan& p);
    void moveTo(float x);
    std::vector<engine::Vec3> homeSpots_;  // where the men started: where a man sent home returns to
    ai::ChampionSearch champion_;
    bool searchPrepared_ = false;
    std::uint64_t planTask_ = 0;
    double shotDue_ = 0;
};
