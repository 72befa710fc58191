#pragma once
// The match's music: two loops taking turns from one match to the next.
#include <vector>

#include "platform/Components.h"

class MatchMusic {
public:
    engine::AudioSource* audioSource = nullptr;
    std::vector<engine::ClipPtr> gameMusicList;

    // Plays on `owner`; `track` is the turn of the loops, kept from one match to the next.
    void load(engine::GameObject* owner, int* track);
    void startAmbience();
    void playGameMusic();
    void toggleMusic();

private:
    int* track_ = nullptr;
};
