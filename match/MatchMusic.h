#pragma once
// The match's music: two loops taking turns from one match to the next.
#include <vector>

#include "platform/Components.h"

class GameManager;

class MatchMusic {
public:
    explicit MatchMusic(GameManager& gm) : gm_(gm) {}
    engine::AudioSource* audioSource = nullptr;
    std::vector<engine::ClipPtr> gameMusicList;

    void load();
    void startAmbience();
    void playGameMusic();
    void toggleMusic();

private:
    GameManager& gm_;
};
