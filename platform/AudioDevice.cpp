/*
 * Makes no sound: it hands out rising voice ids and remembers just the looping ones, so a one-shot
 * counts as finished at once.
 */
#include "platform/AudioDevice.h"

#include <algorithm>

namespace engine {

VoiceId SilentAudioDevice::play(const ClipPtr& clip, float, bool loop) {
    if (!clip) return kNoVoice;
    VoiceId id = next_++;
    if (loop) loops_.push_back(id);
    return id;
}

void SilentAudioDevice::stop(VoiceId voice) { std::erase(loops_, voice); }

bool SilentAudioDevice::isPlaying(VoiceId voice) const {
    return std::find(loops_.begin(), loops_.end(), voice) != loops_.end();
}

}  // namespace engine
