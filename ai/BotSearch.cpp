/*
 * Gathers the bot's possible shots by sphere casts from sample striker spots, then picks one.
 * botSearch casts on from each man it may aim at and files the shot by whether that second cast
 * meets a pocket; cushion hits are gathered only in a full round. botChoice prefers pocket shots,
 * then other hits on men, then cushions.
 */
#include "ai/BotSearch.h"

#include <algorithm>
#include <cmath>

#include "platform/Random.h"

using engine::CastHit;
using engine::Vec3;

namespace ai {

namespace {

// Widens each man's reach a little so that no grazing touch is pruned away.
constexpr float kPruneMargin = 0.01f;

bool listed(const std::vector<int>& l, int man) { return std::find(l.begin(), l.end(), man) != l.end(); }

// The swept circle of radius r along d (in the board's plane) from p can touch a man.
bool mayTouchAMan(const SearchBoard& b, Vec3 p, Vec3 d, float r) {
    const float dl = std::sqrt(d.x * d.x + d.z * d.z);
    if (dl <= 0) return true;
    const float dx = d.x / dl, dz = d.z / dl;
    for (const BoardMan& m : b.men) {
        const float reach = r + m.radius + kPruneMargin;
        const float vx = m.pos.x - p.x, vz = m.pos.z - p.z;
        const float t = vx * dx + vz * dz;
        // A man a little behind the start can still overlap the striker's circle, so only one more
        // than the full reach behind is skipped.
        if (t < -reach) continue;
        // Squared distance from the line of travel: with a reach of 0.51, a man 0.5 off it gives
        // 0.25 against 0.2601 and the direction is kept.
        const float perp2 = vx * vx + vz * vz - t * t;
        if (perp2 <= reach * reach) return true;
    }
    return false;
}

}  // namespace

Candidates botSearch(const SearchBoard& b, const ValidLists& lists, const std::vector<Vec3>& samples,
                     const SphereCast& cast, bool prune, BotSearchStats* stats) {
    Candidates out;
    const engine::PhysicsWorld* w = b.world;
    if (!w || !b.match) return out;
    const rules::MatchState& m = *b.match;
    const std::vector<int>* valid = m.turn == TURN::PLAYER_2 ? &lists.p2 : m.turn == TURN::PLAYER_1 ? &lists.p1 : nullptr;
    auto manAt = [&](engine::BodyId body) { return b.manOf ? b.manOf(body) : -1; };
    const float r = b.strikerRadius;
    BotSearchStats counted;

    // One round of casts; `all` casts every direction.
    auto round = [&](bool all) {
        for (const Vec3& P : samples) {
            if (overlapsAMan(b, P)) continue;  // a man lies on this sample striker
            for (int j = 0; j < 360; ++j) {
                const Vec3 F = engine::headingToDirection(float(j));
                // The cast leans with the sample's position: heading 0 (+z) at x = 1, z = 2.19
                // gives x = 1, z = -7.81.
                const Vec3 dir = P - F * 10.0f;
                if (!all && !mayTouchAMan(b, P, dir, r)) {
                    ++counted.prunedDirections;
                    continue;
                }
                ++counted.casts;
                const std::optional<CastHit> hit = cast(P, r, dir);
                if (!hit) continue;
                const std::string& tag = w->tag(hit->body);
                if (tag == "Coin") {
                    const BoardMan* man = b.man(manAt(hit->body));
                    if (!man) continue;
                    // When the turn is neither player's, valid is null and outside freestyle no
                    // man is accepted, which leaves only cushion shots.
                    if (!m.freestyle && (!valid || !listed(*valid, man->index))) continue;
                    AI_Shot s;
                    s.direction = hit->point - P;
                    s.distance = engine::distance(P, man->pos);
                    s.sliderPos = -1.35f;
                    s.isHardShot = true;
                    s.strikerPos = P;
                    ++counted.casts;
                    // The man is sent on along the line from the striker's centre to the hit
                    // point, not along the line between the two centres.
                    const std::optional<CastHit> on = cast(man->pos, man->radius, s.direction);
                    const bool pocket = on && w->tag(on->body) == "PocketTrigger";
                    (pocket ? out.pocketList : out.nonPocketList).push_back(s);
                } else if (tag == "Boundary" && all) {
                    AI_Shot s;
                    s.direction = hit->point - P;
                    s.distance = engine::distance(P, w->position(hit->body));
                    s.sliderPos = -1.35f;
                    s.isHardShot = true;
                    s.strikerPos = P;
                    out.boundaryList.push_back(s);
                }
            }
        }
    };
    // A pruned round never fills boundaryList, and the full round follows only when both other
    // lists are empty, so no shot is listed twice.
    round(!prune);
    // Nothing to aim at: the cushions are all there is, and every direction is wanted.
    if (prune && out.pocketList.empty() && out.nonPocketList.empty()) round(true);
    if (stats) *stats = counted;
    return out;
}

const AI_Shot* botChoice(const Candidates& c) {
    if (!c.pocketList.empty()) {
        const AI_Shot* best = &c.pocketList.front();
        for (const AI_Shot& s : c.pocketList)
            if (s.distance > best->distance) best = &s;
        return best;
    }
    // The reference binds to the list inside c, without a copy, so the returned pointer is good
    // only while c's lists stay unchanged.
    const auto& list = !c.nonPocketList.empty() ? c.nonPocketList : c.boundaryList;
    if (list.empty()) return nullptr;
    return &list[size_t(engine::Random::range(0, int(list.size())))];
}

}  // namespace ai
