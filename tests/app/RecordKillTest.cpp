// The player's record survives the game being killed at any moment: the real program plays and
// leaves matches from its menu while it is killed over and over; after each kill the record adds up.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "tests/app/KillChains.h"
#include "tests/app/RunTivolan.h"

namespace fs = std::filesystem;

namespace {

// When the store's log was last written: a run has begun to commit once this moves.
long long lastWrite(const fs::path& data) {
    struct stat st {};
    if (stat((data / "prefs.db-wal").c_str(), &st) != 0) return 0;
    return (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}

struct Chain {
    fs::path data;
    long long writtenAtLaunch = 0;
    bool committing = false;  // the run's first commit has been seen; the kill is now scheduled
    Statistics last;
};

// Reads the record as the next start would, and checks that it adds up.
void checkRecord(Chain& c, int round) {
    testing_app::withRecordOf(c.data, round, [&](ProgressService& r) {
        Statistics s = r.statistics();
        EXPECT_EQ(s.played, s.won + s.lost + s.abandoned) << "round " << round;
        EXPECT_GE(s.played, c.last.played) << "round " << round;  // nothing counted is ever lost
        EXPECT_GE(s.lost, c.last.lost) << "round " << round;
        EXPECT_EQ(s.streaks, 0) << "round " << round;  // every match here is left, which counts as lost
        EXPECT_EQ(r.coins(), 2000.0f) << "round " << round;  // nothing here pays or costs
        c.last = s;
    });
}

}  // namespace

TEST(RecordKill, KilledAtRandomMomentsOfPlayTheRecordAlwaysAddsUp) {
    const fs::path dir = testing_app::scratchDir("record-kill");
    std::string script;
    for (int i = 0; i < 40; ++i)
        script += "tap-text \"Practice\"\nwait 0.3\ntap PauseButton\nwait 0.1\ntap-text \"Leave match\"\nwait 0.3\n";
    testing_app::writeFile(dir / "cycles.txt", script);

    testing_app::KillChains k;
    k.chains = 3;
    k.kills = 300;
    k.tick = std::chrono::milliseconds(2);
    std::vector<Chain> chains(std::size_t(k.chains));
    for (int i = 0; i < k.chains; ++i) {
        chains[size_t(i)].data = dir / ("data" + std::to_string(i));
        testing_app::seedKnownPlayer(chains[size_t(i)].data);
    }
    std::mt19937 rng(2026);
    std::uniform_int_distribution<int> killAfterMs(0, 1200);
    k.start = [&](int i, int number) {
        Chain& c = chains[size_t(i)];
        c.writtenAtLaunch = lastWrite(c.data);
        c.committing = false;
        testing_app::KilledRun run;
        run.pid = testing_app::startTivolan({"--headless", "--seed", std::to_string(number), "--data-dir", c.data.string(),
                                             "--script", (dir / "cycles.txt").string()});
        // However slow the start, the kill falls among the run's commits.
        run.killAt = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        return run;
    };
    k.watch = [&](int i, testing_app::KilledRun& run) {
        Chain& c = chains[size_t(i)];
        if (!c.committing && lastWrite(c.data) != c.writtenAtLaunch) {
            c.committing = true;
            run.killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(killAfterMs(rng));
        }
    };
    k.ended = [&](int i, int round) { checkRecord(chains[size_t(i)], round); };
    testing_app::runKillChains(k);
    if (HasFailure()) return;
    int played = 0, results = 0;
    for (const Chain& c : chains) {
        played += c.last.played;
        results += c.last.lost;
    }
    EXPECT_GT(played, k.kills / 2) << "the kills came too early to test much";
    std::printf("%d matches started and %d results counted across %d kills\n", played, results, k.kills);
    fs::remove_all(dir);
}
