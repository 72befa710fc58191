/*
 * Each function builds one concrete backend and returns it as sole owner through the engine's
 * interface, so its callers need no SDL or SQLite types.
 */
#include "app/Backends.h"

#include "platform/DesktopAdsSdk.h"
#include "platform/PhoneAdsSdk.h"
#include "platform/backends/sdl/SdlAudioDevice.h"
#include "platform/backends/sdl/SdlRenderer.h"
#include "platform/backends/sdl/SdlWindow.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"

namespace app {

// Two calls: the first looks up the factory by name, the second runs it to make the world.
std::unique_ptr<engine::PhysicsWorld> makePhysicsWorld() { return physicsFactory(kDefaultPhysics)(); }

std::unique_ptr<engine::PreferenceStore> openPreferenceStore(const std::string& path, std::vector<std::string>& warnings,
                                                             const engine::PrefCheck& check) {
    return engine::SqlitePreferenceStore::open(path, warnings, check);
}

std::unique_ptr<engine::Window> makeWindow(const std::string& title, const engine::WindowPlacement& p, std::string& error) {
    return engine::createSdlWindow(title, p, error);
}

std::unique_ptr<engine::Renderer> makeOffscreenRenderer(int width, int height) {
    return engine::createOffscreenRenderer(width, height);
}

std::unique_ptr<engine::AudioDevice> makeAudioDevice(std::string& error) { return engine::createSdlAudioDevice(error); }

std::unique_ptr<engine::AdsSdk> makeAdsSdk(engine::RuntimePlatform platform, bool failLoads) {
    // Desktop alone is tested for, so another platform value gets the phone SDK. The flag is set
    // before the SDK is handed over, so the caller's first load already obeys it.
    if (platform == engine::RuntimePlatform::Desktop) {
        auto sdk = std::make_unique<engine::DesktopAdsSdk>();
        sdk->setFailLoads(failLoads);
        return sdk;
    }
    return std::make_unique<engine::PhoneAdsSdk>(failLoads);
}

}  // namespace app
