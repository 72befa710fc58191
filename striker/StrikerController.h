#pragma once
// One player's striker and its shot: the turn handed to it and taken from it, its return onto the
// baseline, the shot itself and the watch for the end of the shot. Who plays it stands above it: a
// person's hand (StrikerTouch) and the computer (ComputerStriker), wired in by the scene. A
// striker without a host (the practice board) plays in no match.
#include <functional>
#include <vector>

#include "platform/Components.h"
#include "platform/Object.h"
#include "rules/BoardDimensions.h"
#include "rules/GameTypes.h"
#include "striker/StrikerHost.h"

class StrikerBaseMover;

// Who plays a striker besides the match: told of the computer's turn and of a dropped aim, and
// asked whether a hand or the computer holds the striker (no shot has begun).
struct StrikerPlayers {
    std::function<void()> computerTurn;
    std::function<void()> drop;
    std::function<bool()> holding;
};

class StrikerController : public engine::Component {
public:
    static constexpr float THRUS_THRESTHOLD = board::kMinThrust;
    static constexpr float MAX_THRUST = board::kMaxThrust;

    // Tuning of the pull, a person's and the computer's: a pull of d units gives
    // d x scaleMultiplyer x thrustMultiplyer, and the power ring grows with it.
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

    // The end of a shot is watched for from shortly after the release, and then often, so that
    // the next turn comes as soon as everything is still.
    static constexpr float kWatchFrom = 0.25f;
    static constexpr float kWatchEvery = 0.1f;

    // The shot
    float thrust = 0.0f;
    bool strikerThrusted = false;
    StrikerHost gameManager;  // the match it plays in
    StrikerPlayers players;   // a person's hand and the computer
    engine::ClipPtr sfx_strikershot;
    engine::AudioSource* audioSource = nullptr;

    void start() override;
    void update() override;

    // The turn is handed to this striker (`passed`: it comes from the other player) or taken from
    // it. Only the striker on turn is on the board: the idle one is hidden, without a collider,
    // parked at its spawn point off the board.
    void takeTurn(bool passed);
    void leaveTurn();
    bool isOnBoard() const;
    // Tints every picture of the body: `light` 1 is its own colours, 0 black; `alpha` its opacity.
    void tintBody(float light, float alpha);
    // The clock ran out: a drag in progress is dropped, the computer stops thinking.
    void cancelAim();
    // Whether a person's touch may take the striker now.
    bool takesTouch() const;

    void setThrustedTrue();
    bool isRested() const;
    void changePlayerTurn();
    void playStrikerShotSound();
    void resetCoins();
    void resetCoinsSettled();

    engine::Rigidbody* body() const;
    engine::Collider* bodyCollider() const;
    // The shot itself: the body turns solid and takes the thrust along its facing for one step.
    // Nothing happens when the match does not take a shot from this striker now.
    void shoot(float thrustValue, bool byPerson = false);

private:
    void settle();
    void endOfShotFrame();
    void updateRings();
    void playOneShot(const engine::ClipPtr& clip, float volume);
    std::uint64_t settleTask_ = 0;
    std::vector<std::pair<engine::SpriteRenderer*, engine::Color>> bodyPictures_;
};
