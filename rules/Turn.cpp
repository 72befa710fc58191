/*
 * Moves a turn from HandedOut through Aiming and Shooting to Passed, or to TimedOut if the clock
 * ends it before the release.
 */
#include "rules/Turn.h"

namespace rules {

void handOut(MatchState& s, TURN player) {
    // A decided match stays decided: a late hand-out is ignored.
    if (s.phase == TurnPhase::Over) return;
    s.turn = player;
    s.phase = TurnPhase::HandedOut;
    s.shot = {};
}

bool strikerReady(MatchState& s) {
    if (s.phase != TurnPhase::HandedOut) return false;
    s.phase = TurnPhase::Aiming;
    return true;
}

bool acceptsShot(const MatchState& s) { return s.phase == TurnPhase::Aiming; }

bool shotReleased(MatchState& s) {
    if (!acceptsShot(s)) return false;
    s.phase = TurnPhase::Shooting;
    // Counted at the release, so a turn lost to the clock adds no shot.
    ++s.shots;
    if (int i = playerIndex(s.turn); i >= 0) ++s.shotsBy[std::size_t(i)];
    return true;
}

bool shotEnded(MatchState& s) {
    if (s.phase != TurnPhase::Shooting) return false;
    s.phase = TurnPhase::Passed;
    return true;
}

bool clockRanOut(MatchState& s) {
    // The clock may also run out while the striker is still settling.
    if (s.phase != TurnPhase::HandedOut && s.phase != TurnPhase::Aiming) return false;
    s.phase = TurnPhase::TimedOut;
    return true;
}

void scored(MatchState& s, bool over) { s.phase = over ? TurnPhase::Over : TurnPhase::Passed; }

}  // namespace rules
