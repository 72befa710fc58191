/*
 * Keeps the newest 2000 debug lines in one queue shared by the whole process, optionally echoing
 * them to stderr, and aborts when a promise of the program is broken.
 */
#include "platform/Debug.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {
// Made on first use, so a log call from another file's static initialiser already finds it.
std::deque<std::string>& store() {
    static std::deque<std::string> d;
    return d;
}
bool g_echo = false;
constexpr size_t kKeep = 2000;
}  // namespace

void Debug::log(const std::string& line) {
    auto& d = store();
    d.push_back(line);
    if (d.size() > kKeep) d.pop_front();
    if (g_echo) std::fprintf(stderr, "%s\n", line.c_str());
}
void Debug::setEcho(bool echo) { g_echo = echo; }
const std::deque<std::string>& Debug::lines() { return store(); }
bool Debug::contains(const std::string& line) {
    auto& d = store();
    return std::find(d.begin(), d.end(), line) != d.end();
}
void Debug::clear() { store().clear(); }

void Debug::require(bool kept, const char* what) {
    if (kept) return;
    std::fprintf(stderr, "tivolan: broken wiring: %s\n", what);
    std::abort();
}

}  // namespace engine
