#pragma once
// The match's music: its own loop, and a tense one once the end of the match is near, each
// cross-faded into the other on the run's music player.
#include "platform/MusicPlayer.h"

class MatchMusic {
public:
    static constexpr float kVolume = 0.2f;

    void wire(engine::MusicPlayer* player);
    // The loop of the match as it stands, if the music is on.
    void startAmbience();
    // The music switch changed: on, the loop plays (or goes on); off, it fades out.
    void playGameMusic();
    void toggleMusic() { startAmbience(); }
    // The end is near (or no longer): the tense loop takes over, or gives way again.
    void setTense(bool tense);
    bool isTense() const { return tense_; }
    const engine::ClipPtr& loop() const { return tense_ ? tenseLoop_ : matchLoop_; }

private:
    engine::MusicPlayer* player_ = nullptr;
    engine::ClipPtr matchLoop_, tenseLoop_;
    bool tense_ = false;
};
