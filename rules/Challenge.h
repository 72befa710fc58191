#pragma once
// The rules of a challenge level or a skill shot. Player 1 strikes alone and the turn never
// passes: a strike that pockets nothing costs a life, a pocketed striker costs two and sends that
// strike's men back to their spots, and the level is cleared when no man is left. A clear earns
// one to three stars by the lives left, moves the progress on the first time and pays for it.
#include <array>
#include <vector>

#include "rules/LevelLayout.h"
#include "rules/Match.h"

namespace rules {

// ---- set-up ------------------------------------------------------------------------------------

// The lives a level starts with: its family's formula over the men placed.
int levelLives(LEVEL_FROM family, int number, int men);

struct LevelStart {
    MatchState state;                   // the men placed on the board, every other man absent
    std::vector<int> placed;            // the men placed, black points first, then white ones
    std::vector<LevelPoint> placedAt;   // the spot of each man placed
    std::vector<LevelPiece> obstacles;  // kind by kind (3 to 8), each kind's points in order
};

// The level's opening board. `types` are the scene's men by index: each black point of the layout
// takes the first black man not yet placed, then each white point the first white one; a point
// with no man of its colour left is skipped. The queen stays off for the whole level.
LevelStart setUpLevel(const std::array<int, kMen>& types, const LevelLayout& layout, int number, LEVEL_FROM family);

// ---- the end of a strike -----------------------------------------------------------------------

struct ChallengeTurn {
    MatchState state;             // the level after the strike
    bool strikerPocketed = false;
    std::vector<int> pocketed;    // men of this strike that stay pocketed
    std::vector<int> returned;    // men of this strike going back to their spots (the striker fell)
    int livesShown = 0;           // the lives when the strike ended: a clear's stars go by these
    int livesLost = 0;            // 0, 1 or 2 (never below none left)
    int targetsLeft = 0;          // men in play after the strike
    bool cleared = false;         // every man was down when the strike ended
    bool failed = false;          // not cleared, and no life left
};

// Scores the strike that has just ended (the events recorded in `s.shot`, or `shot`).
ChallengeTurn processChallengeTurn(const MatchState& s, const ShotEvents& shot);
inline ChallengeTurn processChallengeTurn(const MatchState& s) { return processChallengeTurn(s, s.shot); }

// A man dropped into the pocket that showed the extra striker: one life more.
void extraStrike(MatchState& s);

// ---- the end of a level ------------------------------------------------------------------------

struct LevelClear {
    int stars = 1;
    bool storeStars = false;  // better than the level's best so far
    bool firstClear = false;  // the level was the family's next one
    int coins = 0;            // paid on a first clear only
    int levelOn = 0;          // the family's progress after the clear
    int nextLevel = 0;        // the level offered next
};

// The clear of `level` with `livesShown` lives shown before the clearing strike, its best stars so
// far being `storedStars` and the family's progress `levelOn` (levels cleared) of `levelCount`.
LevelClear clearLevel(const Level& level, int livesShown, int storedStars, int levelOn, int levelCount);

// The coins a skill shot's reward pile offers: 0 once the level has been cleared ("CLAIMED!").
int skillShotRewardOnOffer(int number, int levelOn);

// ---- the star bar ------------------------------------------------------------------------------

// The fill at which each star pops in.
inline constexpr float kStarFill[3] = {0.4f, 0.66f, 0.925f};

// The fill the star bar heads for: the share of men down (up to the first star) while the level is
// played, the earned star's mark once it is cleared; `current` when nothing was pocketed yet.
float starBarGoal(int targetsLeft, int totalTargets, int starsEarned, float current);

}  // namespace rules
