#include "progress/ComputerLevel.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "progress/PlayerRating.h"
#include "progress/PrefKeys.h"

namespace {
struct RunLevels {
    std::optional<AI_LEVEL> computer, selfPlayer;
};
RunLevels& run() {
    static RunLevels r;
    return r;
}

std::string folded(const std::string& text) {
    std::string t;
    for (unsigned char c : text) t += c == '-' || c == '_' ? ' ' : char(std::tolower(c));
    return t;
}

// Classic and Club, placed by self-play against the rungs nearest them (both seats, 40 matches a
// pairing): Classic against Beginner and Learner, Club against Club Regular and County.
constexpr int kClassicRating = 715;
constexpr int kClubRating = 1698;
}  // namespace

const std::vector<ComputerRung>& ComputerLevel::ladder() {
    // Each rung's hand was set so that it wins about seven matches in ten against the rung below;
    // the ratings come from those pairings (README, "The computer's ladder").
    static const std::vector<ComputerRung> rungs = {
        {AI_LEVEL::BEGINNER, "Beginner", 3.0f, 0.13f, 40, false, 1000},
        {AI_LEVEL::LEARNER, "Learner", 2.2f, 0.10f, 60, false, 1108},
        {AI_LEVEL::CLUB_BEGINNER, "Club Beginner", 1.3f, 0.065f, 90, true, 1231},
        {AI_LEVEL::CLUB_REGULAR, "Club Regular", 0.9f, 0.05f, 120, true, 1366},
        {AI_LEVEL::COUNTY, "County", 0.6f, 0.04f, 170, true, 1513},
        {AI_LEVEL::NATIONAL, "National", 0.42f, 0.028f, 170, true, 1625},
        {AI_LEVEL::MASTER, "Master", 0.3f, 0.02f, 170, true, 1732},
        {AI_LEVEL::CHAMPION, "Champion", 0.0f, 0.0f, 170, true, 2408},
    };
    return rungs;
}

const ComputerRung* ComputerLevel::rungOf(AI_LEVEL level) {
    for (const ComputerRung& r : ladder())
        if (r.level == level) return &r;
    return nullptr;
}

int ComputerLevel::winReward(AI_LEVEL level) {
    // The stronger, the more: the perfect planner most, Club and the rungs as strong as it more.
    if (level == AI_LEVEL::CHAMPION) return 200;
    return ratingOf(level) >= ratingOf(AI_LEVEL::CLUB) ? 100 : 50;
}

std::string ComputerLevel::nameOf(AI_LEVEL level) {
    if (const ComputerRung* r = rungOf(level)) return r->name;
    return level == AI_LEVEL::CLUB ? "Club" : "Classic";
}

std::optional<AI_LEVEL> ComputerLevel::parse(const std::string& text) {
    const std::string t = folded(text);
    if (t == "classic") return AI_LEVEL::CLASSIC;
    if (t == "club") return AI_LEVEL::CLUB;
    for (const ComputerRung& r : ladder())
        if (t == folded(r.name)) return r.level;
    return std::nullopt;
}

int ComputerLevel::ratingOf(AI_LEVEL level) {
    if (const ComputerRung* r = rungOf(level)) return r->rating;
    return level == AI_LEVEL::CLUB ? kClubRating : kClassicRating;
}

AI_LEVEL ComputerLevel::nearestRung(int rating) {
    const ComputerRung* best = &ladder().front();
    for (const ComputerRung& r : ladder())
        if (std::abs(r.rating - rating) < std::abs(best->rating - rating)) best = &r;
    return best->level;
}

std::optional<AI_LEVEL> ComputerLevel::storedChoice() { return parse(PrefKeys::readString(KEY)); }

AI_LEVEL ComputerLevel::stored() { return storedChoice().value_or(nearestRung(PlayerRating::stored())); }

void ComputerLevel::store(AI_LEVEL level) {
    engine::Prefs::setString(KEY, nameOf(level));
    // The self-player override stays; with none set, forSelfPlayer follows the new choice through
    // forComputer.
    run().computer.reset();  // the player's own choice wins over the command line's
}

AI_LEVEL ComputerLevel::forComputer() { return run().computer.value_or(stored()); }

AI_LEVEL ComputerLevel::forSelfPlayer() { return run().selfPlayer.value_or(forComputer()); }

void ComputerLevel::setForRun(std::optional<AI_LEVEL> computer, std::optional<AI_LEVEL> selfPlayer) {
    run().computer = computer;
    run().selfPlayer = selfPlayer;
}
