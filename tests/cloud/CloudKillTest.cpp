// The service killed outright in the middle of a load loses no write it has acknowledged, and a
// transaction of several numbers is there whole or not at all.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

#include "tests/cloud/CloudFixture.h"

namespace cloud_kill_test {

using namespace cloud_testing;

using CloudKillTest = CloudFixture;

struct Client {
    std::unique_ptr<record::HttpRecordConnection> connection;
    std::string uid, token;
    // Each client writes 1, 2, 3, ... alternately to "b"/"C" alone and to "b"/"w" with "g"/"P"
    // in one transaction. What the service acknowledged, and what it was last asked.
    std::int32_t ackedSingle = 0, askedSingle = 0;
    std::int32_t ackedPair = 0, askedPair = 0;
};

TEST_P(CloudKillTest, SigkillMidLoadLosesNoAcknowledgedWrite) {
    startService({"--rate", "1000000", "--burst", "1000000", "--sign-in-burst", "100"});
    constexpr int kClients = 8;
    std::vector<Client> clients(kClients);
    for (Client& c : clients) {
        c.connection = connect();
        ASSERT_TRUE(c.connection->signInAnonymously().ok());
        c.uid = c.connection->uid();
        c.token = c.connection->sessionToken();
    }

    // The kill comes after a number of acknowledged writes drawn at random: not a moment in time.
    std::mt19937 rng(static_cast<unsigned>(record::systemClockMs()));
    const int killAfter = std::uniform_int_distribution<int>(300, 1200)(rng);
    SCOPED_TRACE("killed after " + std::to_string(killAfter) + " acknowledged writes");
    std::atomic<int> acked{0};
    std::mutex m;
    std::condition_variable enough;
    std::vector<std::thread> threads;
    for (Client& c : clients) {
        threads.emplace_back([&] {
            for (std::int32_t i = 1;; ++i) {
                bool ok;
                if (i % 2) {
                    c.askedSingle = i;
                    ok = c.connection->write("b", "C", i).ok();
                    if (ok) c.ackedSingle = i;
                } else {
                    c.askedPair = i;
                    ok = c.connection->writeMany({{"b", "w", i}, {"g", "P", i}}).ok();
                    if (ok) c.ackedPair = i;
                }
                if (!ok) return;  // the service is gone
                if (++acked == killAfter) enough.notify_all();
            }
        });
    }
    {
        std::unique_lock<std::mutex> lock(m);
        enough.wait(lock, [&] { return acked.load() >= killAfter; });
    }
    service.kill(SIGKILL);
    for (auto& t : threads) t.join();

    startService();
    for (const Client& c : clients) {
        // The session outlived the service too.
        Answer a = exchange(service.port(), "GET", "/X/" + c.uid, c.token);
        ASSERT_EQ(a.status, 200) << a.body;
        nlohmann::json r = a.json()["record"];
        auto value = [&](const char* g, const char* k) {
            return r.contains(g) && r[g].contains(k) ? r[g][k].get<std::int32_t>() : 0;
        };
        std::int32_t single = value("b", "C"), w = value("b", "w"), p = value("g", "P");
        EXPECT_TRUE(single == c.ackedSingle || single == c.askedSingle)
            << "C " << single << " acknowledged " << c.ackedSingle << " asked " << c.askedSingle;
        EXPECT_EQ(w, p) << "half a transaction";
        EXPECT_TRUE(w == c.ackedPair || w == c.askedPair)
            << "w " << w << " acknowledged " << c.ackedPair << " asked " << c.askedPair;
    }
    EXPECT_GE(acked.load(), killAfter);
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudKillTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

}  // namespace cloud_kill_test
