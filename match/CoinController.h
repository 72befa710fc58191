#pragma once
// One carrom man: its type, its sounds, its drop into a pocket and the glides the rules ask for.
#include <functional>
#include <string>

#include "platform/Components.h"
#include "platform/Object.h"
#include "rules/GameTypes.h"
#include "rules/Match.h"

// What a man tells the match it is in, handed over by the scene; a man without a match just falls.
struct ManHost {
    std::function<void()> dropped;      // it fell into a pocket
    std::function<void()> arrived;      // it is back on its spot after a glide
    std::function<void()> extraStrike;  // it fell into the pocket that showed the extra striker
};

class CoinController : public engine::Component {
public:
    // Taken from the rules, so coinType can be handed to them without translation.
    static constexpr int COIN_BLACK = rules::BLACK;
    static constexpr int COIN_WHITE = rules::WHITE;
    static constexpr int COIN_QUEEN = rules::QUEEN;
    static constexpr int TYPE_OBSTACLE_SP1 = 3;
    static constexpr int TYPE_OBSTACLE_SP2 = 4;
    static constexpr int TYPE_OBSTACLE_SP3 = 5;
    static constexpr int TYPE_OBSTACLE_SQ1 = 6;
    static constexpr int TYPE_OBSTACLE_SQ2 = 7;
    static constexpr int TYPE_OBSTACLE_SQ3 = 8;

    // Scene data
    int coinType = COIN_BLACK;
    int coinIndex = 0;  // which man of the rosette it is (its sounds are its own)
    bool challengeLevel = false;  // a level: a pocketed man flies to the count of men to go
    engine::GameObject* p1_GotoB = nullptr;
    engine::GameObject* p1_GotoW = nullptr;
    engine::GameObject* p2_GotoB = nullptr;
    engine::GameObject* p2_GotoW = nullptr;
    engine::GameObject* p1_GotoQ = nullptr;
    engine::GameObject* p2_GotoQ = nullptr;
    engine::GameObject* challenge_Goto = nullptr;

    // State
    engine::Vec3 coinPos{};
    engine::Vec3 coinScale{1, 1, 1};
    float scaleDownFactor = 1.2f;
    engine::Vec3 coinScaleDown{1, 1, 1};
    bool isCoinActive = false;
    bool isResettingCoin = false;
    bool isUndoing = false;
    engine::Vec3 undoLastPos{};
    bool isChallengeCoin = false;
    bool flyingToTray = false;  // on its way from the pocket to a player's tray
    engine::Vec3 challengeCoinPos{};
    engine::Vec3 pocketGoto{};
    engine::Vec3 gotoPos{};
    engine::GameObject* coinHighLight = nullptr;  // the ring round the queen to be claimed
    ManHost host;
    engine::ClipPtr sfx_puck_hits_edge, sfx_puck_hits_puck, sfx_striker_hits_puck, sfx_puck_pot, sfx_obstacle;
    engine::AudioSource* audioSource = nullptr;

    void start() override;
    void update() override;
    void onCollisionEnter(const engine::ColliderHit& other) override;
    void onTriggerEnter(const engine::ColliderHit& other) override;

    void disappearCoin();
    void moveToPlayer();
    // Flies to the tray of that player for this man's colour.
    void moveToPlayer(TURN player);
    void resetCoinToPos();
    void resetCoinDelay();
    void undoCoinToPos(engine::Vec3 undoPos);
    // Once it has sunk into its pocket it flies on to `player`'s tray (a man the shot credits).
    void flyWhenPocketed(TURN player);
    // Back in its pocket out of sight, out of play: the queen waiting for its cover again.
    void waitInPocket();
    void playOneShotAudio(const engine::ClipPtr& clip, float volume);
    void showHighlight(bool show);

    // Looked up afresh on each call and null when the object has none, so callers test the result.
    engine::Rigidbody* body() const { return getComponent<engine::Rigidbody>(); }
    engine::Collider* collider() const { return getComponent<engine::Collider>(); }

private:
    void setSolid(bool solid);
    void startPocketing();
    std::uint64_t pocketTask_ = 0;
    std::uint64_t flightTask_ = 0;
    TURN flyOnTo_ = TURN::NONE;  // the tray it flies to once it has sunk
};
