#pragma once
// A board that gets nowhere: after a run of shots that credit nobody (the same few men sent home
// to the same spots, struck the same way from the same spots again), every level's search
// reaches further, so that the board changes and ends.
#include "ai/ChampionSearch.h"
#include "ai/ClubSearch.h"
#include "rules/Match.h"

namespace ai {

enum class Reach {
    Own,    // the level's own search
    Cuts,   // the first search looks for cuts too, with the power each needs (Club's search)
    Loose,  // and every level's hand strays more: the board is never struck the same way twice
};

// Shots in a row that credited nobody before each step (either player's; a skipped turn counts).
inline constexpr int kFruitlessForCuts = 24;
inline constexpr int kFruitlessForLoose = 60;

Reach reachFor(const rules::MatchState& m);
// Club's hand at this reach.
ClubHand handAt(Reach reach, const ClubHand& own);
// Champion's thinking at this reach: more candidates and refinements, within its thinking time.
ChampionSettings settingsAt(Reach reach, const ChampionSettings& own);

}  // namespace ai
