#pragma once
// What a striker needs of the match it plays in, handed over by the match controller: the striker
// reports what happened through these (settled, released, pocketed, at rest) and asks before it
// takes a touch. A striker without a host plays on its own.
#include <functional>
#include <vector>

#include "platform/Object.h"
#include "rules/Match.h"

struct StrikerHost {
    const rules::MatchState* match = nullptr;
    // The men of the board, by their index in the match state.
    const std::vector<engine::GameObject*>* men = nullptr;
    std::function<bool(TURN)> takesShotFrom;
    // The striker has settled on its baseline after a turn was handed out.
    std::function<void(TURN)> settled;
    // A shot is about to leave; false refuses it (the turn is not this striker's to play now).
    std::function<bool(TURN, bool byPerson)> released;
    std::function<void(TURN)> pocketed;
    // Everything is still after the shot.
    std::function<void(TURN)> atRest;
    std::function<void()> resetBoard;

    bool attached() const { return match && men; }
};
