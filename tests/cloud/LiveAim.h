#pragma once
// A player's hand for the live matches' tests and load driver: aims at pockets, so a match gets
// to its end in a few dozen shots.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "platform/live/LiveTypes.h"

namespace live_testing {

// A player's hand: the straightest open cut of a man into a pocket from a free spot of the
// baseline, with the power its run needs; a shot towards the middle when no cut is open.
inline live::Shot aim(const live::MatchView& v, int player, std::mt19937& rng) {
    constexpr float kMan = 0.13f, kStriker = 0.17f, kBaseline = 2.19f, kPocket = 2.82f;
    const float z = player == 1 ? -kBaseline : kBaseline;
    std::vector<const live::ManState*> men;
    for (const live::ManState& m : v.men)
        if (m.at == live::ManAt::Board) men.push_back(&m);
    auto clearOf = [&](float ax, float az, float bx, float bz, float room, const live::ManState* skip) {
        for (const live::ManState* o : men) {
            if (o == skip) continue;
            float dx = bx - ax, dz = bz - az, len2 = dx * dx + dz * dz;
            float t = len2 > 0 ? std::clamp(((o->x - ax) * dx + (o->z - az) * dz) / len2, 0.0f, 1.0f) : 0.0f;
            float px = ax + t * dx - o->x, pz = az + t * dz - o->z;
            if (px * px + pz * pz < room * room) return false;
        }
        return true;
    };
    // Black-and-white: each player sinks their own colour (player 1 white) and the queen.
    int own = player == 1 ? 1 : 0;
    bool freestyle = v.variant == live::Variant::Freestyle;
    float best = -1e9f;
    live::Shot shot{0.0f, player == 1 ? 0.0f : 180.0f, 12000.0f};
    bool found = false;
    for (int k = 0; k <= 30; ++k) {
        float x = std::clamp(-1.35f + (1.26f + 1.35f) * float(k) / 30.0f, -1.35f, 1.26f);
        bool free = true;
        for (const live::ManState* m : men)
            if ((m->x - x) * (m->x - x) + (m->z - z) * (m->z - z) < (kMan + kStriker + 0.01f) * (kMan + kStriker + 0.01f)) free = false;
        if (!free) continue;
        if (!found) shot.x = x;
        for (const live::ManState* m : men) {
            if (!freestyle && m->type != own && m->type != 2) continue;
            for (float px : {-kPocket, kPocket})
                for (float pz : {-kPocket, kPocket}) {
                    float mx = px - m->x, mz = pz - m->z, ml = std::sqrt(mx * mx + mz * mz);
                    if (ml < 1e-3f) continue;
                    mx /= ml;
                    mz /= ml;
                    float gx = m->x - mx * (kMan + kStriker), gz = m->z - mz * (kMan + kStriker);
                    float sx = gx - x, sz = gz - z, sl = std::sqrt(sx * sx + sz * sz);
                    if (sl < 1e-3f) continue;
                    float cut = (sx * mx + sz * mz) / sl;
                    if (cut < 0.6f || !clearOf(x, z, gx, gz, kMan + kStriker, m) || !clearOf(m->x, m->z, px, pz, 2 * kMan, m)) continue;
                    float score = cut - 0.08f * (sl + ml);
                    if (score > best) {
                        best = score;
                        found = true;
                        shot.x = x;
                        shot.heading = std::atan2(sx, sz) * 57.29578f;
                        shot.power = std::clamp(5000.0f + 2600.0f * (sl + ml / (cut * cut)), 5000.0f, 18000.0f);
                    }
                }
        }
    }
    if (!found) {
        std::uniform_real_distribution<float> spread(-40.0f, 40.0f);
        shot.heading += spread(rng);
        shot.power = 15000.0f;
    }
    return shot;
}

}  // namespace live_testing
