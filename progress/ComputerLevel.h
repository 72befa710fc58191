#pragma once
// How strongly the computer plays: "Classic" (its first search, the default), "Club" (aims with
// the board's mechanics) and "Champion" (plans on the physics). Kept as a setting; a run of the
// program may name other levels for itself (the command line), which are not stored.
#include <optional>
#include <string>

enum class AI_LEVEL { CLASSIC = 0, CLUB = 1, CHAMPION = 2 };

struct ComputerLevel {
    static inline const std::string KEY = "computer_level";

    static std::string nameOf(AI_LEVEL level);
    // The coins a win against the computer at this level pays: the stronger, the more.
    static int winReward(AI_LEVEL level);
    // "Classic", "Club" or "Champion", in any case; nullopt for anything else.
    static std::optional<AI_LEVEL> parse(const std::string& text);

    // The stored choice; "Classic" when none was made or the stored text is not a level.
    static AI_LEVEL stored();
    // The player's choice: stored, and in force from now on in this run too.
    static void store(AI_LEVEL level);

    // The computer's level in the next match: this run's, else the stored one.
    static AI_LEVEL forComputer();
    // A first player that plays itself (the demo) plays at this level: this run's, else the computer's.
    static AI_LEVEL forSelfPlayer();
    static void setForRun(std::optional<AI_LEVEL> computer, std::optional<AI_LEVEL> selfPlayer);
};
