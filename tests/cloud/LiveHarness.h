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
#include "tests/cloud/LiveAim.h"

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

}  // namespace live_testing
