#pragma once
// One player's striker: placement on the baseline, the glide onto it when a turn is handed out,
// the slingshot drag, the shot and the watch for the end of the shot. For the computer it runs
// the search of ai/ and plays the chosen shot like a hand would.
#include <vector>

#include "ai/BoardModel.h"
#include "ai/ChampionSearch.h"
#include "ai/ClubSearch.h"
#include "ai/ComputerSearch.h"
#include "ai/Widening.h"
#include "platform/Components.h"
#include "platform/Object.h"
#include "progress/ComputerLevel.h"
#include "rules/BoardDimensions.h"
#include "rules/GameTypes.h"
#include "striker/StrikerHost.h"

class StrikerBaseMover;

class StrikerController : public engine::Component {
public:
    static constexpr float THRUS_THRESTHOLD = board::kMinThrust;
    static constexpr float MAX_THRUST = board::kMaxThrust;

    // Tuning
    float step = 360.0f;
    float minDist = 0.3f;
    float maxDist = 1.5f;
    float minScale = 0.9f;
    int scaleMultiplyer = 4;
    float maxScaleFactor = 2.5f;
    float scaleCancelCheck = 1.0f;
    float minScaleValue = 0.5f;
    int thrustMultiplyer = 3000;

    // Placement
    TURN thisPlayer = TURN::PLAYER_1;
    engine::GameObject* visualObject = nullptr;
    StrikerBaseMover* strikerBaseMover = nullptr;
    bool isStrikerRested = true;
    bool isStrikerBlocked = false;
    bool isControllerAI = false;
    bool isSettling = false;  // coming back onto the baseline; touches wait
    // A striker comes back onto its baseline with a short fade, never across the board.
    static constexpr float kReturnSeconds = 0.35f;
    engine::Vec3 strikerBasePos{}, strikerBaseRot{}, strikerBaseScale{1, 1, 1};
    engine::Vec3 strikerControllerPos{}, strikerControllerRot{};
    engine::GameObject* spawnOuterRef = nullptr;
    engine::GameObject* glowCircleObject = nullptr;
    engine::GameObject* powerCircleObject = nullptr;
    engine::GameObject* strikerBlockedGlowObject = nullptr;
    engine::GameObject* slider = nullptr;  // the baseline slider's object, shown on this player's turns

    // Aim and shot
    bool isMouseDown = false;
    engine::Vec3 mouseDownPos{};
    float thrust = 0.0f;
    bool strikerThrusted = false;
    engine::Camera* mainCameraRef = nullptr;
    StrikerHost gameManager;  // the match it plays in
    engine::ClipPtr sfx_strikershot;
    engine::AudioSource* audioSource = nullptr;

    // The computer's search: the men it may aim at (by index) and what it found.
    std::vector<int> validP1List, validP2List;
    ai::Candidates shots;
    float sliderPos = -1.35f;
    float aiDist = -1.0f;
    bool isAiFinalPhase = false;
    // How the computer plays this striker: the first search above, or a level that plans.
    AI_LEVEL level = AI_LEVEL::CLASSIC;
    // The board as the computer rebuilds it off screen (set by the scene), and the board now.
    std::shared_ptr<const ai::BoardModel> boardModel;
    ai::BoardState boardSnapshot() const;
    // How Champion thinks (default: what this machine's cores allow) and how steady Club's hand is.
    std::optional<ai::ChampionSettings> championSettings;
    ai::ClubHand clubHand;
    // The planned shot the striker is about to play, and what its plan expects.
    bool hasPlan = false;
    ai::Plan plan;
    int plansCut = 0;  // plans the thinking time cut short, for reports

    void awake() override;
    void start() override;
    void update() override;
    void onPointerDown() override;
    void onPointerUp() override;

    // The turn is handed to this striker (`passed`: it comes from the other player) or taken from
    // it. Only the striker on turn is on the board: the idle one is hidden, without a collider,
    // parked at its spawn point off the board.
    void takeTurn(bool passed);
    void leaveTurn();
    bool isOnBoard() const;
    // Tints every picture of the body: `light` 1 is its own colours, 0 black; `alpha` its opacity.
    void tintBody(float light, float alpha);
    // The clock ran out: a drag in progress is dropped.
    void cancelAim();

    void setThrustedTrue();
    bool isRested() const;
    void changePlayerTurn();
    void playStrikerShotSound();
    void resetCoins();
    void resetCoinsSettled();

    virtual void isAIWorking();
    virtual void isAIWorkingPhase1();
    void isAIWorkingPhase2();
    void probeHere(const ai::SearchBoard& board);
    void isAIWorkingPhase3();
    void isAIWorkingPhase4();
    void onDestroy() override;
    void addToAI_ShotList(engine::Vec3 dir, float distance, float slider, bool isPocket, bool isHardShot, float x,
                          float y, float z, bool isBoundary);

    engine::Rigidbody* body() const;
    engine::Collider* bodyCollider() const;
    // The shot itself: the body turns solid and takes the thrust along its facing for one step.
    // Nothing happens when the match does not take a shot from this striker now.
    void shoot(float thrustValue, bool byPerson = false);

protected:
    // A person's shot tells the tutorial pages, while they show, that it has been played.
    virtual bool tellsTutorialPages() const { return true; }

private:
    bool refusesTouch() const;
    void settle();
    ai::SearchBoard searchBoard() const;
    void dragFrame();
    void endOfShotFrame();
    void updateRings();
    void playOneShot(const engine::ClipPtr& clip, float volume);
    std::uint64_t settleTask_ = 0;
    std::vector<engine::Vec3> homeSpots_;  // where the men started: where a man sent home returns to
    // The planning levels' turn: the search runs from the hand-out until the plan is shown.
    void startPlanning();
    void waitForPlan();
    void classicSweep();
    bool clubChoice();
    ai::Reach reach() const;
    void showPlan(const ai::Plan& p);
    ai::ChampionSearch champion_;
    std::uint64_t planTask_ = 0;
    double shotDue_ = 0;
    std::vector<std::pair<engine::SpriteRenderer*, engine::Color>> bodyPictures_;
};
