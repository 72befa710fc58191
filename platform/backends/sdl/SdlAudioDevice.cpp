#include "platform/backends/sdl/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

namespace engine {
namespace {

// Hits and pockets overlap a lot during a break; music and ambience take a few more.
constexpr int kChannels = 32;
bool deviceOpen = false;  // SDL_mixer has one output; a second device would share its channels

int mixVolume(float volume) {
    return int(std::lround(clamp01(std::isfinite(volume) ? volume : 0.0f) * MIX_MAX_VOLUME));
}

class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice(int frequency, Uint16 format, int channels)
        : frequency_(frequency), format_(format), outChannels_(channels), voices_(kChannels) {}

    ~SdlAudioDevice() override {
        Mix_HaltChannel(-1);
        for (auto& [ptr, c] : chunks_) Mix_FreeChunk(c.chunk);
        chunks_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceOpen = false;
    }

    VoiceId play(const ClipPtr& clip, float volume, bool loop) override {
        if (!clip) return kNoVoice;
        Mix_Chunk* chunk = chunkFor(clip);
        if (!chunk) return kNoVoice;
        int channel = freeChannel();
        if (channel < 0) return kNoVoice;
        // Volume first, so the first samples are not heard at the channel's previous level.
        Mix_Volume(channel, mixVolume(volume));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return kNoVoice;
        voices_[channel] = Voice{next_, loop, ++started_};
        return next_++;
    }

    void stop(VoiceId voice) override {
        int channel = channelOf(voice);
        if (channel < 0) return;
        Mix_HaltChannel(channel);
        voices_[channel] = Voice{};
    }

    void setVolume(VoiceId voice, float volume) override {
        int channel = channelOf(voice);
        if (channel >= 0) Mix_Volume(channel, mixVolume(volume));
    }

    bool isPlaying(VoiceId voice) const override {
        int channel = channelOf(voice);
        return channel >= 0 && Mix_Playing(channel) != 0;
    }

    void stopAll() override {
        Mix_HaltChannel(-1);
        std::fill(voices_.begin(), voices_.end(), Voice{});
    }

private:
    struct Voice {
        VoiceId id = kNoVoice;
        bool loop = false;
        unsigned long started = 0;
    };
    struct Converted {
        std::weak_ptr<const AudioClip> clip;  // tells a live clip from a new one at a reused address
        std::vector<Uint8> pcm;               // owned here; Mix_QuickLoad_RAW only points at it
        Mix_Chunk* chunk = nullptr;
    };

    int channelOf(VoiceId voice) const {
        if (voice == kNoVoice) return -1;
        for (int i = 0; i < kChannels; ++i) {
            if (voices_[i].id == voice) return i;
        }
        return -1;
    }

    // A silent channel, or else the oldest one-shot (a late hit matters more than the tail of an early one).
    int freeChannel() {
        int oldest = -1;
        for (int i = 0; i < kChannels; ++i) {
            if (!Mix_Playing(i)) return i;
            if (!voices_[i].loop && (oldest < 0 || voices_[i].started < voices_[oldest].started)) oldest = i;
        }
        if (oldest >= 0) Mix_HaltChannel(oldest);
        return oldest;
    }

    bool chunkInUse(const Mix_Chunk* chunk) const {
        for (int i = 0; i < kChannels; ++i) {
            if (Mix_Playing(i) && Mix_GetChunk(i) == chunk) return true;
        }
        return false;
    }

    // Each clip is converted to the device's format once and kept while the clip lives.
    Mix_Chunk* chunkFor(const ClipPtr& clip) {
        if (auto it = chunks_.find(clip.get()); it != chunks_.end()) {
            if (it->second.clip.lock() == clip) return it->second.chunk;
            haltChunk(it->second.chunk);  // the old clip died; its sound may still be playing
            Mix_FreeChunk(it->second.chunk);
            chunks_.erase(it);
        }
        if (clip->samples.empty() || clip->sampleRate <= 0) return nullptr;
        releaseDeadClips();

        SDL_AudioStream* stream =
            SDL_NewAudioStream(AUDIO_S16SYS, 1, clip->sampleRate, format_, Uint8(outChannels_), frequency_);
        if (!stream) return nullptr;
        Converted c;
        c.clip = clip;
        bool ok = SDL_AudioStreamPut(stream, clip->samples.data(), int(clip->samples.size() * sizeof(std::int16_t))) == 0 &&
                  SDL_AudioStreamFlush(stream) == 0;
        if (ok) {
            c.pcm.resize(std::size_t(std::max(SDL_AudioStreamAvailable(stream), 0)));
            int got = c.pcm.empty() ? 0 : SDL_AudioStreamGet(stream, c.pcm.data(), int(c.pcm.size()));
            c.pcm.resize(std::size_t(std::max(got, 0)));
        }
        SDL_FreeAudioStream(stream);
        if (c.pcm.empty()) return nullptr;
        c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), Uint32(c.pcm.size()));
        if (!c.chunk) return nullptr;
        Mix_Chunk* chunk = c.chunk;
        chunks_.emplace(clip.get(), std::move(c));  // moving the vector keeps its buffer where the chunk points
        return chunk;
    }

    void haltChunk(const Mix_Chunk* chunk) {
        for (int i = 0; i < kChannels; ++i) {
            if (Mix_GetChunk(i) == chunk) {
                Mix_HaltChannel(i);
                voices_[i] = Voice{};
            }
        }
    }

    void releaseDeadClips() {
        for (auto it = chunks_.begin(); it != chunks_.end();) {
            if (it->second.clip.expired() && !chunkInUse(it->second.chunk)) {
                Mix_FreeChunk(it->second.chunk);
                it = chunks_.erase(it);
            } else {
                ++it;
            }
        }
    }

    int frequency_;
    Uint16 format_;
    int outChannels_;
    std::vector<Voice> voices_;  // by channel
    VoiceId next_ = 1;
    unsigned long started_ = 0;
    std::unordered_map<const AudioClip*, Converted> chunks_;
};

}  // namespace

std::unique_ptr<AudioDevice> createSdlAudioDevice(std::string& error) {
    if (deviceOpen) {
        error = "an SDL audio device is open already";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    // Stereo 16-bit as asked for; any rate or channel count the device prefers, clips are converted to it.
    if (Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        error = std::string("cannot open an audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        error = std::string("audio device opened without a format: ") + Mix_GetError();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    deviceOpen = true;
    return std::make_unique<SdlAudioDevice>(frequency, format, channels);
}

}  // namespace engine
