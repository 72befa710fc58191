#pragma once
// Plain debug lines. Kept in memory (tests read them) and echoed to stderr when asked.
#include <deque>
#include <string>

namespace engine {

class Debug {
public:
    static void log(const std::string& line);
    static void setEcho(bool echo);
    static const std::deque<std::string>& lines();
    static bool contains(const std::string& line);
    static void clear();
    // A promise of the program itself is broken (a scene left a part of a component unwired):
    // says which, and stops, in every build. Never for anything the player or a file can cause.
    static void require(bool kept, const char* what);
};

}  // namespace engine
