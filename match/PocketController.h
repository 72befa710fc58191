/*
 * Declares the pocket component. Its particle systems are plain pointers that may stay null, in
 * which case that effect is skipped while the flags still record what was last asked for.
 */
#pragma once
// A corner pocket: its effects and, in challenge levels, the extra-strike icon.
#include "platform/Object.h"
#include "platform/Particles.h"

class PocketController : public engine::Component {
public:
    engine::ParticleSystem* pQ = nullptr;
    engine::ParticleSystem* pStars = nullptr;
    engine::ParticleSystem* pStriker = nullptr;
    engine::ParticleSystem* pGlove = nullptr;
    bool isShowingStriker = false;
    bool isShowingGlove = false;

    void start() override;
    void onTriggerEnter(const engine::ColliderHit& other) override;
    void showExtraStriker();
    void hideExtraStriker();
    void extraStrikeClaimed();
    void showGlove();
    void hideGlove();
};
