#pragma once
// Whether the device can reach the network, as the operating system sees it: some interface other
// than loopback is up. Tests and demos pin the answer (--network on|off, the script's "network").
#include <optional>

namespace engine {

class Network {
public:
    // The pinned answer when there is one, else the operating system's.
    static bool reachable();
    static void pin(std::optional<bool> reachable);
    static std::optional<bool> pinned();

    // The operating system's answer, never the pinned one.
    static bool interfaceUp();
};

}  // namespace engine
