// The record's storage, the same tests on SQLite and on a PostgreSQL server of the test's own.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "tests/cloud/CloudFixture.h"

namespace record_store_test {

using namespace cloud_testing;
using record::Record;
using record::StoreStatus;

// Holds the record's storage to one set of rules on each backend. SetUp prepares the backend given
// as the test's parameter and opens a store from it, and the tests then work through that store:
// they make accounts, write to them and read back. Times are plain numbers handed in by the
// caller, so expiry is tested without waiting. The last two tests close the store and open another
// from the same backend setup, which shows what outlives the store object; the last also changes
// the tables by SQL in between.
class RecordStoreTest : public ::testing::TestWithParam<Backend> {
protected:
    // The backend has to be prepared before a store can be opened from it. A failed assertion here
    // keeps the test's body from running, so the tests can use `store` without checking it.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(backend.prepare(GetParam(), folder.path(), error)) << error;
        store = backend.openStore(error);
        ASSERT_TRUE(store) << error;
    }

    // EXPECT rather than ASSERT, since ASSERT returns without a value and so can't stand in a
    // function that returns a string.
    std::string newAccount() {
        std::string uid = record::newAccountId();
        EXPECT_EQ(store->createAccount(uid, 1000), StoreStatus::Ok);
        return uid;
    }

    // Members are destroyed in reverse order, so the store goes first, then the backend, and the
    // folder last. Moving `folder` below them would take it away while they still exist.
    TempFolder folder{"record-store"};
    BackendSetup backend;
    std::unique_ptr<record::RecordStore> store;
};

TEST_P(RecordStoreTest, AccountsSocialLinksAndSessions) {
    std::string anon = newAccount();
    record::Account a;
    ASSERT_EQ(store->account(anon, a), StoreStatus::Ok);
    EXPECT_EQ(a, (record::Account{anon, "", "", ""}));
    EXPECT_EQ(store->account("0000", a), StoreStatus::Missing);

    EXPECT_EQ(store->updateProfile(anon, "Ann \xe2\x98\x85", "https://example.com/a.png"), StoreStatus::Ok);
    EXPECT_EQ(store->updateEmail(anon, "ann@example.com"), StoreStatus::Ok);
    ASSERT_EQ(store->account(anon, a), StoreStatus::Ok);
    EXPECT_EQ(a, (record::Account{anon, "Ann \xe2\x98\x85", "ann@example.com", "https://example.com/a.png"}));
    EXPECT_EQ(store->updateProfile("nobody", "x", ""), StoreStatus::Missing);
    EXPECT_EQ(store->updateEmail("nobody", "x@y.z"), StoreStatus::Missing);

    // The provider's user finds the account made for it the first time, and only that one.
    record::Account first, again, other;
    // Each call offers a fresh account id, which counts only when the provider's user is new. The
    // second call for "ann-1" offers another id and still has to come back with the first one.
    ASSERT_EQ(store->linkedAccount("social", "ann-1", record::newAccountId(), 5, first), StoreStatus::Ok);
    ASSERT_EQ(store->linkedAccount("social", "ann-1", record::newAccountId(), 6, again), StoreStatus::Ok);
    ASSERT_EQ(store->linkedAccount("social", "bob-2", record::newAccountId(), 7, other), StoreStatus::Ok);
    EXPECT_EQ(first.uid, again.uid);
    EXPECT_NE(first.uid, other.uid);
    EXPECT_NE(first.uid, anon);

    const std::string hash = record::sessionTokenHash(record::newSessionToken());
    ASSERT_EQ(store->addSession(hash, first.uid, 2000), StoreStatus::Ok);
    std::string who;
    EXPECT_EQ(store->sessionAccount(hash, 1999, who), StoreStatus::Ok);
    EXPECT_EQ(who, first.uid);
    EXPECT_EQ(store->sessionAccount(hash, 2000, who), StoreStatus::Missing);  // expired at its moment
    // Asked at time 0, so expiry can't be the reason for Missing: the hash itself is unknown.
    EXPECT_EQ(store->sessionAccount(record::sessionTokenHash("other"), 0, who), StoreStatus::Missing);
    EXPECT_EQ(store->addSession(record::sessionTokenHash("x"), "no-such-account", 2000), StoreStatus::Missing);

    const std::string later = record::sessionTokenHash(record::newSessionToken());
    ASSERT_EQ(store->addSession(later, first.uid, 9000), StoreStatus::Ok);
    // The sweep at 5000 takes the session that ended at 2000 and leaves the one that ends at 9000.
    EXPECT_EQ(store->removeExpiredSessions(5000), StoreStatus::Ok);
    // At time 0 this session would still be valid, so Missing here means that it was removed and
    // not merely that it is out of date.
    EXPECT_EQ(store->sessionAccount(hash, 0, who), StoreStatus::Missing);  // swept
    EXPECT_EQ(store->sessionAccount(later, 5000, who), StoreStatus::Ok);
    EXPECT_EQ(store->removeSession(later), StoreStatus::Ok);
    EXPECT_EQ(store->sessionAccount(later, 5000, who), StoreStatus::Missing);
    EXPECT_EQ(store->removeSession(later), StoreStatus::Missing);
}

TEST_P(RecordStoreTest, WritesLandWholeOrNotAtAllAndEachAccountHasItsOwn) {
    std::string ann = newAccount(), bob = newAccount();
    // The two extremes are the ends of a value's range, and must come back unchanged.
    ASSERT_EQ(store->write(ann, {{"b", "C", 3000}, {"g", "P", 12}, {"g", "lo2", INT32_MAX}, {"g", "s", INT32_MIN}}),
              StoreStatus::Ok);
    ASSERT_EQ(store->write(bob, {{"b", "C", 7}}), StoreStatus::Ok);
    // Only the place named is replaced: the "g" values from the first write are still expected
    // below.
    ASSERT_EQ(store->write(ann, {{"b", "C", 2500}}), StoreStatus::Ok);  // replaces

    Record r;
    ASSERT_EQ(store->read(ann, r), StoreStatus::Ok);
    EXPECT_EQ(r, (Record{{"b", {{"C", 2500}}}, {"g", {{"P", 12}, {"lo2", INT32_MAX}, {"s", INT32_MIN}}}}));
    ASSERT_EQ(store->read(bob, r), StoreStatus::Ok);
    EXPECT_EQ(r, (Record{{"b", {{"C", 7}}}}));
    // Reading an account that doesn't exist gives Ok and an empty record, while writing to one
    // gives Missing.
    ASSERT_EQ(store->read(record::newAccountId(), r), StoreStatus::Ok);
    EXPECT_TRUE(r.empty());

    // The store's own constraints hold even for a caller that skipped the checks: a place outside
    // the record takes the whole write down with it.
    EXPECT_NE(store->write(ann, {{"b", "C", 1}, {"g", "f", 2}}), StoreStatus::Ok);
    // The valid entry comes first in both refused writes. If it landed alone, "C" would read 1
    // below instead of 2500.
    EXPECT_NE(store->write(ann, {{"b", "C", 1}, {"z", "C", 2}}), StoreStatus::Ok);
    EXPECT_EQ(store->write("no-such-account", {{"b", "C", 1}}), StoreStatus::Missing);
    ASSERT_EQ(store->read(ann, r), StoreStatus::Ok);
    EXPECT_EQ(r["b"]["C"], 2500);
    // Looked up with count, because [] would add the missing place with a 0.
    EXPECT_EQ(r["g"].count("f"), 0u);
}

TEST_P(RecordStoreTest, ConcurrentCallersAllLandAndOneProviderUserIsOneAccount) {
    constexpr int kThreads = 12, kWrites = 40;
    std::vector<std::string> uids;
    for (int i = 0; i < kThreads; ++i) uids.push_back(newAccount());
    std::atomic<int> failures{0};
    // Sized before the threads start, so each thread fills its own slot without a lock and the
    // vector never moves.
    std::vector<std::string> linked(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // `t` is copied because the loop goes on changing it; the rest is taken by reference and
        // outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int i = 1; i <= kWrites; ++i) {
                if (store->write(uids[size_t(t)], {{"b", "C", i}, {"b", "w", i}}) != StoreStatus::Ok) ++failures;
                Record r;
                // Each thread has an account to itself, so it must read back exactly what it just
                // wrote. `i` starts at 1, so a missing value, read as 0, also counts as a failure.
                if (store->read(uids[size_t(t)], r) != StoreStatus::Ok || r["b"]["C"] != i) ++failures;
            }
            record::Account a;
            // Twelve threads offer twelve different ids for one provider user; the set below
            // shrinks to one entry only if they all got the same account.
            if (store->linkedAccount("social", "same-user", record::newAccountId(), 1, a) != StoreStatus::Ok) ++failures;
            linked[size_t(t)] = a.uid;
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(std::set<std::string>(linked.begin(), linked.end()).size(), 1u);
    for (const std::string& uid : uids) {
        Record r;
        ASSERT_EQ(store->read(uid, r), StoreStatus::Ok);
        EXPECT_EQ(r, (Record{{"b", {{"C", kWrites}, {"w", kWrites}}}}));
    }
}

TEST_P(RecordStoreTest, WhatWasWrittenIsThereWhenTheStoreIsOpenedAgain) {
    std::string uid = newAccount();
    ASSERT_EQ(store->write(uid, {{"g", "W", 3}, {"g", "lo", 41}}), StoreStatus::Ok);
    ASSERT_EQ(store->addSession("h", uid, 5000), StoreStatus::Ok);
    // Closed before the next opening, so what is read afterwards comes from the storage and not
    // from the first store.
    store.reset();
    std::string error;
    store = backend.openStore(error);
    ASSERT_TRUE(store) << error;
    Record r;
    ASSERT_EQ(store->read(uid, r), StoreStatus::Ok);
    EXPECT_EQ(r, (Record{{"g", {{"W", 3}, {"lo", 41}}}}));
    std::string who;
    EXPECT_EQ(store->sessionAccount("h", 0, who), StoreStatus::Ok);
    EXPECT_EQ(who, uid);
}

// What the record's places were before the rating had one.
constexpr const char* kLayout1Places =
    "((grp = 'b' AND key IN ('C', 'w', 'l', 'r')) OR (grp = 'g' AND key IN ('P', 'W', 'L', 's', 'b', 'lp', 'lo', 'lo2')))";

TEST_P(RecordStoreTest, ARecordOfTheLayoutBeforeTheRatingKeepsWhatItHeldAndTakesTheRating) {
    std::string uid = newAccount();
    ASSERT_EQ(store->write(uid, {{"b", "C", 2500}, {"g", "lo2", 9}}), StoreStatus::Ok);
    // Closed before the tables are changed underneath it.
    store.reset();
    // The storage as the program before the rating left it.
    std::string back =
        GetParam() == Backend::Sqlite
            ? std::string("BEGIN; CREATE TABLE record_1(uid TEXT NOT NULL REFERENCES accounts(uid) ON DELETE CASCADE,"
                          " grp TEXT NOT NULL, key TEXT NOT NULL, value INTEGER NOT NULL CHECK(typeof(value) = 'integer'"
                          " AND value BETWEEN -2147483648 AND 2147483647), PRIMARY KEY(uid, grp, key), CHECK") +
                  kLayout1Places +
                  ") WITHOUT ROWID; INSERT INTO record_1 SELECT * FROM record; DROP TABLE record;"
                  " ALTER TABLE record_1 RENAME TO record; PRAGMA user_version = 1; COMMIT;"
            : std::string("BEGIN; ALTER TABLE record DROP CONSTRAINT record_check;"
                          " ALTER TABLE record ADD CONSTRAINT record_check CHECK") +
                  kLayout1Places + "; UPDATE tivolan_layout SET version = 1; COMMIT;";
    // An empty string from `sql` means success; the next check counts on the opposite, some text
    // when the statement is refused.
    ASSERT_EQ(backend.sql(back), "");
    // Shows that the older constraint really is in force; otherwise the openings below would prove
    // nothing about the change of layout.
    ASSERT_NE(backend.sql("INSERT INTO record(uid, grp, key, value) VALUES('" + uid + "', 'g', 'rt', 1500)"), "")
        << "the layout before takes no rating";

    // The first opening meets the older layout and the second meets storage already brought up to
    // date. The rating is written only in the first, so the second also shows that opening again
    // loses nothing.
    for (int opening = 0; opening < 2; ++opening) {
        std::string error;
        store = backend.openStore(error);
        ASSERT_TRUE(store) << error;
        if (opening == 0) {
            ASSERT_EQ(store->write(uid, {{"g", "rt", 1640}}), StoreStatus::Ok);
        }
        Record r;
        ASSERT_EQ(store->read(uid, r), StoreStatus::Ok);
        EXPECT_EQ(r, (Record{{"b", {{"C", 2500}}}, {"g", {{"lo2", 9}, {"rt", 1640}}}})) << "opening " << opening;
        store.reset();
    }
}

// Runs each of the five tests once per backend, ten runs in all, with `backendName` supplying the
// suffix of each run's name.
INSTANTIATE_TEST_SUITE_P(Backends, RecordStoreTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

}  // namespace record_store_test
