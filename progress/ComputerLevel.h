#pragma once
// How strongly the computer plays. "Classic" (its first search) and "Club" (aims with the board's
// mechanics) are the first two levels; the ladder's rungs all plan on the physics, each with its own
// hand (how far its aim and power stray, how many candidates it looks at, whether it weighs the
// shot after), from "Beginner" up to "Champion", the perfect planner, a challenge. Kept as a
// setting; a run of the program may name other levels for itself (the command line), not stored.
#include <optional>
#include <string>
#include <vector>

enum class AI_LEVEL {
    CLASSIC = 0,
    CLUB = 1,
    CHAMPION = 2,
    BEGINNER = 3,
    LEARNER = 4,
    CLUB_BEGINNER = 5,
    CLUB_REGULAR = 6,
    COUNTY = 7,
    NATIONAL = 8,
    MASTER = 9,
};

// One rung of the ladder: how its planner's hand plays, and its rating from the measured pairings.
struct ComputerRung {
    AI_LEVEL level;
    const char* name;
    float aimDegrees;  // one standard deviation of the aim's error
    float power;       // ... and of the power's, as a share
    int candidates;    // candidate shots each thinking thread looks at, at most, in the first pass
    bool plansNext;    // weighs what the shot leaves for the next one
    int rating;        // Elo-style
};

struct ComputerLevel {
    static inline const std::string KEY = "computer_level";

    static std::string nameOf(AI_LEVEL level);
    // The coins a win against the computer at this level pays: the stronger, the more.
    static int winReward(AI_LEVEL level);
    // A level's name in any case, with spaces or hyphens ("club-beginner"); nullopt for anything else.
    static std::optional<AI_LEVEL> parse(const std::string& text);
    // The ladder, weakest first; the last rung is the perfect planner.
    static const std::vector<ComputerRung>& ladder();
    static const ComputerRung* rungOf(AI_LEVEL level);  // nullptr for Classic and Club
    // Whether the level plans on the physics (every rung does).
    static bool plans(AI_LEVEL level) { return rungOf(level) != nullptr; }
    // The rating a level plays at: a rung's own; Classic and Club as measured against the ladder.
    static int ratingOf(AI_LEVEL level);
    // The rung a player of this rating meets by default: the one rated nearest.
    static AI_LEVEL nearestRung(int rating);

    // The stored choice; none when none was made or the stored text is not a level.
    static std::optional<AI_LEVEL> storedChoice();
    // The stored choice, else the rung nearest the player's rating.
    static AI_LEVEL stored();
    // The player's choice: stored, and in force from now on in this run too.
    static void store(AI_LEVEL level);

    // The computer's level in the next match: this run's, else the stored one.
    static AI_LEVEL forComputer();
    // A first player that plays itself (the demo) plays at this level: this run's, else the computer's.
    static AI_LEVEL forSelfPlayer();
    static void setForRun(std::optional<AI_LEVEL> computer, std::optional<AI_LEVEL> selfPlayer);
};
