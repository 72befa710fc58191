// The service killed outright at random moments of live matches and started again: every match
// resumes where it stood or ends, and every record holds its fee once and, for each winner, its
// prize once. The suite plays 4 matches through 3 kills; TIVOLAN_LIVE_KILL_MATCHES plays more
// (scripts/live-soak plays 100).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "tests/cloud/LiveHarness.h"

namespace live_kill_test {

using namespace live_testing;

using LiveKillTest = LiveFixture;

long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

std::int32_t value(const record::Record& r, const char* group, const char* key) {
    auto g = r.find(group);
    if (g == r.end()) return 0;
    auto k = g->second.find(key);
    return k == g->second.end() ? 0 : k->second;
}

TEST_P(LiveKillTest, KilledAtRandomMomentsEveryMatchResumesOrEndsAndPaysOnce) {
    startLive({"--threads", "512"});
    const int matches = int(envNumber("TIVOLAN_LIVE_KILL_MATCHES", 4));
    const int kills = int(envNumber("TIVOLAN_LIVE_KILLS", 3));
    std::vector<Player> players;
    std::vector<std::string> ids;
    for (int i = 0; i < matches; ++i) {
        players.push_back(player("K" + std::to_string(2 * i)));
        players.push_back(player("K" + std::to_string(2 * i + 1)));
        ids.push_back(pair(players[2 * std::size_t(i)], players[2 * std::size_t(i) + 1], 0));
    }

    // The service's address changes with each start; the players follow it.
    std::mutex urlMutex;
    std::string url = service.url();
    std::atomic<int> generation{0};
    std::atomic<long> shots{0};
    std::atomic<bool> stop{false};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < matches; ++i) {
        threads.emplace_back([&, i] {
            std::mt19937 rng(unsigned(100 + i));
            Player* both[2] = {&players[2 * std::size_t(i)], &players[2 * std::size_t(i) + 1]};
            std::unique_ptr<live::HttpLiveConnection> live[2];
            int made = -1;
            struct Done {
                std::atomic<int>& n;
                ~Done() { ++n; }
            } done{finished};
            for (int played = 0; played < 400 && !stop;) {
                if (made != generation) {
                    std::lock_guard<std::mutex> lock(urlMutex);
                    std::string error;
                    for (int p = 0; p < 2; ++p) live[p] = live::HttpLiveConnection::create(url, both[p]->record->sharedToken(), error);
                    made = generation;
                }
                auto view = live[0]->match(ids[std::size_t(i)]);
                if (!view.ok()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the service is starting again
                    continue;
                }
                if (view.value.over) return;
                int on = view.value.turn.player;
                live[2 - on]->events(ids[std::size_t(i)], 0, 0);  // the other player is present too
                auto r = live[on - 1]->shoot(ids[std::size_t(i)], view.value.turn.number, aim(view.value, on, rng));
                if (r.ok()) {
                    ++played;
                    ++shots;
                }
                // A refusal here is a shot whose answer was lost in a kill: the view tells what stands.
            }
        });
    }
    std::mt19937 rng(unsigned(record::systemClockMs()));
    for (int k = 0; k < kills; ++k) {
        // The kill comes after a number of shots drawn at random: not a moment in time.
        long at = shots + std::uniform_int_distribution<long>(5, 40)(rng);
        while (shots < at && finished < matches) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        service.kill(SIGKILL);
        std::lock_guard<std::mutex> lock(urlMutex);
        startLive({"--threads", "512"});
        if (HasFatalFailure()) {
            // The service did not come back: the players stop rather than wait for it for ever.
            stop = true;
            break;
        }
        url = service.url();
        ++generation;
    }
    for (std::thread& t : threads) t.join();
    ASSERT_FALSE(HasFatalFailure()) << "the service did not start again after a kill";

    // What did not end on the board ends now: a minute and more with nobody heard from.
    advance(3 * 60000);
    std::string error;
    int ended = 0;
    service.stop();
    auto store = backend.openStore(error);
    ASSERT_TRUE(store) << error;
    for (int i = 0; i < matches; ++i) {
        Player& p1 = players[2 * std::size_t(i)];
        Player& p2 = players[2 * std::size_t(i) + 1];
        record::Record r1, r2;
        ASSERT_EQ(store->read(p1.uid, r1), record::StoreStatus::Ok);
        ASSERT_EQ(store->read(p2.uid, r2), record::StoreStatus::Ok);
        int w1 = value(r1, "g", "W"), w2 = value(r2, "g", "W");
        ASSERT_EQ(w1 + w2, 1) << "match " << i << " has one winner";
        ++ended;
        for (auto [r, won] : {std::pair{&r1, w1 == 1}, std::pair{&r2, w2 == 1}}) {
            EXPECT_EQ(value(*r, "b", "C"), 2000 - 400 + (won ? 1000 : 0)) << "match " << i;
            EXPECT_EQ(value(*r, "b", "l"), 400) << "match " << i;
            EXPECT_EQ(value(*r, "b", "w"), won ? 1000 : 0) << "match " << i;
            EXPECT_EQ(value(*r, "g", "P"), 1) << "match " << i;
            EXPECT_EQ(value(*r, "g", "L"), won ? 0 : 1) << "match " << i;
        }
    }
    EXPECT_EQ(ended, matches);
}

INSTANTIATE_TEST_SUITE_P(Backends, LiveKillTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), backendNameOf);

}  // namespace live_kill_test
