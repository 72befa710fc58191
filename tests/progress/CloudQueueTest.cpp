// The queue of the record's unsent writes, on the real preference file: it outlives the run, keeps
// only the latest value of each number, and forgets only what the service acknowledged.
#include <gtest/gtest.h>

#include <filesystem>

#include "account/CloudQueue.h"
#include "platform/Preferences.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;

class CloudQueueFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tivolan-queue-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        reopen();
    }
    void TearDown() override {
        engine::Prefs::install(nullptr);
        store.reset();
        fs::remove_all(dir);
    }
    // As the next start of the game finds it.
    void reopen() {
        engine::Prefs::install(nullptr);
        store.reset();
        std::string warning;
        store = engine::SqlitePreferenceStore::open((dir / "prefs.db").string(), warning);
        engine::Prefs::install(store.get());
    }
    fs::path dir;
    std::unique_ptr<engine::SqlitePreferenceStore> store;
};

TEST_F(CloudQueueFile, TheLatestValueOfEachNumberWaitsInOrderAcrossARestart) {
    {
        CloudQueue q;
        q.restart(CloudQueue::ownerTag("account-a"));
        q.add("b", "C", 2100);
        q.add("g", "P", 3);
        q.add("b", "C", 2600);  // replaces the first, and moves behind the played count
        ASSERT_TRUE(q.save());
    }
    reopen();
    CloudQueue q;
    EXPECT_EQ(q.owner(), CloudQueue::ownerTag("account-a"));
    EXPECT_EQ(q.owner().find("account-a"), std::string::npos);  // a digest, never the identifier
    const std::vector<record::Entry> want{{"g", "P", 3}, {"b", "C", 2600}};
    EXPECT_EQ(q.entries(), want);

    // Sent and acknowledged while the balance changed again: the newer balance still waits.
    const auto batch = q.waiting();
    q.add("b", "C", 2700);
    q.sent(batch);  // stores what is left
    reopen();
    EXPECT_EQ(CloudQueue().entries(), (std::vector<record::Entry>{{"b", "C", 2700}}));
}

TEST_F(CloudQueueFile, ADamagedQueueOrAPlaceTheRecordDoesNotHaveIsDropped) {
    const struct {
        const char* stored;
        std::size_t kept;
    } cases[] = {
        {"not json", 0},
        {R"({"owner": 7, "writes": []})", 0},
        {R"({"owner": "x", "writes": [["b", "C", 10, 1], ["z", "C", 1, 2], ["b", "C", 99999999999, 3], ["g", "P"]]})", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(engine::Prefs::setString(CloudQueue::KEY, c.stored));
        EXPECT_EQ(CloudQueue().entries().size(), c.kept);
    }
}

}  // namespace
