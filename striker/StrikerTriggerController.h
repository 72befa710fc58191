#pragma once
// The striker body: blocked while a man lies under it at rest, solid while it moves, and its
// slide into a pocket when it falls.
#include "platform/Components.h"
#include "platform/Object.h"

class StrikerController;

class StrikerTriggerController : public engine::Component {
public:
    StrikerController* strikerController = nullptr;
    engine::Collider* capsuleCollider = nullptr;
    engine::Vec3 originalScale{1, 1, 1};
    float origScaleFactor = 1.2f;
    engine::Vec3 originalScaleDown{1, 1, 1};
    engine::Vec3 pocketGoto{};
    engine::GameObject* strikerBlocked = nullptr;
    engine::ClipPtr sfx_edge, sfx_foul, sfx_obstacle;
    engine::AudioSource* audioSource = nullptr;

    void start() override;
    void update() override;
    void onTriggerEnter(const engine::ColliderHit& other) override;
    void onTriggerStay(const engine::ColliderHit& other) override;
    void onTriggerExit(const engine::ColliderHit& other) override;
    void onCollisionEnter(const engine::ColliderHit& other) override;
    void playOneShot(const engine::ClipPtr& clip, float volume);

private:
    std::uint64_t slideTask_ = 0;
};
