/*
 * Hashes trigger names to ids and plays the clip kept under an id, if there is one.
 */
#include "menus/rewards/WheelAnimator.h"

#include <cstdint>

int WheelAnimator::StringToHash(const std::string& name) {
    // FNV-1a: stable across runs and builds.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // Dropping the top bit keeps the id from being negative.
    return int(h & 0x7fffffff);
}

void WheelAnimator::SetTrigger(int id) {
    triggered.push_back(id);
    auto it = clips.find(id);
    if (it != clips.end() && it->second) it->second();
}
