// A run of the game that takes reward cards is killed at random moments, 300 times, over a real
// SQLite store. After every kill the store read back must add up: the coins gained in that run are
// exactly the cards marked taken in it, each once, and no card is marked taken without its coins.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "assets/Assets.h"
#include "menus/RewardManager.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "progress/Constants.h"
#include "progress/DateTimeCode.h"
#include "progress/LocalStorage.h"
#include "progress/PrefKeys.h"
#include "progress/ProgressService.h"
#include "progress/RewardCards.h"
#include "scenes/Scenes.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 300;
// The kill comes as a random card is being taken, a random moment into it: within about the time
// a card takes (its commit, its view set up again, its coins), measured on this machine under its
// load by a first run that is let take all five.
constexpr unsigned kMinWindowMicros = 50;
const WallClock::TimePoint kStart = *DateTimeCode::fromLocal({2026, 3, 1, 8, 0, 0, 0});

// Each run starts a day and an hour after the last, so both periods have passed by then.
WallClock::TimePoint roundStart(int round) { return kStart + std::chrono::hours(25) * round; }

// The child: the real home menu, built but not yet started, starts over the store and takes the
// five cards, one a minute. Everything it knows of the cards it reads from the store.
void takeCards(Engine& eng, const std::string& path, int round, int ackFd) {
    std::string warning;
    auto store = SqlitePreferenceStore::open(path, warning);
    Prefs::install(store.get());
    ManualWallClock clock(roundStart(round));
    WallClock::install(&clock);
    {
        eng.tick(1.0f / 60);
        RewardManager* rm = eng.findObject("Rewards")->getComponent<RewardManager>();
        rm->showRewardsView();
        eng.tick(0.25f);  // the view is set up once the clocks have measured
        // The claim cooldown runs out. The menu has no physics to step 300 times a second.
        Time::fixedDeltaTime = 1.0f;
        eng.tick(300.0f);
        char c = 1;
        for (int card = 0; card < 5; ++card) {
            if (write(ackFd, &c, 1) != 1) _exit(3);  // about to take the card
            clock.set(roundStart(round) + std::chrono::minutes(card));
            rm->rewardCardAction(card);  // on the desktop a daily card needs no video
        }
        if (write(ackFd, &c, 1) != 1) _exit(3);  // all five taken
        for (;;) pause();
    }
}

struct Stored {
    float coins = 0;
    rewards::Flags taken{};
    std::optional<WallClock::TimePoint> hourly, daily;
};

Stored read(const std::string& path) {
    std::string warning;
    auto store = SqlitePreferenceStore::open(path, warning);
    EXPECT_EQ(warning, "");
    Prefs::install(store.get());
    Stored s;
    s.coins = ProgressService::instance().coins();
    s.taken = rewards::readFlags();
    s.hourly = DateTimeCode::decode(Prefs::getString(PrefKeys::HOURLY_BONUS_TIME, "0"));
    s.daily = DateTimeCode::decode(Prefs::getString(PrefKeys::DAILY_BONUS_TIME, "0"));
    Prefs::install(nullptr);
    return s;
}

}  // namespace

TEST(RewardCardsOnDisk, KilledAtRandomMomentsEveryCardPaidIsTakenAndEveryCardTakenWasPaidOnce) {
    assets::registerAll(Resources::instance());
    // A kill, unlike a power cut, leaves the kernel what was written: the store's transactions are
    // what is tested here, not the disk's syncs, so the file lives in memory where it can.
    std::error_code shm;
    const fs::path base = fs::is_directory("/dev/shm", shm) && access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                             : fs::path(::testing::TempDir());
    std::string tmpl = (base / "tivolan-cards-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::string path = (fs::path(tmpl) / "prefs.db").string();
    {
        std::string warning;
        auto store = SqlitePreferenceStore::open(path, warning);
        store->set("tutorialShown", PrefValue::ofString("1"));
    }
    // Every run starts the same home menu, built once here and started in each child.
    MemoryPreferenceStore building;
    Prefs::install(&building);
    Time::reset();
    LocalStorage::resetForTests();
    Resources::instance().setClipSamplesNeeded(false);
    auto eng = std::make_unique<Engine>();
    scenes::registerAll(*eng);
    eng->loadScene("Home2");
    Prefs::install(nullptr);

    // How long a card takes here: the middle gap between a run's reports of the five cards.
    unsigned windowMicros = kMinWindowMicros;
    {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            takeCards(*eng, path, -1, fds[1]);
        }
        close(fds[1]);
        std::vector<double> at;
        char c;
        for (int n = 0; n < 6; ++n) {
            ASSERT_EQ(read(fds[0], &c, 1), 1);
            at.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count());
        }
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        close(fds[0]);
        std::vector<double> gaps;
        for (std::size_t i = 1; i < at.size(); ++i) gaps.push_back(at[i] - at[i - 1]);
        std::sort(gaps.begin(), gaps.end());
        windowMicros = std::max(kMinWindowMicros, unsigned(gaps[gaps.size() / 2]));
    }
    const float coinsStart = read(path).coins;

    std::mt19937 rng(14);
    float coinsBefore = coinsStart;
    int cardsTaken = 0, roundsWithAllFive = 0, roundsCutShort = 0;
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            takeCards(*eng, path, round, fds[1]);
        }
        close(fds[1]);
        // Ready for card `cards` (0 to 4; 5: all taken), then a random moment further on.
        const int cards = int(rng() % 6);
        char c;
        for (int n = 0; n <= cards; ++n) ASSERT_EQ(read(fds[0], &c, 1), 1);
        // A sleep this short would oversleep by far on a busy machine: wait on the clock.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(rng() % windowMicros);
        while (std::chrono::steady_clock::now() < until) {
        }
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        close(fds[0]);

        const Stored s = read(path);
        const auto since = roundStart(round);
        // What this run took: the cards marked taken whose moment falls in this run.
        float paid = 0;
        int taken = 0;
        if (s.taken[0] && s.hourly && *s.hourly >= since) paid += 500, ++taken;
        const bool dailyThisRun = s.daily && *s.daily >= since;
        for (int card = 1; card < 5; ++card)
            if (s.taken[size_t(card)] && dailyThisRun) {
                paid += float(rewards::amountOf(card));
                ++taken;
                EXPECT_TRUE(s.taken[size_t(card - 1)] || card == 1) << "cards are taken in order, round " << round;
            }
        if (!dailyThisRun) {
            for (int card = 1; card < 5; ++card)
                EXPECT_TRUE(!s.taken[size_t(card)] || (s.daily && *s.daily < since)) << "round " << round;
        }
        ASSERT_EQ(s.coins, coinsBefore + paid) << "round " << round << ": the coins gained are the cards taken, once each";
        EXPECT_GE(taken, cards) << "round " << round << ": a card taken before the kill stays taken";
        coinsBefore = s.coins;
        cardsTaken += taken;
        if (taken == 5) ++roundsWithAllFive;
        if (taken > 0 && taken < 5) ++roundsCutShort;
    }
    // The kills landed all over the runs: before, between and after the cards.
    EXPECT_GT(cardsTaken, kRounds);
    EXPECT_GT(roundsWithAllFive, 20);
    EXPECT_GT(roundsCutShort, 100);
    std::printf("%d cards taken in %d runs (a card takes about %u us): %d runs took all five, %d were cut short "
                "between cards\n", cardsTaken, kRounds, windowMicros, roundsWithAllFive, roundsCutShort);
    eng.reset();
    Time::reset();
    LocalStorage::resetForTests();
    Resources::instance().setClipSamplesNeeded(true);
    std::error_code ec;
    fs::remove_all(tmpl, ec);
}
