#pragma once
// Slides whole-screen views in from the right and away again.
#include "platform/Components.h"

class FullViewAnimator : public engine::Component {
public:
    engine::AudioSource* audioSource = nullptr;
    engine::ClipPtr sfx_ShowPopup, sfx_HidePopup;

    void awake() override;
    void animateViewTowardsScreen(engine::GameObject* view);
    void animateViewAwayFromScreen(engine::GameObject* view, engine::GameObject* parentCanvas);
};
