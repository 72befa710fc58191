#pragma once
// The kill tests' harness: a few data folders ("chains"), each run by the real program over and
// over and killed with SIGKILL at a moment the test picks; after each kill the test reads the
// record as the next start would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Preferences.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "progress/ProgressService.h"

namespace testing_app {

// A known player's data folder: no first-start pages before the menu.
inline void seedKnownPlayer(const std::filesystem::path& data) {
    std::string warning;
    auto store = engine::SqlitePreferenceStore::open((data / "prefs.db").string(), warning);
    store->set("tutorialShown", engine::PrefValue::ofString("1"));
}

// Opens the record of `data` as the next start would (a match left open is closed), for `check`.
inline void withRecordOf(const std::filesystem::path& data, int round, const std::function<void(ProgressService&)>& check) {
    std::string warning;
    auto store = engine::SqlitePreferenceStore::open((data / "prefs.db").string(), warning);
    ASSERT_EQ(warning, "") << "round " << round;
    engine::Prefs::install(store.get());
    ProgressService& r = ProgressService::instance();
    r.closeAbandonedMatch();
    check(r);
    engine::Prefs::install(nullptr);
}

struct KilledRun {
    pid_t pid = -1;
    std::chrono::steady_clock::time_point killAt;  // the run is killed then if still going
};

struct KillChains {
    int chains = 3;
    int kills = 30;
    std::chrono::milliseconds tick{5};
    // Starts run `number` on chain `chain`: its process and when to kill it.
    std::function<KilledRun(int chain, int number)> start;
    // Looks at a running chain each tick; may move the kill.
    std::function<void(int chain, KilledRun& run)> watch;
    // After the run of `chain` ended or was killed: the test's checks.
    std::function<void(int chain, int round)> ended;
};

// Runs until every kill is done or a check failed.
inline void runKillChains(const KillChains& k) {
    std::vector<KilledRun> runs(static_cast<std::size_t>(k.chains));
    int kills = 0, started = 0;
    while (kills < k.kills) {
        for (int i = 0; i < k.chains; ++i) {
            KilledRun& run = runs[std::size_t(i)];
            if (run.pid < 0 && started < k.kills) {
                run = k.start(i, started++);
                continue;
            }
            if (run.pid < 0) continue;
            if (k.watch) k.watch(i, run);
            int status = 0;
            pid_t done = waitpid(run.pid, &status, WNOHANG);
            if (done == 0 && std::chrono::steady_clock::now() < run.killAt) continue;
            if (done == 0) {
                kill(run.pid, SIGKILL);
                waitpid(run.pid, &status, 0);
            }
            run.pid = -1;
            k.ended(i, ++kills);
            if (::testing::Test::HasFailure()) {
                for (KilledRun& r : runs)
                    if (r.pid > 0) {
                        kill(r.pid, SIGKILL);
                        waitpid(r.pid, &status, 0);
                    }
                return;
            }
        }
        std::this_thread::sleep_for(k.tick);
    }
}

}  // namespace testing_app
