#pragma once
// The star bar of a level's top bar: a fill that rises towards its goal at one unit a second, and
// the three stars that pop in as it passes their marks. The goal comes from the level's rules.
#include <cstdint>

#include "platform/Object.h"
#include "platform/UI.h"

class StarbarLoader : public engine::Component {
public:
    engine::Image* starbarValueBar = nullptr;  // fill 0 to 1
    engine::GameObject* starMain1 = nullptr;
    engine::GameObject* starMain2 = nullptr;
    engine::GameObject* starMain3 = nullptr;
    engine::GameObject* starBase1 = nullptr;
    engine::GameObject* starBase2 = nullptr;
    engine::GameObject* starBase3 = nullptr;
    float currentVal = 0;  // the fill shown
    float prevVal = 0;     // the goal it heads for
    bool star1Earned = false;
    bool star2Earned = false;
    bool star3Earned = false;

    void resetStarBar();
    void updateStarBar(int targetsLeft, int totalTargets, int starsEarned);
    // Stars shown so far.
    int starsShown() const { return int(star1Earned) + int(star2Earned) + int(star3Earned); }

private:
    void popStars();
    std::uint64_t fillTask_ = 0;
};
