#pragma once
// The power of a person's pull, readable over the whole pull: a ring of segments round the striker
// that closes from the finger's side toward the aim as the pull grows from the shortest counted
// drag to the longest, lit from a calm blue-green to a hot red. The striker's own power circle keeps
// its place under it.
#include <vector>

#include "platform/Components.h"

class StrikerController;
class StrikerTouch;

class PowerGauge : public engine::Component {
public:
    std::vector<StrikerTouch*> hands;  // the striker being pulled shows its power
    std::vector<engine::GameObject*> ticks;  // evenly round the ring
    static constexpr float kInnerRadius = 0.40f;  // world units, at the softest pull
    static constexpr float kGrowth = 0.06f;       // the ring widens this much at the hardest

    // The pull as a part of its range: 0 at the shortest counted drag, 1 at the longest.
    static float pullFraction(const StrikerController& s);
    // The colour of a pull: calm to hot.
    static engine::Color heat(float fraction);

    void start() override;
    void lateUpdate() override;
    bool isShowing() const { return showing_; }
    int litTicks() const { return lit_; }

private:
    void hide();
    bool showing_ = false;
    int lit_ = 0;
};
