// The player's record: every change is whole or absent, amounts are checked, counters saturate.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <random>

#include "menus/home/DataManager.h"
#include "menus/widgets/TextFit.h"
#include "platform/Debug.h"
#include "platform/Preferences.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "progress/CloudRecord.h"
#include "progress/PlayerRating.h"
#include "progress/PlayerStats.h"
#include "progress/ProgressService.h"

using engine::PrefValue;
using engine::Prefs;
namespace fs = std::filesystem;

namespace {

// Each test gets its own empty memory store, but the progress service is a single instance for the
// whole process. Starting values such as 2000 coins therefore come from reading missing keys, and
// whatever a test hands to the service has to be taken back afterwards.
struct Record : ::testing::Test {
    engine::MemoryPreferenceStore store;
    ProgressService& record = ProgressService::instance();
    void SetUp() override {
        Prefs::install(&store);
        // Emptied so that a later search for a debug line finds only what this test caused.
        engine::Debug::clear();
    }
    // The service outlives the test, so it must drop its pointers to the test's local cloud log
    // and to the fixture's store before the next test uses it.
    void TearDown() override {
        record.setCloudRecord(nullptr);
        Prefs::install(nullptr);
    }
    // A win with no opponent rating set, so it leaves the player's rating alone.
    static MatchResult won(std::int64_t coins = 0) {
        MatchResult r;
        r.winner = TURN::PLAYER_1;
        r.coinsWon = coins;
        return r;
    }
};

// Keeps each write as text in the order of the calls, so one comparison checks values, order and
// number of writes together.
struct CloudLog : CloudRecord {
    std::vector<std::string> writes;
    void writeDataInUser(const std::string& node, const std::string& key, int value) override {
        writes.push_back(node + "/" + key + "=" + std::to_string(value));
    }
};

}  // namespace

// The bounds are tried one step outside the range (-1 and MAX_COINS + 1) and at the ends of the
// type, where careless arithmetic would overflow. Each amount is tried as a gain and as a spend.
TEST_F(Record, BadAmountsAreRefusedWholeWithADebugLine) {
    const std::int64_t bad[] = {-1, std::numeric_limits<std::int64_t>::min(), ProgressService::MAX_COINS + 1,
                                std::numeric_limits<std::int64_t>::max()};
    for (std::int64_t v : bad) {
        ProgressChange gain;
        gain.what = "a test gain";
        gain.gain = v;
        gain.played = 1;
        EXPECT_FALSE(record.commit(gain)) << v;
        ProgressChange spend;
        spend.spend = v;
        EXPECT_FALSE(record.commit(spend)) << v;
    }
    EXPECT_EQ(record.coins(), 2000);
    EXPECT_EQ(record.statistics().played, 0);  // the played count rode on a refused change
    EXPECT_TRUE(engine::Debug::contains("Progress: refused a test gain with a bad amount"));
}

// An untouched record holds 2000 coins, so 2001 is one too many and 2000 is exactly enough. The
// same change is handed in twice: first neither price nor item may be stored, then both are. The
// 404 is a fallback that would show a missing key.
TEST_F(Record, ASpendLargerThanTheBalanceChangesNothing) {
    ProgressChange buy;
    buy.spend = 2001;
    buy.writes.push_back({"strikerLock2", PrefValue::ofInt(200)});
    EXPECT_FALSE(record.commit(buy));
    EXPECT_FALSE(Prefs::hasKey("strikerLock2"));
    buy.spend = 2000;
    EXPECT_TRUE(record.commit(buy));
    EXPECT_EQ(record.coins(), 0);
    EXPECT_EQ(Prefs::getInt("strikerLock2", 404), 200);
}

TEST_F(Record, CountersSaturateInsteadOfOverflowing) {
    const int big = std::numeric_limits<int>::max();
    Prefs::setInt(PlayerStats::KEY_PLAYED, big);
    Prefs::setInt(PlayerStats::KEY_WON, big);
    Prefs::setInt(PlayerStats::KEY_STREAKS, big);
    // 5 below the limit plus winnings of 100 would pass it by 95; the total has to stop at the
    // limit instead of wrapping to a negative number.
    Prefs::setInt(PlayerStats::KEY_WINNINGS, big - 5);
    record.matchStarted();
    MatchResult r = won();
    r.winnings = 100;
    EXPECT_TRUE(record.matchEnded(r));
    Statistics s = record.statistics();
    EXPECT_EQ(s.played, big);
    EXPECT_EQ(s.won, big);
    EXPECT_EQ(s.streaks, big);
    EXPECT_EQ(s.bestStreak, big);
    EXPECT_EQ(s.winnings, big);
}

// The first result closes the match, so the second finds none open and is refused whole: 2000 +
// 250 coins are paid once and the streak of 1 survives.
TEST_F(Record, OneResultPerStartedMatch) {
    record.matchStarted();
    EXPECT_TRUE(record.matchEnded(won(250)));
    // Leaving the finished match during its last seconds must not count a loss as well.
    MatchResult lost;
    lost.winner = TURN::PLAYER_2;
    EXPECT_FALSE(record.matchEnded(lost));
    Statistics s = record.statistics();
    EXPECT_EQ(s.played, 1);
    EXPECT_EQ(s.won, 1);
    EXPECT_EQ(s.lost, 0);
    EXPECT_EQ(s.streaks, 1);
    EXPECT_EQ(record.coins(), 2250);
}

// The figures fit the Elo formula with a step of 32. Equal ratings move by 16; at 400 points below
// the opponent a win is expected about 1 time in 11, so it brings 29 and a loss costs 3. The last
// two rows hold the result at the ends of the range.
TEST(PlayerRatingOf, AWinAgainstAStrongerComputerMovesItMost) {
    const struct {
        int rating, opponent;
        bool won;
        int after;
    } cases[] = {
        {1300, 1300, true, 1316},  {1300, 1300, false, 1284}, {1300, 1700, true, 1329}, {1300, 1700, false, 1297},
        {1700, 1300, true, 1703},  {1700, 1300, false, 1671}, {PlayerRating::MIN, 2500, false, PlayerRating::MIN},
        {PlayerRating::MAX, 100, true, PlayerRating::MAX},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlayerRating::after(c.rating, c.opponent, c.won), c.after) << c.rating << " against " << c.opponent;
}

TEST_F(Record, AResultAgainstTheComputerMovesTheRatingInTheSameCommitAndOnlyThen) {
    EXPECT_EQ(record.rating(), PlayerRating::initial());
    record.matchStarted();
    MatchResult r = won();
    r.opponentRating = PlayerRating::initial() + 400;
    ASSERT_TRUE(record.matchEnded(r));
    // Worked out with the rating function itself: this test checks that the result reaches it and
    // is stored, while the arithmetic has its own test.
    const int once = PlayerRating::after(PlayerRating::initial(), PlayerRating::initial() + 400, true);
    EXPECT_EQ(record.rating(), once);
    EXPECT_EQ(Prefs::getInt(PlayerRating::KEY, 0), once);
    // A second result for the same match, a match between two people and an undecided one move nothing.
    EXPECT_FALSE(record.matchEnded(r));
    record.matchStarted();
    EXPECT_TRUE(record.matchEnded(won()));
    record.matchStarted();
    MatchResult none;
    none.opponentRating = 1000;
    EXPECT_TRUE(record.matchEnded(none));
    EXPECT_EQ(record.rating(), once);
    // A damaged stored rating reads as a new player's.
    Prefs::setInt(PlayerRating::KEY, 99999);
    EXPECT_EQ(record.rating(), PlayerRating::initial());
}

// Two starts without a result make two played and two abandoned matches. The second close finds
// nothing open and must not add a third.
TEST_F(Record, MatchesLeftOpenCountAsAbandoned) {
    record.matchStarted();
    record.matchStarted();  // a reload of the scene under a running match
    record.closeAbandonedMatch();
    record.closeAbandonedMatch();
    Statistics s = record.statistics();
    EXPECT_EQ(s.played, 2);
    EXPECT_EQ(s.abandoned, 2);
    EXPECT_FALSE(record.isMatchOpen());
}

TEST_F(Record, ChangesAreMirroredToTheCloudOnce) {
    CloudLog cloud;
    record.setCloudRecord(&cloud);
    record.matchStarted();
    record.matchEnded(won(150));
    // Writes carry new totals, not differences: a win of 150 arrives as 2150. The start's write
    // comes first, then those of the result.
    EXPECT_EQ(cloud.writes, (std::vector<std::string>{"g/P=1", "g/W=1", "g/s=1", "g/b=1", "b/C=2150"}));
    cloud.writes.clear();
    Statistics fromCloud;
    fromCloud.won = 12;
    record.restore(fromCloud);
    record.overrideCoins(15);
    EXPECT_TRUE(cloud.writes.empty());  // a restore never echoes
    EXPECT_EQ(record.statistics().won, 12);
    // The restored statistics left the streak at its default, which must not wipe the local 1. The
    // coin override, by contrast, takes the lower 15 as given.
    EXPECT_EQ(record.statistics().streaks, 1);
    EXPECT_EQ(record.coins(), 15);
}

// A usable float loses its fraction; NaN, infinities, negatives and amounts beyond the maximum
// read as the starting 2000.
TEST_F(Record, ABalanceStoredAsAFloatIsReadAsWholeCoins) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<float, std::int64_t> cases[] = {
        {2150.75f, 2150}, {0.0f, 0}, {std::nanf(""), 2000}, {inf, 2000}, {-inf, 2000}, {-5.0f, 2000},
        {1e30f, 2000},    {std::numeric_limits<float>::max(), 2000},
    };
    for (auto [stored, read] : cases) {
        Prefs::setFloat(ProgressService::KEY_COINS, stored);
        EXPECT_EQ(record.coins(), read) << stored;
        // The next change builds on what was read, never on the damage.
        ProgressChange clear;
        clear.gain = 30;
        ASSERT_TRUE(record.commit(clear));
        // The commit replaces the float with a 64-bit integer: 2150.75 becomes 2150 + 30 = 2180,
        // and a damaged balance becomes 2030.
        EXPECT_EQ(Prefs::store().get(ProgressService::KEY_COINS), PrefValue::ofInt64(read + 30)) << stored;
    }
}

TEST_F(Record, WholeCoinsStayExactAndStopAtTheMaximum) {
    // This is 2 to the power of 25, where neighbouring floats are 4 apart, so the sum 33,554,462
    // would be rounded if it ever passed through a float.
    Prefs::setInt64(ProgressService::KEY_COINS, 33'554'432);
    ProgressChange clear;
    clear.gain = 30;
    ASSERT_TRUE(record.commit(clear));
    EXPECT_EQ(record.coins(), 33'554'462);

    Prefs::setInt64(ProgressService::KEY_COINS, ProgressService::MAX_COINS - 10);
    // The largest gain allowed is itself valid; it is the sum that is capped, not the change
    // refused.
    clear.gain = ProgressService::MAX_COINS;
    ASSERT_TRUE(record.commit(clear));
    EXPECT_EQ(record.coins(), ProgressService::MAX_COINS);
    ProgressChange buy;
    buy.spend = 12'000;
    ASSERT_TRUE(record.commit(buy));
    EXPECT_EQ(record.coins(), ProgressService::MAX_COINS - 12'000);
    // A stored balance beyond the maximum is no balance, not a free shop.
    Prefs::setInt64(ProgressService::KEY_COINS, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(record.coins(), 2000);
}

// The smallest 64-bit value has no positive counterpart, so simply negating it before formatting
// would overflow.
TEST(CoinText, PlainDecimalWithThousandsMarks) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {ProgressService::MAX_COINS, "1,000,000,000,000"},
        {-1500, "-1,500"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (auto [v, text] : cases) EXPECT_EQ(coinText(v), text) << v;
}

// A child commits match results that each pay their own ordinal in coins; the parent kills it at
// random moments. Whatever survives must add up: n results committed, 2000 + n(n+1)/2 coins.
TEST(RecordOnDisk, KilledAtRandomMomentsTheRecordStillAddsUp) {
    std::string tmpl = (fs::path(::testing::TempDir()) / "tivolan-record-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::string path = (fs::path(tmpl) / "prefs.db").string();
    std::mt19937 rng(11);
    // All rounds share one file, so every child carries on from the history its killed
    // predecessors left.
    for (int round = 0; round < 40; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            std::string warning;
            // Opened after the fork, because an SQLite connection must not be carried into a child
            // process.
            auto store = engine::SqlitePreferenceStore::open(path, warning);
            Prefs::install(store.get());
            ProgressService& r = ProgressService::instance();
            r.closeAbandonedMatch();
            for (;;) {
                r.matchStarted();
                Statistics s = r.statistics();
                MatchResult m;
                // Chosen from the stored count, so the pattern of loss, win, win continues across
                // kills. The payment below is the result's ordinal, paid for losses too.
                m.winner = (s.won + s.lost) % 3 == 0 ? TURN::PLAYER_2 : TURN::PLAYER_1;
                m.coinsWon = s.won + s.lost + 1;
                r.matchEnded(m);
                char c = 1;
                if (write(fds[1], &c, 1) != 1) _exit(5);
            }
        }
        // With the parent's write end closed, a child that dies early ends the read below instead
        // of leaving it waiting forever.
        close(fds[1]);
        // Waits for 0 to 24 finished results; with 0 the kill may land while the child is still
        // opening the store.
        int acks = int(rng() % 25);
        char c;
        for (int n = 0; n < acks && read(fds[0], &c, 1) == 1; ++n) {
        }
        kill(pid, SIGKILL);
        int status = 0;
        // The child must be gone before the file is opened again, so that none of its locks
        // remain.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        close(fds[0]);

        std::string warning;
        auto store = engine::SqlitePreferenceStore::open(path, warning);
        ASSERT_EQ(warning, "");
        Prefs::install(store.get());
        // A kill between start and result leaves a match open; booking it as abandoned makes the
        // played count add up.
        ProgressService::instance().closeAbandonedMatch();
        Statistics s = ProgressService::instance().statistics();
        long long n = s.won + s.lost;
        EXPECT_EQ(s.played, s.won + s.lost + s.abandoned) << "after kill " << round;
        EXPECT_EQ(ProgressService::instance().coins(), 2000 + n * (n + 1) / 2) << "after kill " << round;
        // Every third result is a loss, so the streak is known from the count alone.
        if (n > 0) {
            // After 3 results (loss, win, win) the streak is 2; the 4th is a loss and gives 0.
            EXPECT_EQ(s.streaks, (n - 1) % 3) << "after kill " << round;
        }
        EXPECT_LE(s.streaks, s.bestStreak);
        Prefs::install(nullptr);
    }
    std::error_code ec;
    fs::remove_all(tmpl, ec);
}
