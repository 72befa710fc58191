#include "platform/Network.h"

#include <atomic>
#include <cstdint>
#include <chrono>

#include <ifaddrs.h>
#include <net/if.h>

namespace engine {

namespace {
// -1: not pinned; 0 or 1: the pinned answer. Read from the record client's worker too.
std::atomic<int> pinnedState{-1};

// The interfaces' answer, asked again at most twice a second: callers ask every frame, and a
// change of network is seen soon enough.
constexpr std::int64_t kAskEveryMs = 500;
std::atomic<std::int64_t> askedAtMs{-kAskEveryMs};
std::atomic<bool> lastAnswer{false};

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

bool Network::reachable() {
    const int p = pinnedState.load();
    if (p >= 0) return p == 1;
    const std::int64_t now = nowMs();
    if (now - askedAtMs.load() >= kAskEveryMs) {
        lastAnswer = interfaceUp();
        askedAtMs = now;
    }
    return lastAnswer.load();
}

void Network::pin(std::optional<bool> reachable) { pinnedState = reachable ? int(*reachable) : -1; }

std::optional<bool> Network::pinned() {
    const int p = pinnedState.load();
    if (p < 0) return std::nullopt;
    return p == 1;
}

bool Network::interfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next)
        up = a->ifa_addr && (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) && !(a->ifa_flags & IFF_LOOPBACK);
    freeifaddrs(list);
    return up;
}

}  // namespace engine
