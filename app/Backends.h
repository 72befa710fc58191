#pragma once
// The one place that chooses the engine's backends.
#include <memory>
#include <string>
#include <vector>

#include "platform/AdsSdk.h"
#include "platform/AudioDevice.h"
#include "platform/Platform.h"
#include "platform/Preferences.h"
#include "platform/Renderer.h"
#include "platform/Window.h"
#include "platform/backends/physics/PhysicsBackends.h"
#include "platform/physics/PhysicsWorld.h"

namespace app {

// The physics backends by the names of --physics (platform/backends/physics chooses them).
using engine::isPhysicsBackend;
using engine::kDefaultPhysics;
using engine::physicsFactory;
using engine::PhysicsFactory;
// A world of the default backend.
std::unique_ptr<engine::PhysicsWorld> makePhysicsWorld();
// A store at the path; `warnings` gets a line for each thing the caller should tell: a file put
// aside, a store that can only be read, each damaged value (judged by `check`).
std::unique_ptr<engine::PreferenceStore> openPreferenceStore(const std::string& path, std::vector<std::string>& warnings,
                                                             const engine::PrefCheck& check);
std::unique_ptr<engine::Window> makeWindow(const std::string& title, const engine::WindowPlacement& p, std::string& error);
std::unique_ptr<engine::Renderer> makeOffscreenRenderer(int width, int height);
std::unique_ptr<engine::AudioDevice> makeAudioDevice(std::string& error);
// The ads SDK of the platform played; `failLoads`: every load fails.
std::unique_ptr<engine::AdsSdk> makeAdsSdk(engine::RuntimePlatform platform, bool failLoads);

}  // namespace app
