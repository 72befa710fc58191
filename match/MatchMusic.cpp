#include "match/MatchMusic.h"

#include "platform/Resources.h"
#include "progress/SoundSettings.h"

using namespace engine;

void MatchMusic::load(GameObject* owner, int* track) {
    track_ = track;
    audioSource = owner->addComponent<AudioSource>();
    Resources& r = Resources::instance();
    gameMusicList = {r.loadClip("Sounds/music_drum"), r.loadClip("Sounds/music_background")};
}

void MatchMusic::startAmbience() {
    int& idx = *track_;
    ++idx;
    if (idx >= int(gameMusicList.size())) idx = 0;
    if (!audioSource || gameMusicList.empty()) return;
    audioSource->stop();
    audioSource->clip = gameMusicList[size_t(idx)];
    audioSource->loop = true;
    audioSource->volume = 0.2f;
    playGameMusic();
}

void MatchMusic::playGameMusic() {
    if (!audioSource) return;
    if (SoundSettings::musicOn()) {
        if (!audioSource->isPlaying()) audioSource->play();
    } else {
        audioSource->stop();
    }
}

void MatchMusic::toggleMusic() {
    if (audioSource) audioSource->stop();
    startAmbience();
}
