#pragma once
// What the live matches' tests start and speak: the real tivolan-cloud on a test clock over the
// backend a test is run with, players signed in over HTTP (the record's connection and the live
// matches' own), a step of the service's clock, and a player's hand that aims at pockets, so a
// match gets to its end in a few dozen shots.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/backends/http/HttpLiveConnection.h"
#include "platform/backends/http/HttpRecordConnection.h"
#include "platform/live/LiveJson.h"
#include "tests/cloud/CloudFixture.h"

namespace live_testing {

using namespace cloud_testing;

// 2026-03-02 12:00 UTC, a Monday: the week of the leaderboard holds the whole test.
inline constexpr std::int64_t kClockStart = 1772452800000LL;

struct Player {
    std::unique_ptr<record::HttpRecordConnection> record;
    std::unique_ptr<live::HttpLiveConnection> live;
    std::string uid;
    std::string token() const { return record->sessionToken(); }
};

class LiveFixture : public CloudFixture {
protected:
    // The service on a test clock (at `clockNow`, which advance() moves), with rates no test meets.
    void startLive(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{"--test-clock", std::to_string(clockNow), "--rate", "1000000", "--burst", "1000000",
                                      "--sign-in-rate", "1000000", "--sign-in-burst", "1000000"};
        args.insert(args.end(), extra.begin(), extra.end());
        startService(args);
    }

    Player player(const std::string& name = "", std::int32_t coins = 2000) {
        Player p;
        p.record = connect();
        auto signedIn = p.record->signInAnonymously();
        EXPECT_TRUE(signedIn.ok()) << signedIn.message;
        p.uid = p.record->uid();
        if (!name.empty()) {
            EXPECT_TRUE(p.record->updateProfile(name, "").ok());
        }
        if (coins) {
            EXPECT_TRUE(p.record->write("b", "C", coins).ok());
        }
        std::string error;
        p.live = live::HttpLiveConnection::create(service.url(), p.record->sharedToken(), error);
        EXPECT_TRUE(p.live) << error;
        return p;
    }

    // Moves the service's clock on; what it made due is decided before the answer.
    void advance(std::int64_t ms) {
        Answer a = exchange(service.port(), "POST", "/test/clock", "", "{\"advanceMs\": " + std::to_string(ms) + "}");
        ASSERT_EQ(a.status, 200) << a.body;
        clockNow += ms;
    }

    // Two players queued into one match of `room`; the match's identifier.
    std::string pair(Player& a, Player& b, int room = 0, live::Variant v = live::Variant::Freestyle) {
        auto first = a.live->joinQueue(room, v);
        EXPECT_TRUE(first.ok()) << first.message;
        EXPECT_EQ(first.value.state, live::QueueState::State::Waiting);
        auto second = b.live->joinQueue(room, v);
        EXPECT_TRUE(second.ok()) << second.message;
        EXPECT_EQ(second.value.state, live::QueueState::State::Matched);
        return second.value.matchId;
    }

    record::Record recordOf(Player& p) {
        auto r = p.record->read();
        EXPECT_TRUE(r.ok()) << r.message;
        return r.value;
    }

    std::int64_t clockNow = kClockStart;
};

inline std::string backendNameOf(const ::testing::TestParamInfo<Backend>& info) { return backendName(info); }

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
