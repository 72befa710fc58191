/*
 * Keeps a version counter and a condition variable for each watched key. A wake raises the
 * counter, and a watch sleeps only while the counter equals the value it last saw. One mutex
 * guards all slots.
 */
#include "server/Notifier.h"

namespace live_server {

Notifier::Watch::Watch(Notifier& n, std::string key) : n_(n), key_(std::move(key)) {
    std::lock_guard<std::mutex> lock(n_.mutex_);
    auto& slot = n_.slots_[key_];
    if (!slot) slot = std::make_unique<Slot>();
    ++slot->watchers;
    seen_ = slot->version;
}

Notifier::Watch::~Watch() {
    std::lock_guard<std::mutex> lock(n_.mutex_);
    auto it = n_.slots_.find(key_);
    // The last watcher removes the slot, so the map holds only keys being watched.
    if (it != n_.slots_.end() && --it->second->watchers == 0) n_.slots_.erase(it);
}

bool Notifier::Watch::wait(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock<std::mutex> lock(n_.mutex_);
    // The slot must exist here: this watch is still counted in it.
    Slot& slot = *n_.slots_[key_];
    bool woken = slot.cv.wait_until(lock, deadline, [&] { return slot.version != seen_; });
    seen_ = slot.version;
    return woken;
}

void Notifier::wake(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = slots_.find(key);
    if (it == slots_.end()) return;  // nobody waits: whoever comes reads the store first
    ++it->second->version;
    it->second->cv.notify_all();
}

void Notifier::wakeAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& [key, slot] : slots_) {
        ++slot->version;
        slot->cv.notify_all();
    }
}

}  // namespace live_server
