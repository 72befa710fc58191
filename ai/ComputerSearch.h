#pragma once
// The computer's search for a shot: which men it may aim at, the probes from each spot of its
// baseline through the physics casts, and the choice. It reads the match state and the board; the
// striker is moved from spot to spot by the caller, through the same call the slider uses.
#include <functional>
#include <vector>

#include "ai/AI_Shot.h"
#include "platform/physics/PhysicsWorld.h"
#include "rules/Match.h"

namespace ai {

// A man as the search sees it: one in play and solid on the board.
struct BoardMan {
    int index = -1;  // the man's index in the match state
    int type = rules::BLACK;
    engine::Vec3 pos{};
    float radius = 0.13f;
};

struct SearchBoard {
    const engine::PhysicsWorld* world = nullptr;
    const rules::MatchState* match = nullptr;
    std::vector<BoardMan> men;
    std::function<int(engine::BodyId)> manOf;  // the man a body belongs to, or -1
    float strikerRadius = 0.17f;
    const BoardMan* man(int index) const;
};

// The men each player's computer may aim at, in board order.
struct ValidLists {
    std::vector<int> p1, p2;
};

struct Candidates {
    std::vector<AI_Shot> pocketList, nonPocketList, boundaryList;
};

// Men the striker would overlap at this spot.
bool overlapsAMan(const SearchBoard& b, engine::Vec3 at);
ValidLists validLists(const SearchBoard& b);
// Probes from the striker's spot `at` (its centre; the slider shows `slider`) and adds what it finds.
void probe(const SearchBoard& b, const ValidLists& lists, engine::Vec3 at, float slider, Candidates& out);
// The pocket shot of the longest reach, else the longest plain shot; null when there is none.
const AI_Shot* choose(const Candidates& c);

}  // namespace ai
