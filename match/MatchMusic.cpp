/*
 * Holds two loops and a tense flag that picks between them; each request to play reads the music
 * setting afresh.
 */
#include "match/MatchMusic.h"

#include "platform/Debug.h"
#include "platform/Resources.h"
#include "progress/SoundSettings.h"

using namespace engine;

void MatchMusic::wire(MusicPlayer* player) {
    Debug::require(player, "the match's music without a player");
    player_ = player;
    Resources& r = Resources::instance();
    matchLoop_ = r.loadClip("Sounds/music_drum");
    tenseLoop_ = r.loadClip("Sounds/music_endgame");
}

void MatchMusic::startAmbience() { playGameMusic(); }

void MatchMusic::playGameMusic() {
    if (!player_) return;
    if (SoundSettings::musicOn())
        player_->play(loop(), kVolume);
    else
        player_->stop(0.3f);
}

void MatchMusic::setTense(bool tense) {
    if (tense == tense_) return;
    // The flag changes even with the music off, so a later playGameMusic starts the loop that fits
    // the match by then.
    tense_ = tense;
    if (player_ && SoundSettings::musicOn()) player_->play(loop(), kVolume, 2.5f);
}
