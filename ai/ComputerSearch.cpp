/*
 * Lists the men each player may aim at, tests a striker position for shots at them, and picks one
 * shot from the results. The lists come first: probe reads them, casts into the physics world from
 * one spot and appends what it finds to the caller's Candidates, so several spots can share one
 * collection. Shots that send a man to a pocket are kept apart from plain ones, and choose turns
 * to the plain ones only when there are no others. Men are passed around as indices and looked up
 * again at each use, so an index with no man behind it is skipped.
 */
#include "ai/ComputerSearch.h"

#include <algorithm>

#include "platform/Random.h"

using engine::Vec3;

namespace ai {

namespace {

bool listed(const std::vector<int>& l, int man) { return std::find(l.begin(), l.end(), man) != l.end(); }

void add(Candidates& out, Vec3 dir, float dist, float slider, bool pocket) {
    AI_Shot s;
    s.direction = dir;
    s.distance = dist;
    s.sliderPos = slider;
    s.isHardShot = false;
    s.isReboundShot = false;
    (pocket ? out.pocketList : out.nonPocketList).push_back(s);
}

// Never aim at a man whose pocketing alone is a certain foul, while another will do.
std::vector<int> withoutCertainFouls(const rules::MatchState& m, TURN player, const std::vector<int>& l) {
    // The foul test is given a copy with the turn set to this player, so both players' lists can
    // be filtered whoever is to strike.
    rules::MatchState as = m;
    as.turn = player;
    std::vector<int> out;
    for (int i : l)
        if (!rules::certainFoul(as, i)) out.push_back(i);
    // When every man would be a certain foul the full list comes back, so filtering never leaves a
    // player without a target.
    return out.empty() ? l : out;
}

}  // namespace

const BoardMan* SearchBoard::man(int index) const {
    for (const BoardMan& m : men)
        if (m.index == index) return &m;
    return nullptr;
}

// Compares squared distances on the board plane and ignores height. Touching does not count: with
// both radii 0.5 and centres 1 apart, 1 < 1 is false.
bool overlapsAMan(const SearchBoard& b, Vec3 at) {
    for (const BoardMan& m : b.men) {
        float reach = b.strikerRadius + m.radius;
        Vec3 d = m.pos - at;
        if (d.x * d.x + d.z * d.z < reach * reach) return true;
    }
    return false;
}

ValidLists validLists(const SearchBoard& b) {
    ValidLists v;
    if (!b.match) return v;
    const rules::MatchState& m = *b.match;
    for (const BoardMan& man : b.men) {
        if (m.freestyle) {
            v.p1.push_back(man.index);
            v.p2.push_back(man.index);
        } else {
            if (man.type == m.p1Colour || man.type == rules::QUEEN) v.p1.push_back(man.index);
            if (man.type == m.p2Colour || man.type == rules::QUEEN) v.p2.push_back(man.index);
        }
    }
    v.p1 = withoutCertainFouls(m, TURN::PLAYER_1, v.p1);
    v.p2 = withoutCertainFouls(m, TURN::PLAYER_2, v.p2);
    return v;
}

// Adds every pocket shot found for the player to strike, or a single plain shot at a randomly
// drawn man when there is none. Adds nothing when the spot is taken by a man.
void probe(const SearchBoard& b, const ValidLists& lists, Vec3 S, float slider, Candidates& out) {
    const engine::PhysicsWorld* w = b.world;
    if (!w || !b.match || overlapsAMan(b, S)) return;
    auto manAt = [&](engine::BodyId body) { return b.manOf ? b.manOf(body) : -1; };
    auto addPlain = [&](int index) {
        const BoardMan* m = b.man(index);
        if (!m) return;
        add(out, (m->pos - S).normalized(), engine::distance(S, m->pos), slider, false);
    };
    // The collection may already hold shots from other spots, so success here is judged by growth,
    // not by the list being non-empty.
    const size_t before = out.pocketList.size();

    if (b.match->freestyle) {
        auto run = [&](const std::vector<int>& list, bool stopAtFirst) {
            for (int index : list) {
                const BoardMan* m = b.man(index);
                if (!m) continue;
                auto hit = w->sphereCast(S, b.strikerRadius, (m->pos - S).normalized());
                if (!hit || w->tag(hit->body) != "Coin") continue;
                const BoardMan* hm = b.man(manAt(hit->body));
                // The man struck first may be another than the one aimed at; it still counts if it
                // is on the list.
                if (!hm || !listed(list, hm->index)) continue;
                auto second = w->sphereCast(hit->point, hm->radius, (hm->pos - hit->point).normalized());
                if (!second || w->tag(second->body) != "PocketTrigger") continue;
                add(out, (hit->point - S).normalized(), engine::distance(S, m->pos), slider, true);
                if (stopAtFirst) return;
            }
        };
        run(lists.p1, false);
        // The same list again finds nothing the first run did not.
        if (out.pocketList.size() == before && lists.p2 != lists.p1) run(lists.p2, true);
        if (out.pocketList.size() != before) return;
        const auto& pool = !lists.p1.empty() ? lists.p1 : lists.p2;
        if (pool.empty()) return;
        addPlain(pool[size_t(engine::Random::range(0, int(pool.size())))]);
        return;
    }

    TURN turn = b.match->turn;
    if (turn == TURN::NONE) return;
    const auto& L = turn == TURN::PLAYER_2 ? lists.p2 : lists.p1;
    for (int index : L) {
        const BoardMan* m = b.man(index);
        if (!m) continue;
        auto hit = w->raycast(S, (m->pos - S).normalized(), 100.0f);
        if (!hit || w->tag(hit->body) != "Coin") continue;
        const BoardMan* hm = b.man(manAt(hit->body));
        if (!hm || !listed(L, hm->index)) continue;
        // The man drops once its centre is over the hole: its line meets the hole as wide as it
        // is, not only the pocket trigger's narrow core.
        auto second = w->sphereCast(hm->pos, hm->radius, (hm->pos - hit->point).normalized());
        if (!second || w->tag(second->body) != "PocketTrigger") continue;
        add(out, (hit->point - S).normalized(), engine::distance(S, m->pos), slider, true);
    }
    // The empty check must come before the draw below, which needs at least one man to index.
    if (out.pocketList.size() != before || L.empty()) return;
    addPlain(L[size_t(engine::Random::range(0, int(L.size())))]);
}

// Takes the longest shot of the preferred list; on a tie the earlier one stays, so distances 2, 5,
// 5 give the second. The result points into the given candidates, and is null when both lists are
// empty.
const AI_Shot* choose(const Candidates& c) {
    const auto& list = !c.pocketList.empty() ? c.pocketList : c.nonPocketList;
    const AI_Shot* best = nullptr;
    for (const AI_Shot& s : list)
        if (!best || s.distance > best->distance) best = &s;
    return best;
}

}  // namespace ai
