/*
 * Cross-fades looping clips between two voices: one is current, the other idle or on its way out,
 * and current_ flips when a different clip takes over. play() and stop() set the fades up;
 * update() then moves the levels frame by frame and stops a voice once its fade has run down to
 * zero.
 */
#include "platform/MusicPlayer.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/Time.h"

namespace engine {

// The looping source is added on first use, so a voice not yet asked for has a null source, which
// stop(), update() and the queries check for.
MusicPlayer::Voice& MusicPlayer::voice(int i) {
    Voice& v = voices_[size_t(i)];
    if (!v.source) {
        v.source = gameObject()->addComponent<AudioSource>();
        v.source->loop = true;
    }
    return v;
}

// Starts from the level reached so far, so a fade turned round midway makes no jump. Zero or
// negative time lands on the target here, since update() skips a voice that is not fading.
void MusicPlayer::fadeTo(Voice& v, float to, float seconds) {
    v.from = v.level;
    v.to = to;
    v.elapsed = 0;
    v.seconds = std::max(seconds, 0.0f);
    if (v.seconds == 0) {
        v.level = to;
        if (v.source) v.source->setVolume(to);
    }
}

void MusicPlayer::play(const ClipPtr& clip, float volume, float fadeSeconds) {
    if (!clip) return;
    Voice& now = voice(current_);
    if (now.clip == clip && now.source->isPlaying()) {
        fadeTo(now, volume, fadeSeconds);
        return;
    }
    Voice& other = voice(1 - current_);
    if (other.clip == clip && other.source->isPlaying()) {
        // The loop on its way out comes back from where it is.
        fadeTo(now, 0.0f, fadeSeconds);
        fadeTo(other, volume, fadeSeconds);
        current_ = 1 - current_;
        return;
    }
    // The one on its way out goes now; the one playing fades out, the new one in.
    other.source->stop();
    other.clip = nullptr;
    other.level = 0;
    fadeTo(now, 0.0f, fadeSeconds);
    current_ = 1 - current_;
    Voice& next = voices_[size_t(current_)];
    next.clip = clip;
    next.level = 0;
    next.source->clip = clip;
    // Set before play() so that a clip fading in starts silent, not at the source's earlier
    // volume.
    next.source->volume = fadeSeconds > 0 ? 0.0f : volume;
    next.source->play();
    fadeTo(next, volume, fadeSeconds);
}

void MusicPlayer::stop(float fadeSeconds) {
    for (int i : {0, 1})
        if (voices_[size_t(i)].source) fadeTo(voices_[size_t(i)], 0.0f, fadeSeconds);
}

ClipPtr MusicPlayer::playing() const {
    const Voice& v = voices_[size_t(current_)];
    // A target of zero means leaving: such a voice counts as no music even while its source still
    // runs.
    if (!v.source || !v.source->isPlaying() || (v.to == 0 && (v.fading() || v.level == 0))) return nullptr;
    return v.clip;
}

float MusicPlayer::levelOf(const ClipPtr& clip) const {
    for (const Voice& v : voices_)
        if (clip && v.clip == clip && v.source && v.source->isPlaying()) return v.level;
    return 0.0f;
}

void MusicPlayer::update() {
    for (Voice& v : voices_) {
        if (!v.source || !v.fading()) continue;
        v.elapsed = std::min(v.seconds, v.elapsed + Time::unscaledDeltaTime);
        // No division by zero: fading() needs elapsed below seconds. From 0.8 to 0 over 1.5 s, at
        // 0.75 s k is 0.5 and the level 0.4.
        const float k = v.elapsed / v.seconds;
        v.level = v.from + (v.to - v.from) * k;
        v.source->setVolume(v.level);
        if (!v.fading() && v.to == 0) {
            v.source->stop();
            v.clip = nullptr;
        }
    }
}

bool MusicPlayer::animates() const {
    return std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.source && v.fading(); });
}

}  // namespace engine
