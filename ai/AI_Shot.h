#pragma once
#include "platform/Math.h"

// One candidate shot of the computer or the online bot.
struct AI_Shot {
    engine::Vec3 direction{};
    float sliderPos = 0.0f;
    float distance = 0.0f;
    bool isHardShot = false;
    engine::Vec3 strikerPos{};
    bool isReboundShot = false;
};
