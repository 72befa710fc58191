#include "progress/ComputerLevel.h"

#include <algorithm>
#include <cctype>

#include "progress/PrefKeys.h"

namespace {
struct RunLevels {
    std::optional<AI_LEVEL> computer, selfPlayer;
};
RunLevels& run() {
    static RunLevels r;
    return r;
}
}  // namespace

int ComputerLevel::winReward(AI_LEVEL level) {
    switch (level) {
        case AI_LEVEL::CLUB: return 100;
        case AI_LEVEL::CHAMPION: return 200;
        case AI_LEVEL::CLASSIC: break;
    }
    return 50;
}

std::string ComputerLevel::nameOf(AI_LEVEL level) {
    switch (level) {
        case AI_LEVEL::CLUB: return "Club";
        case AI_LEVEL::CHAMPION: return "Champion";
        case AI_LEVEL::CLASSIC: break;
    }
    return "Classic";
}

std::optional<AI_LEVEL> ComputerLevel::parse(const std::string& text) {
    std::string t = text;
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (t == "classic") return AI_LEVEL::CLASSIC;
    if (t == "club") return AI_LEVEL::CLUB;
    if (t == "champion") return AI_LEVEL::CHAMPION;
    return std::nullopt;
}

AI_LEVEL ComputerLevel::stored() { return parse(PrefKeys::readString(KEY)).value_or(AI_LEVEL::CLASSIC); }

void ComputerLevel::store(AI_LEVEL level) {
    engine::Prefs::setString(KEY, nameOf(level));
    run().computer.reset();  // the player's own choice wins over the command line's
}

AI_LEVEL ComputerLevel::forComputer() { return run().computer.value_or(stored()); }

AI_LEVEL ComputerLevel::forSelfPlayer() { return run().selfPlayer.value_or(forComputer()); }

void ComputerLevel::setForRun(std::optional<AI_LEVEL> computer, std::optional<AI_LEVEL> selfPlayer) {
    run().computer = computer;
    run().selfPlayer = selfPlayer;
}
