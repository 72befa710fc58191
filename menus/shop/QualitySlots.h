#pragma once
// One quality bar of a striker in the shop: a row of slots, the first `count` of them filled.
#include <vector>

#include "platform/UI.h"

enum class QUALITY { POWER = 0, AIM = 1, TIME = 2 };

class QualitySlots : public engine::Component {
public:
    QUALITY quality = QUALITY::POWER;
    std::vector<engine::Image*> slots;
    engine::Color addedColor{1, 1, 1, 1};
    engine::Color notAddedColor{1, 1, 1, 0.2f};

    void setActiveSlots(int count);
};
