#pragma once
// The online bot's search: from each of its hidden sample strikers along the baseline, every whole
// degree of heading, one sphere cast; a man hit first (one the player to move may aim at) is cast
// on toward the pockets. Directions whose swept striker cannot touch any man are never cast: they
// can only meet a cushion, a pocket or a sample striker, and cushion shots count only when no man
// can be hit at all, in which case the whole round is cast. The choice comes out as if every
// direction had been cast.
#include <functional>
#include <optional>
#include <vector>

#include "ai/ComputerSearch.h"

namespace ai {

// A sphere cast of the world (the fast one, or another held against it).
using SphereCast = std::function<std::optional<engine::CastHit>(engine::Vec3 origin, float radius, engine::Vec3 direction)>;

struct BotSearchStats {
    long long casts = 0;
    long long prunedDirections = 0;
};

// The candidates from the sample strikers at `samples` (their centres); a sample with a man on it
// is skipped. With `prune` false every direction is cast.
Candidates botSearch(const SearchBoard& b, const ValidLists& lists, const std::vector<engine::Vec3>& samples,
                     const SphereCast& cast, bool prune = true, BotSearchStats* stats = nullptr);
// The pocket shot of the longest reach (the first of equals); else a plain shot drawn at random,
// else a cushion shot drawn at random; null with none.
const AI_Shot* botChoice(const Candidates& c);

}  // namespace ai
