#pragma once
// One player's striker: placement on the baseline, the slingshot drag, the shot and the watch
// for the end of the shot. The computer's search lives here too.
#include <vector>

#include "platform/Components.h"
#include "platform/Object.h"
#include "rules/GameTypes.h"
#include "striker/AI_Shot.h"

class GameManager;
class StrikerBaseMover;
class CoinController;

class StrikerController : public engine::Component {
public:
    static constexpr float THRUS_THRESTHOLD = 200.0f;
    static constexpr float MAX_THRUST = 18000.0f;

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
    engine::Vec3 strikerBasePos{}, strikerBaseRot{}, strikerBaseScale{1, 1, 1};
    engine::Vec3 strikerControllerPos{}, strikerControllerRot{};
    engine::GameObject* spawnOuterRef = nullptr;
    engine::GameObject* glowCircleObject = nullptr;
    engine::GameObject* powerCircleObject = nullptr;
    engine::GameObject* strikerBlockedGlowObject = nullptr;

    // Aim and shot
    bool isMouseDown = false;
    engine::Vec3 mouseDownPos{};
    float thrust = 0.0f;
    bool strikerThrusted = false;
    engine::Camera* mainCameraRef = nullptr;
    GameManager* gameManager = nullptr;
    std::vector<engine::GameObject*> coinList;
    engine::ClipPtr sfx_strikershot;
    engine::AudioSource* audioSource = nullptr;

    // The computer's search
    std::vector<CoinController*> validP1List, validP2List;
    std::vector<AI_Shot> pocketList, nonPocketList, boundaryList;
    float sliderPos = -1.35f;
    float aiDist = -1.0f;
    bool isAiFinalPhase = false;

    void awake() override;
    void start() override;
    void update() override;
    void onPointerDown() override;
    void onPointerUp() override;

    void setThrustedTrue();
    bool isRested() const;
    void changePlayerTurn();
    void playStrikerShotSound();
    void resetCoins();
    void resetCoinsSettled();

    void isAIWorking();
    void isAIWorkingPhase1();
    void isAIWorkingPhase2();
    void isAIWorkingPhase3();
    void isAIWorkingPhase4();
    void addToAI_ShotList(engine::Vec3 dir, float distance, float slider, bool isPocket, bool isHardShot, float x,
                          float y, float z, bool isBoundary);

    engine::Rigidbody* body() const;
    engine::Collider* bodyCollider() const;
    // The shot itself: the body turns solid and takes the thrust along its facing for one step.
    void shoot(float thrustValue);

private:
    bool refusesTouch() const;
    bool overlapsAMan(engine::Vec3 at) const;
    void dragFrame();
    void endOfShotFrame();
    void updateRings();
    void playOneShot(const engine::ClipPtr& clip, float volume);
};
