#pragma once
// Sound output through SDL_mixer.
#include <memory>
#include <string>

#include "platform/AudioDevice.h"

namespace engine {

// nullptr with `error` when no audio device can be opened (or one is open already);
// the caller then uses SilentAudioDevice.
std::unique_ptr<AudioDevice> createSdlAudioDevice(std::string& error);

}  // namespace engine
