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
#include "menus/rewards/RewardManager.h"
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
// a card takes (its commit, its view set up again, its coins), measured here by a first run that
// takes all five. The run takes each card when told to, so that however quick a card is, the
// moment is the test's and not the scheduler's.
const WallClock::TimePoint kStart = *DateTimeCode::fromLocal({2026, 3, 1, 8, 0, 0, 0});

// Each run starts a day and an hour after the last, so both periods have passed by then.
WallClock::TimePoint roundStart(int round) { return kStart + std::chrono::hours(25) * round; }

// The child: the real home menu, built but not yet started, starts over the store and takes the
// five cards, one a minute. Everything it knows of the cards it reads from the store.
void takeCards(Engine& eng, const std::string& path, int round, int ackFd, int goFd) {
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
            if (write(ackFd, &c, 1) != 1) _exit(3);  // ready for the card
            if (read(goFd, &c, 1) != 1) _exit(3);    // take it now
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

    // A child that takes cards when told: `ready` carries its reports, `go` the word to take one.
    struct Child {
        pid_t pid = -1;
        int ready = -1, go = -1;
    };
    auto startChild = [&](int round) {
        int up[2], down[2];
        Child ch;
        if (pipe(up) != 0 || pipe(down) != 0) return ch;
        ch.pid = fork();
        if (ch.pid == 0) {
            close(up[0]);
            close(down[1]);
            takeCards(*eng, path, round, up[1], down[0]);
        }
        close(up[1]);
        close(down[0]);
        ch.ready = up[0];
        ch.go = down[1];
        return ch;
    };
    auto waitReady = [](const Child& ch) {
        char c;
        return read(ch.ready, &c, 1) == 1;
    };
    auto tellGo = [](const Child& ch) {
        char c = 1;
        return write(ch.go, &c, 1) == 1;
    };
    auto stop = [](const Child& ch) {
        kill(ch.pid, SIGKILL);
        int status = 0;
        const bool ok = waitpid(ch.pid, &status, 0) == ch.pid;
        close(ch.ready);
        close(ch.go);
        return ok;
    };
    using Clock = std::chrono::steady_clock;
    // How long a card takes here: from the word to the report that the next one can come.
    Clock::duration card{};
    {
        Child ch = startChild(-1);
        ASSERT_GT(ch.pid, 0);
        std::vector<Clock::duration> took;
        ASSERT_TRUE(waitReady(ch));
        for (int n = 0; n < 5; ++n) {
            const auto from = Clock::now();
            ASSERT_TRUE(tellGo(ch));
            ASSERT_TRUE(waitReady(ch));
            took.push_back(Clock::now() - from);
        }
        ASSERT_TRUE(stop(ch));
        std::sort(took.begin(), took.end());
        card = took[took.size() / 2];
    }
    const auto cardMicros = std::max<long long>(1, std::chrono::duration_cast<std::chrono::microseconds>(card).count());

    std::mt19937 rng(14);
    float coinsBefore = read(path).coins;
    int cardsTaken = 0, roundsWithAllFive = 0, roundsCutShort = 0;
    for (int round = 0; round < kRounds; ++round) {
        Child ch = startChild(round);
        ASSERT_GT(ch.pid, 0);
        // The cards before `cards` (0 to 4; 5: all five) are taken whole; the kill comes a random
        // moment into card `cards`, waited for on the clock (a sleep this short oversleeps).
        const int cards = int(rng() % 6);
        ASSERT_TRUE(waitReady(ch));
        for (int n = 0; n < cards; ++n) {
            ASSERT_TRUE(tellGo(ch));
            ASSERT_TRUE(waitReady(ch));
        }
        if (cards < 5) {
            const auto until = Clock::now() + std::chrono::microseconds(rng() % cardMicros);
            ASSERT_TRUE(tellGo(ch));
            while (Clock::now() < until) {
            }
        }
        ASSERT_TRUE(stop(ch));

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
    std::printf("%d cards taken in %d runs (a card takes about %lld us): %d runs took all five, %d were cut short "
                "between cards\n", cardsTaken, kRounds, static_cast<long long>(cardMicros), roundsWithAllFive,
                roundsCutShort);
    eng.reset();
    Time::reset();
    LocalStorage::resetForTests();
    Resources::instance().setClipSamplesNeeded(true);
    std::error_code ec;
    fs::remove_all(tmpl, ec);
}
