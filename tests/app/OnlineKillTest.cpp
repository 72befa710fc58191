// Online play survives the game being killed at any moment: the real program enters the cheapest
// room, waits out the search (the fee), plays into the match and leaves it, over and over, and is
// killed at random moments; after each restart every fee was taken once with its statistic and the
// matches add up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "platform/Preferences.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "progress/ProgressService.h"
#include "tests/app/RunTivolan.h"

namespace fs = std::filesystem;
using engine::PrefValue;

namespace {

struct OnlineChain {
    fs::path data;
    pid_t pid = -1;
    std::chrono::steady_clock::time_point killAt;
    Statistics last;
    std::int64_t lastCoins = 2000;
};

// Reads the record as the next start would: the coins are the start less the fees plus the prizes,
// each counted once with its figure, and every match started has its end.
void checkOnlineRecord(OnlineChain& c, int round) {
    std::string warning;
    auto store = engine::SqlitePreferenceStore::open((c.data / "prefs.db").string(), warning);
    ASSERT_EQ(warning, "") << "round " << round;
    engine::Prefs::install(store.get());
    ProgressService& r = ProgressService::instance();
    r.closeAbandonedMatch();
    const Statistics s = r.statistics();
    const std::int64_t coins = r.coins();
    EXPECT_EQ(coins, 2000 - s.losses + s.winnings) << "round " << round;
    EXPECT_EQ(s.losses % 400, 0) << "round " << round;
    EXPECT_EQ(s.played, s.won + s.lost + s.abandoned) << "round " << round;
    EXPECT_GE(s.losses, c.last.losses) << "round " << round;  // a fee taken stays taken
    EXPECT_GE(s.played, c.last.played) << "round " << round;
    c.last = s;
    c.lastCoins = coins;
    engine::Prefs::install(nullptr);
}

}  // namespace

TEST(OnlineKill, KilledAtRandomMomentsOfOnlinePlayEveryFeeIsTakenOnceAndTheMatchesAddUp) {
    const fs::path dir = testing_app::scratchDir("online-kill");
    std::string script;
    for (int i = 0; i < 6; ++i)
        script += "wait 1.5\ntap-text \"Online\"\nwait 1\ntap-text \"MUMBAI\"\nwait 14\ntap PauseButton\nwait 0.1\n"
                  "tap-text \"Leave match\"\nwait 0.5\n";
    testing_app::writeFile(dir / "online.txt", script);

    // A few chains of restarts; the suite's share of the SIGKILL soak is 30 kills.
    constexpr int kChains = 3;
    constexpr int kKills = 30;
    std::vector<OnlineChain> chains(kChains);
    for (int i = 0; i < kChains; ++i) {
        chains[size_t(i)].data = dir / ("data" + std::to_string(i));
        std::string warning;
        auto store = engine::SqlitePreferenceStore::open((chains[size_t(i)].data / "prefs.db").string(), warning);
        store->set("tutorialShown", PrefValue::ofString("1"));
    }
    std::mt19937 rng(2027);
    // From the start of a run: before, during and after the search, in the match, on the way out.
    std::uniform_int_distribution<int> killAfterMs(500, 20000);
    int kills = 0, started = 0;
    while (kills < kKills) {
        for (int i = 0; i < kChains; ++i) {
            OnlineChain& c = chains[size_t(i)];
            auto now = std::chrono::steady_clock::now();
            if (c.pid < 0 && started < kKills) {
                c.pid = testing_app::startTivolan({"--headless", "--network", "on", "--seed", std::to_string(started),
                                                   "--data-dir", c.data.string(), "--script",
                                                   (dir / "online.txt").string()});
                c.killAt = now + std::chrono::milliseconds(killAfterMs(rng));
                ++started;
                continue;
            }
            if (c.pid < 0) continue;
            int status = 0;
            pid_t done = waitpid(c.pid, &status, WNOHANG);
            if (done == 0 && now < c.killAt) continue;
            if (done == 0) {
                kill(c.pid, SIGKILL);
                waitpid(c.pid, &status, 0);
            }
            c.pid = -1;
            ++kills;
            checkOnlineRecord(c, kills);
            if (::testing::Test::HasFailure()) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    int fees = 0, played = 0;
    for (const OnlineChain& c : chains) {
        fees += c.last.losses / 400;
        played += c.last.played;
    }
    EXPECT_GT(fees, kKills / 4) << "the kills came too early to test much";
    std::printf("%d fees taken and %d matches started across %d kills\n", fees, played, kKills);
    fs::remove_all(dir);
}
