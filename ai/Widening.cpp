/*
 * Turns the match's count of fruitless shots into a reach, and adapts Club's hand and Champion's
 * settings to it.
 */
#include "ai/Widening.h"

#include <algorithm>

namespace ai {

Reach reachFor(const rules::MatchState& m) {
    if (m.fruitless >= kFruitlessForLoose) return Reach::Loose;
    if (m.fruitless >= kFruitlessForCuts) return Reach::Cuts;
    return Reach::Own;
}

ClubHand handAt(Reach reach, const ClubHand& own) {
    if (reach != Reach::Loose) return own;
    ClubHand h;
    // Only ever loosens: 1 degree becomes 2, but 3 stays 3.
    h.aimDegrees = std::max(own.aimDegrees, 2.0f);
    h.power = std::max(own.power, 0.15f);
    return h;
}

ChampionSettings settingsAt(Reach reach, const ChampionSettings& own) {
    ChampionSettings s = own;
    if (reach == Reach::Own) return s;
    s.candidatesPerWorker *= 2;
    s.refinesPerWorker *= 2;
    return s;
}

}  // namespace ai
