#pragma once
// Which device the game runs as. The desktop program can take a phone's branches too
// (--platform android|iphone), so that everything a phone does can be played and tested here.
#include <optional>
#include <string_view>

namespace engine {

enum class RuntimePlatform { Desktop = 0, Android = 1, IPhone = 2 };

class Platform {
public:
    static RuntimePlatform current();
    static void set(RuntimePlatform p);
    static bool isAndroid() { return current() == RuntimePlatform::Android; }
    static bool isIPhone() { return current() == RuntimePlatform::IPhone; }
    static bool isPhone() { return isAndroid() || isIPhone(); }

    // "desktop", "android", "iphone".
    static const char* name(RuntimePlatform p);
    static std::optional<RuntimePlatform> parse(std::string_view name);
};

}  // namespace engine
