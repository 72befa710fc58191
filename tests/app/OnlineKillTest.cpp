// Online play survives the game being killed at any moment: the real program enters the cheapest
// room, waits out the search (the fee), plays into the match and leaves it, over and over, and is
// killed at random moments; after each restart every fee was taken once with its statistic and the
// matches add up.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "tests/app/KillChains.h"
#include "tests/app/RunTivolan.h"

namespace fs = std::filesystem;

namespace {

struct OnlineChain {
    fs::path data;
    Statistics last;
};

// Reads the record as the next start would: the coins are the start less the fees plus the prizes,
// each counted once with its figure, and every match started has its end.
void checkOnlineRecord(OnlineChain& c, int round) {
    testing_app::withRecordOf(c.data, round, [&](ProgressService& r) {
        const Statistics s = r.statistics();
        const std::int64_t coins = r.coins();
        EXPECT_EQ(coins, 2000 - s.losses + s.winnings) << "round " << round;
        EXPECT_EQ(s.losses % 400, 0) << "round " << round;
        EXPECT_EQ(s.played, s.won + s.lost + s.abandoned) << "round " << round;
        EXPECT_GE(s.losses, c.last.losses) << "round " << round;  // a fee taken stays taken
        EXPECT_GE(s.played, c.last.played) << "round " << round;
        c.last = s;
    });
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
    testing_app::KillChains k;
    k.chains = 3;
    k.kills = 30;
    std::vector<OnlineChain> chains(std::size_t(k.chains));
    for (int i = 0; i < k.chains; ++i) {
        chains[size_t(i)].data = dir / ("data" + std::to_string(i));
        testing_app::seedKnownPlayer(chains[size_t(i)].data);
    }
    std::mt19937 rng(2027);
    // From the start of a run: before, during and after the search, in the match, on the way out.
    std::uniform_int_distribution<int> killAfterMs(500, 20000);
    k.start = [&](int i, int number) {
        testing_app::KilledRun run;
        run.pid = testing_app::startTivolan({"--headless", "--network", "on", "--seed", std::to_string(number),
                                             "--data-dir", chains[size_t(i)].data.string(), "--script",
                                             (dir / "online.txt").string()});
        run.killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs(rng));
        return run;
    };
    k.ended = [&](int i, int round) { checkOnlineRecord(chains[size_t(i)], round); };
    testing_app::runKillChains(k);
    if (HasFailure()) return;
    int fees = 0, played = 0;
    for (const OnlineChain& c : chains) {
        fees += c.last.losses / 400;
        played += c.last.played;
    }
    EXPECT_GT(fees, k.kills / 4) << "the kills came too early to test much";
    std::printf("%d fees taken and %d matches started across %d kills\n", fees, played, k.kills);
    fs::remove_all(dir);
}
