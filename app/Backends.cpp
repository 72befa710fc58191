#include "app/Backends.h"

namespace app {

std::unique_ptr<engine::PhysicsWorld> makePhysicsWorld() { return nullptr; }

std::unique_ptr<engine::PreferenceStore> openPreferenceStore(const std::string&, std::string&) {
    return std::make_unique<engine::MemoryPreferenceStore>();
}

std::unique_ptr<engine::Window> makeWindow(const std::string&, const engine::WindowPlacement&, std::string& error) {
    error = "no window backend";
    return nullptr;
}

std::unique_ptr<engine::Renderer> makeOffscreenRenderer(int, int) { return nullptr; }

std::unique_ptr<engine::AudioDevice> makeAudioDevice(std::string& error) {
    error = "no audio backend";
    return nullptr;
}

}  // namespace app
