/*
 * Holds the one process-wide platform value, Desktop until set() changes it, and turns platforms
 * into lower-case names and back.
 */
#include "platform/Platform.h"

namespace engine {

namespace {
RuntimePlatform& slot() {
    static RuntimePlatform p = RuntimePlatform::Desktop;
    return p;
}
}  // namespace

RuntimePlatform Platform::current() { return slot(); }
void Platform::set(RuntimePlatform p) { slot() = p; }

const char* Platform::name(RuntimePlatform p) {
    switch (p) {
        case RuntimePlatform::Android: return "android";
        case RuntimePlatform::IPhone: return "iphone";
        case RuntimePlatform::Desktop: break;
    }
    return "desktop";
}

// Compares with name() itself so the two stay in step; the match is exact, so "Android" gives
// nullopt.
std::optional<RuntimePlatform> Platform::parse(std::string_view name) {
    for (RuntimePlatform p : {RuntimePlatform::Desktop, RuntimePlatform::Android, RuntimePlatform::IPhone})
        if (name == Platform::name(p)) return p;
    return std::nullopt;
}

}  // namespace engine
