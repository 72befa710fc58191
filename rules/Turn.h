#pragma once
// The turn machine's moves. Each returns false, changing nothing, when the event does not belong
// to the phase the turn is in (a clock running out after the shot was released, a second end of
// the same shot): so one turn is handed out per shot, whatever arrives in the same frame.
#include "rules/Match.h"

namespace rules {

// The turn goes to `player` (the same or the other one); the striker starts to settle.
void handOut(MatchState& s, TURN player);
// The striker has settled on its baseline: the player may shoot.
bool strikerReady(MatchState& s);
bool acceptsShot(const MatchState& s);
bool shotReleased(MatchState& s);
// Everything is still: the shot is over and is to be scored.
bool shotEnded(MatchState& s);
// The turn clock ran out before a shot: the turn is skipped (scored as an empty shot).
bool clockRanOut(MatchState& s);
// After scoring: the turn passes or repeats, or the match is over.
void scored(MatchState& s, bool over);

}  // namespace rules
