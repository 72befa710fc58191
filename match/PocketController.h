#pragma once
// A corner pocket: its effects and, in challenge levels, the extra-strike icon. Its index (0 to 3)
// tells which pocket it is to what falls into it.
#include "platform/Object.h"
#include "platform/Particles.h"

class PocketController : public engine::Component {
public:
    int index = 0;
    bool challengeLevel = false;  // only a level shows the extra striker and the glove
    engine::ParticleSystem* pQ = nullptr;
    engine::ParticleSystem* pStars = nullptr;
    engine::ParticleSystem* pStriker = nullptr;
    engine::ParticleSystem* pGlove = nullptr;
    bool isShowingStriker = false;
    bool isShowingGlove = false;

    void start() override;
    // A man fell into it: stars, or the queen's own.
    void manFell(bool queen);
    void showExtraStriker();
    void hideExtraStriker();
    void extraStrikeClaimed();
    void showGlove();
    void hideGlove();
};
