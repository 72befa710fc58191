// The disk refuses a write or a sync somewhere in a purchase, a reward card or a level clear: the
// record in memory stays as it was, the next change builds on what is stored, the progress service
// says saving fails until a write is stored again, and after a restart every action is there
// whole or not at all.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>

#include "platform/Preferences.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "progress/DateTimeCode.h"
#include "progress/PlayerStats.h"
#include "progress/PrefKeys.h"
#include "progress/ProgressService.h"
#include "progress/RewardCards.h"
#include "tests/prefs/FaultyDisk.h"

using engine::PrefValue;
using engine::Prefs;
namespace fs = std::filesystem;

namespace {

using StoredRows = std::vector<std::pair<std::string, PrefValue>>;
using Action = std::function<CommitResult()>;

const rewards::TimePoint kNow = *DateTimeCode::fromLocal({2024, 5, 2, 12, 0, 0, 0});

ProgressChange purchase(const std::string& lockKey, std::int64_t price) {
    // As the shop buys: the price and the unlocked item in one change.
    ProgressChange c;
    c.what = "a purchase";
    c.spend = price;
    c.writes.emplace_back(lockKey, PrefValue::ofInt(200));
    return c;
}

Action commitOf(ProgressChange c) {
    return [c] { return ProgressService::instance().commit(c); };
}

MatchResult levelClear() {
    MatchResult r;
    r.winner = TURN::PLAYER_1;
    r.coinsWon = 30;
    r.winnings = 30;
    r.writes = {{PrefKeys::stars(0), PrefValue::ofInt(3)}, {"levelOn", PrefValue::ofInt(1)}};
    return r;
}

// A match against a computer of this rating: the player's rating moves in the same commit.
MatchResult againstComputer(TURN winner, int rating) {
    MatchResult r;
    r.winner = winner;
    r.opponentRating = rating;
    return r;
}

struct Sequence {
    const char* name;
    std::vector<Action> actions;
};

std::vector<Sequence> sequences() {
    ProgressService& p = ProgressService::instance();
    return {
        {"shop",
         {commitOf(purchase(PrefKeys::itemStriker(1), 100)), commitOf(purchase(PrefKeys::itemStriker(2), 1000)),
          commitOf(purchase(PrefKeys::itemPuck(1), 700))}},
        {"reward cards",
         {commitOf(rewards::hourlyClaim(kNow)), commitOf(rewards::dailyClaim(1, kNow, true)),
          commitOf(rewards::dailyClaim(2, kNow + std::chrono::minutes(1), false))}},
        {"level clear", {[&p] { return p.matchStarted(); }, [&p] { return p.matchEnded(levelClear()); }}},
        {"matches against the computer",
         {[&p] { return p.matchStarted(); }, [&p] { return p.matchEnded(againstComputer(TURN::PLAYER_1, 1500)); },
          [&p] { return p.matchStarted(); }, [&p] { return p.matchEnded(againstComputer(TURN::PLAYER_2, 1000)); }}},
    };
}

// What the record should hold: the same actions on a record in memory, each applied only where
// the run on disk reported it stored.
struct Shadow {
    engine::MemoryPreferenceStore store;
    StoredRows apply(const Action& a) {
        Prefs::install(&store);
        a();
        return store.all();
    }
};

struct RefusedWrites : ::testing::Test {
    fs::path dir;
    std::string path;
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "tivolan-refused-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = (dir / "prefs.db").string();
    }
    void TearDown() override {
        Prefs::install(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void failEach(const Sequence& run);
    StoredRows reopen(const std::string& file) {
        std::string warning;
        auto store = engine::SqlitePreferenceStore::open(file, warning);
        EXPECT_EQ(warning, "");
        return store->all();
    }
    void fresh() {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path(), ec);
        std::string warning;
        // A record with a history, so that a change overwrites as well as adds.
        auto store = engine::SqlitePreferenceStore::open(path, warning);
        store->setAll({{ProgressService::KEY_COINS, PrefValue::ofInt64(20'500)}, {PlayerStats::KEY_PLAYED, PrefValue::ofInt(7)}});
    }
};

std::string describe(const StoredRows& s) {
    std::string out;
    for (const auto& [k, v] : s) {
        out += k + "=";
        switch (v.type) {
            case PrefValue::Type::Int: out += std::to_string(v.i); break;
            case PrefValue::Type::Int64: out += std::to_string(v.i64); break;
            case PrefValue::Type::Float: out += std::to_string(v.f); break;
            case PrefValue::Type::String: out += '"' + v.s + '"'; break;
        }
        out += " ";
    }
    return out;
}

}  // namespace

// Every write and every sync of the run is failed in turn, once or from then on.
void RefusedWrites::failEach(const Sequence& run) {
    struct Fault {
        FaultyDisk::Op op;
        int rc;
        const char* what;
    };
    const Fault faults[] = {
        {FaultyDisk::Op::Write, SQLITE_FULL, "ENOSPC on write"},
        {FaultyDisk::Op::Write, SQLITE_IOERR_WRITE, "EIO on write"},
        {FaultyDisk::Op::Sync, SQLITE_IOERR_FSYNC, "EIO on sync"},
    };
    {
        // A clean run counts the writes and syncs there are to fail.
        int ops[2] = {0, 0};
        {
            FaultyDisk disk;
            fresh();
            std::string warning;
            auto store = engine::SqlitePreferenceStore::open(path, warning);
            Prefs::install(store.get());
            disk.heal();
            for (const Action& a : run.actions) ASSERT_TRUE(a()) << run.name;
            ops[0] = disk.seen(FaultyDisk::Op::Write);
            ops[1] = disk.seen(FaultyDisk::Op::Sync);
            Prefs::install(nullptr);
        }
        ASSERT_GT(ops[0], 0);
        ASSERT_GT(ops[1], 0);

        for (const Fault& f : faults) {
            for (bool stays : {false, true}) {
                const int count = ops[f.op == FaultyDisk::Op::Write ? 0 : 1];
                for (int nth = 1; nth <= count; ++nth) {
                    SCOPED_TRACE(std::string(run.name) + ", " + f.what + (stays ? " from" : " at") + " number " +
                                 std::to_string(nth));
                    fresh();
                    Shadow shadow;
                    shadow.store.setAll(reopen(path));
                    StoredRows committed = shadow.store.all();
                    std::vector<StoredRows> ghosts;  // what a failed sync may still have put on disk
                    {
                        FaultyDisk disk;
                        std::string warning;
                        auto store = engine::SqlitePreferenceStore::open(path, warning);
                        Prefs::install(store.get());
                        disk.failAt(f.op, nth, f.rc, stays);
                        for (const Action& a : run.actions) {
                            Prefs::install(store.get());
                            const CommitResult r = a();
                            const bool failing = ProgressService::instance().savingFails();
                            if (r.outcome != CommitResult::Outcome::NOT_SAVED) {
                                // Stored, or refused by the rules as a record in memory refuses it.
                                committed = shadow.apply(a);
                                if (r) ghosts.clear();
                            } else {
                                EXPECT_TRUE(failing);
                                engine::MemoryPreferenceStore what;
                                what.setAll(committed);
                                Prefs::install(&what);
                                a();
                                ghosts.push_back(what.all());
                            }
                            // Memory holds what is stored, and the next action builds on it.
                            EXPECT_EQ(describe(store->all()), describe(committed));
                            if (r) {
                                EXPECT_FALSE(failing);
                            }
                        }
                        EXPECT_GT(disk.refused(), 0);
                        Prefs::install(store.get());
                        // The notice stands while the last write was refused, and only then.
                        const std::string notice = ProgressService::instance().notSavedText();
                        if (ghosts.empty())
                            EXPECT_EQ(notice, "");
                        else
                            EXPECT_EQ(notice, f.rc == SQLITE_FULL ? "Could not save: the disk is full"
                                                                  : "Could not save: the disk failed to write");

                        // A crash now: the files as they are.
                        const std::string copy = (dir / "crash.db").string();
                        fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
                        if (fs::exists(path + "-wal")) fs::copy_file(path + "-wal", copy + "-wal", fs::copy_options::overwrite_existing);
                        disk.heal();
                        const StoredRows crashed = reopen(copy);
                        bool whole = describe(crashed) == describe(committed);
                        if (f.op == FaultyDisk::Op::Sync)
                            for (const StoredRows& g : ghosts) whole = whole || describe(crashed) == describe(g);
                        EXPECT_TRUE(whole) << "found " << describe(crashed) << "\nstored " << describe(committed);
                        fs::remove(copy);
                        fs::remove(copy + "-wal");

                        // Space again: the next change is stored and the notice can go.
                        Prefs::install(store.get());
                        ProgressChange gain;
                        gain.gain = 5;
                        EXPECT_TRUE(ProgressService::instance().commit(gain));
                        EXPECT_FALSE(ProgressService::instance().savingFails());
                        EXPECT_EQ(ProgressService::instance().notSavedText(), "");
                        committed = shadow.apply(commitOf(gain));
                        Prefs::install(nullptr);
                    }
                    // A restart finds exactly what was stored.
                    EXPECT_EQ(describe(reopen(path)), describe(committed));
                }
            }
        }
    }
}

TEST_F(RefusedWrites, APurchaseIsOnDiskWholeOrNotAtAllAndMemoryAgrees) { failEach(sequences()[0]); }
TEST_F(RefusedWrites, ARewardCardIsOnDiskWholeOrNotAtAllAndMemoryAgrees) { failEach(sequences()[1]); }
TEST_F(RefusedWrites, ALevelClearIsOnDiskWholeOrNotAtAllAndMemoryAgrees) { failEach(sequences()[2]); }
TEST_F(RefusedWrites, ARatingMovesOnDiskWithItsResultOrNotAtAll) { failEach(sequences()[3]); }

// The faults as they were seen: a refused purchase must not leave its item or its price behind
// for the next purchase to build on, and a refused card must not keep its coins either.
TEST_F(RefusedWrites, ADiskThatStaysFullChangesNothingShown) {
    fresh();
    FaultyDisk disk;
    std::string warning;
    auto store = engine::SqlitePreferenceStore::open(path, warning);
    Prefs::install(store.get());
    ProgressService& p = ProgressService::instance();
    disk.failAt(FaultyDisk::Op::Write, 1, SQLITE_FULL, true);
    EXPECT_TRUE(p.commit(purchase(PrefKeys::itemStriker(1), 100)).notSaved());
    EXPECT_EQ(p.coins(), 20'500);
    EXPECT_EQ(Prefs::getInt(PrefKeys::itemStriker(1), 404), 404);
    EXPECT_TRUE(p.commit(rewards::hourlyClaim(kNow)).notSaved());
    EXPECT_EQ(p.coins(), 20'500);
    EXPECT_EQ(Prefs::getString(PrefKeys::HOURLY_BONUS_TIME, "0"), "0");
    // A match whose start was refused: its result is not dropped without a word, and once the
    // disk takes writes again it counts the start with it.
    EXPECT_TRUE(p.matchStarted().notSaved());
    EXPECT_TRUE(p.matchEnded(levelClear()).notSaved());
    EXPECT_EQ(p.statistics().played, 7);
    EXPECT_EQ(p.statistics().won, 0);
    EXPECT_EQ(p.notSavedText(), "Could not save: the disk is full");
    disk.heal();
    EXPECT_TRUE(p.matchEnded(levelClear()));
    EXPECT_EQ(p.statistics().played, 8);
    EXPECT_EQ(p.statistics().won, 1);
    EXPECT_EQ(p.coins(), 20'530);
    EXPECT_FALSE(p.isMatchOpen());
    EXPECT_EQ(p.matchEnded(levelClear()).outcome, CommitResult::Outcome::REFUSED);  // counted once
    Prefs::install(nullptr);
}

// The disk is full before the game starts: the record is still shown, and nothing claims to be saved.
TEST_F(RefusedWrites, AFullDiskAtTheStartShowsTheRecordAndSavesNothing) {
    fresh();
    for (bool oldLayout : {false, true}) {
        SCOPED_TRACE(oldLayout ? "a store of the first layout, which needs rewriting" : "a store of today");
        if (oldLayout) {
            // What the first version left: its layout, and the balance as a float.
            std::error_code ec;
            for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path(), ec);
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
            const char* sql =
                "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
                "PRAGMA application_id = 1417039974; PRAGMA user_version = 1; PRAGMA journal_mode = WAL;"
                "INSERT INTO prefs VALUES('PlayerCoin', 'float', 20500.0), ('P', 'int', 7);";
            ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        FaultyDisk disk;
        disk.failAt(FaultyDisk::Op::Write, 1, SQLITE_FULL, true);
        std::vector<std::string> warnings;
        auto store = engine::SqlitePreferenceStore::open(path, warnings, PrefKeys::damage);
        Prefs::install(store.get());
        ProgressService& p = ProgressService::instance();
        EXPECT_EQ(p.coins(), 20'500);
        EXPECT_EQ(p.statistics().played, 7);
        EXPECT_TRUE(p.commit(purchase(PrefKeys::itemStriker(1), 100)).notSaved());
        EXPECT_EQ(p.coins(), 20'500);
        EXPECT_TRUE(p.savingFails());
        EXPECT_EQ(p.notSavedText(), "Could not save: the disk is full");
        if (oldLayout) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("what it holds is shown; nothing will be saved"), std::string::npos) << warnings[0];
        }
        Prefs::install(nullptr);
    }
}
