#pragma once
// What a striker needs of the match it plays in. The match controller implements it; the striker
// reports what happened (released, pocketed, at rest) and asks before it takes a touch.
#include <vector>

#include "platform/Object.h"
#include "rules/Match.h"

class StrikerHost {
public:
    virtual ~StrikerHost() = default;
    virtual const rules::MatchState& matchState() const = 0;
    // The men of the board, by their index in the match state.
    virtual const std::vector<engine::GameObject*>& boardMen() const = 0;
    virtual bool acceptsShotFrom(TURN player) const = 0;
    // The striker has settled on its baseline after a turn was handed out.
    virtual void strikerSettled(TURN player) = 0;
    // A shot is about to leave; false refuses it (the turn is not this striker's to play now).
    virtual bool strikerReleased(TURN player, bool byPerson) = 0;
    virtual void strikerPocketed(TURN player) = 0;
    virtual bool strikerWasPocketed() const = 0;
    // Everything is still after the shot.
    virtual void strikerAtRest(TURN player) = 0;
    virtual void resetGame() = 0;
};
