#include "app/Backends.h"

#include "platform/backends/bullet/BulletWorld.h"
#include "platform/backends/sdl/SdlAudioDevice.h"
#include "platform/backends/sdl/SdlRenderer.h"
#include "platform/backends/sdl/SdlWindow.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"

namespace app {

std::unique_ptr<engine::PhysicsWorld> makePhysicsWorld() { return engine::createBulletWorld(); }

std::unique_ptr<engine::PreferenceStore> openPreferenceStore(const std::string& path, std::string& warning) {
    return engine::SqlitePreferenceStore::open(path, warning);
}

std::unique_ptr<engine::Window> makeWindow(const std::string& title, const engine::WindowPlacement& p, std::string& error) {
    return engine::createSdlWindow(title, p, error);
}

std::unique_ptr<engine::Renderer> makeOffscreenRenderer(int width, int height) {
    return engine::createOffscreenRenderer(width, height);
}

std::unique_ptr<engine::AudioDevice> makeAudioDevice(std::string& error) { return engine::createSdlAudioDevice(error); }

}  // namespace app
