// The player's record survives the game being killed at any moment: the real program plays and
// leaves matches from its menu while it is killed over and over; after each kill the record adds up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/stat.h>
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

// When the store's log was last written: a run has begun to commit once this moves.
long long lastWrite(const fs::path& data) {
    struct stat st {};
    if (stat((data / "prefs.db-wal").c_str(), &st) != 0) return 0;
    return (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}

struct Chain {
    fs::path data;
    pid_t pid = -1;
    long long writtenAtLaunch = 0;
    bool committing = false;  // the run's first commit has been seen; the kill is now scheduled
    std::chrono::steady_clock::time_point killAt;
    Statistics last;
};

// Reads the record as the next start would, and checks that it adds up.
void checkRecord(Chain& c, int round) {
    std::string warning;
    auto store = engine::SqlitePreferenceStore::open((c.data / "prefs.db").string(), warning);
    ASSERT_EQ(warning, "") << "round " << round;
    engine::Prefs::install(store.get());
    ProgressService& r = ProgressService::instance();
    r.closeAbandonedMatch();
    Statistics s = r.statistics();
    EXPECT_EQ(s.played, s.won + s.lost + s.abandoned) << "round " << round;
    EXPECT_GE(s.played, c.last.played) << "round " << round;  // nothing counted is ever lost
    EXPECT_GE(s.lost, c.last.lost) << "round " << round;
    EXPECT_EQ(s.streaks, 0) << "round " << round;  // every match here is left, which counts as lost
    EXPECT_EQ(r.coins(), 2000.0f) << "round " << round;  // nothing here pays or costs
    c.last = s;
    engine::Prefs::install(nullptr);
}

}  // namespace

TEST(RecordKill, KilledAtRandomMomentsOfPlayTheRecordAlwaysAddsUp) {
    const fs::path dir = testing_app::scratchDir("record-kill");
    std::string script;
    for (int i = 0; i < 40; ++i)
        script += "tap-text \"Practice\"\nwait 0.3\ntap PauseButton\nwait 0.1\ntap-text \"Leave match\"\nwait 0.3\n";
    testing_app::writeFile(dir / "cycles.txt", script);

    constexpr int kChains = 3;
    constexpr int kKills = 300;
    std::vector<Chain> chains(kChains);
    for (int i = 0; i < kChains; ++i) {
        chains[size_t(i)].data = dir / ("data" + std::to_string(i));
        // Known players: no first-start pages before the menu.
        std::string warning;
        auto store = engine::SqlitePreferenceStore::open((chains[size_t(i)].data / "prefs.db").string(), warning);
        store->set("tutorialShown", PrefValue::ofString("1"));
    }
    std::mt19937 rng(2026);
    std::uniform_int_distribution<int> killAfterMs(0, 1200);
    int kills = 0, started = 0;
    while (kills < kKills) {
        for (int i = 0; i < kChains; ++i) {
            Chain& c = chains[size_t(i)];
            auto now = std::chrono::steady_clock::now();
            if (c.pid < 0 && started < kKills) {
                c.writtenAtLaunch = lastWrite(c.data);
                c.committing = false;
                c.pid = testing_app::startTivolan({"--headless", "--seed", std::to_string(started), "--data-dir", c.data.string(), "--script",
                                (dir / "cycles.txt").string()});
                // However slow the start, the kill falls among the run's commits.
                c.killAt = now + std::chrono::seconds(60);
                ++started;
                continue;
            }
            if (c.pid < 0) continue;
            if (!c.committing && lastWrite(c.data) != c.writtenAtLaunch) {
                c.committing = true;
                c.killAt = now + std::chrono::milliseconds(killAfterMs(rng));
            }
            int status = 0;
            pid_t done = waitpid(c.pid, &status, WNOHANG);
            if (done == 0 && now < c.killAt) continue;
            if (done == 0) {
                kill(c.pid, SIGKILL);
                waitpid(c.pid, &status, 0);
            }
            c.pid = -1;
            ++kills;
            checkRecord(c, kills);
            if (::testing::Test::HasFailure()) return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    int played = 0, results = 0;
    for (const Chain& c : chains) {
        played += c.last.played;
        results += c.last.lost;
    }
    EXPECT_GT(played, kKills / 2) << "the kills came too early to test much";
    std::printf("%d matches started and %d results counted across %d kills\n", played, results, kKills);
    fs::remove_all(dir);
}
