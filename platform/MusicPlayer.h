#pragma once
// The music: one loop at a time, and a cross-fade from one loop to the next. It lives on an
// object that outlasts the scenes, so the menu's loop fades into the match's and on into the
// results'. The fades run on the unscaled clock: a paused match still fades.
#include <array>

#include "platform/Components.h"

namespace engine {

class MusicPlayer : public Component {
public:
    static constexpr float kFadeSeconds = 1.5f;

    // Plays `clip` looped at `volume`, fading out what plays now and fading this in over
    // `fadeSeconds`. A loop already playing or fading in goes on where it is (its volume set).
    void play(const ClipPtr& clip, float volume, float fadeSeconds = kFadeSeconds);
    // Fades the music out.
    void stop(float fadeSeconds = kFadeSeconds);
    // The loop heard now or coming in; nullptr when the music is quiet or going.
    ClipPtr playing() const;
    // How loud `clip` sounds now (0 when it does not play).
    float levelOf(const ClipPtr& clip) const;

    void update() override;
    bool animates() const override;

private:
    struct Voice {
        AudioSource* source = nullptr;
        ClipPtr clip;
        float from = 0, to = 0, level = 0, elapsed = 0, seconds = 0;
        bool fading() const { return elapsed < seconds; }
    };
    Voice& voice(int i);
    void fadeTo(Voice& v, float to, float seconds);
    std::array<Voice, 2> voices_;
    int current_ = 0;  // the voice of the loop coming in or playing
};

}  // namespace engine
