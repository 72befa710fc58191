#pragma once
// Sound output behind the engine's audio sources. Headless runs use the silent device.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Mono 16-bit PCM, made by our own generators or loaded from a file.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;
    float length() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
};
using ClipPtr = std::shared_ptr<const AudioClip>;

using VoiceId = int;
constexpr VoiceId kNoVoice = -1;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // volume 0..1; a looping voice plays until stopped.
    virtual VoiceId play(const ClipPtr& clip, float volume, bool loop) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
    virtual void stopAll() = 0;
};

// Plays nothing; keeps looping voices "playing" until stopped so callers see the same state.
class SilentAudioDevice : public AudioDevice {
public:
    VoiceId play(const ClipPtr& clip, float volume, bool loop) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId, float) override {}
    bool isPlaying(VoiceId voice) const override;
    void stopAll() override { loops_.clear(); }

private:
    VoiceId next_ = 1;
    std::vector<VoiceId> loops_;
};

}  // namespace engine
