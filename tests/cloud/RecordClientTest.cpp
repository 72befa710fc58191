// The record as the game will use it: asked on the main thread, carried by a worker, answered
// only when the frame pumps, over the real service or the embedded record on a file of its own.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <thread>

#include "platform/record/EmbeddedRecordConnection.h"
#include "platform/record/RecordClient.h"
#include "tests/cloud/CloudFixture.h"

namespace record_client_test {

using namespace cloud_testing;
using record::Record;
using record::Status;
using namespace std::chrono_literals;

// Drives RecordClient through the same calls over a service on SQLite, a service on PostgreSQL,
// and a store opened inside the process. A test queues requests with callbacks, calls settle to
// have the answers run, and only then looks at what the callbacks collected. The fixture's folder
// and secret outlive each client, so a second client or a restarted service finds the same
// accounts. The last fixture works on the embedded file directly, damaging or locking it before a
// client opens it.
enum class Where { ServiceOnSqlite, ServiceOnPostgres, Embedded };

// GoogleTest puts this text into the test's name, so it has to be unique for each value and made
// of letters, digits and underscores only.
std::string whereName(const ::testing::TestParamInfo<Where>& info) {
    switch (info.param) {
        case Where::ServiceOnSqlite: return "ServiceOnSqlite";
        case Where::ServiceOnPostgres: return "ServiceOnPostgres";
        case Where::Embedded: break;
    }
    return "Embedded";
}

class RecordClientTest : public ::testing::TestWithParam<Where> {
protected:
    // The secret is made before the early return because the embedded client needs it too:
    // newClient hands it to the record's settings, while a service reads it from the file written
    // here.
    void SetUp() override {
        secret = randomHex(24);
        if (GetParam() == Where::Embedded) return;
        std::string error;
        ASSERT_TRUE(backend.prepare(GetParam() == Where::ServiceOnSqlite ? Backend::Sqlite : Backend::Postgres,
                                    folder.path(), error))
            << error;
        writeWhole(folder.path() / "social-secret", secret);
        startService(0);
    }

    // SetUp passes port 0 and leaves the choice open, and tests read the real one from
    // service.port(). A restart passes that earlier port, because a client keeps the address it
    // was created with. The secret file and the backend's arguments stay the same across both
    // starts.
    void startService(int port) {
        std::vector<std::string> args = backend.serviceArgs();
        for (const std::string& a : {std::string("--social-secret-file"), (folder.path() / "social-secret").string(),
                                     std::string("--port"), std::to_string(port)})
            args.push_back(a);
        std::string error;
        ASSERT_TRUE(service.start(folder.path(), args, error, backend.serviceEnv())) << error;
    }

    // A client as one run of the game makes it: over the service, or on the data folder's file.
    std::unique_ptr<record::RecordClient> newClient() {
        std::unique_ptr<record::RecordConnection> c;
        std::string error;
        if (GetParam() == Where::Embedded) {
            record::SqliteRecordStore::Options options;
            options.onDamage = record::SqliteRecordStore::OnDamage::MoveAside;
            // Each embedded client opens the same record.db for itself, which is how a second
            // client comes to see what the first one wrote.
            auto store = record::SqliteRecordStore::open((folder.path() / "record.db").string(), options, error);
            // Moving a damaged file aside is reported through this text as well, so an empty one
            // also shows that the existing file was kept in use.
            EXPECT_EQ(error, "");
            record::RecordService::Settings settings;
            settings.socialSecret = secret;
            c = std::make_unique<record::EmbeddedRecordConnection>(std::move(store), settings);
        } else {
            c = record::HttpRecordConnection::create(service.url(), error);
            EXPECT_TRUE(c) << error;
        }
        return std::make_unique<record::RecordClient>(std::move(c));
    }

    // Signs with the secret that the record checks against. The times are in seconds, hence the
    // division by 1000, and the credential lasts 3600 of them, one hour. The same subject leads to
    // the same account each time.
    std::string credential(const std::string& subject) const {
        std::int64_t now = record::systemClockMs() / 1000;
        return record::issueSocialCredential(secret, subject, now, now + 3600);
    }

    TempFolder folder{"record-client"};
    BackendSetup backend;
    CloudService service;
    std::string secret;
};

TEST_P(RecordClientTest, AnswersRunOnlyInThePumpOnTheMainThreadInTheOrderAsked) {
    auto client = newClient();
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> ran;
    // The returned callback is generic because the calls answer with different reply types. It
    // copies n, which is gone once note returns, but refers to ran and main, which must live until
    // settle is done.
    auto note = [&](int n) {
        return [&, n](const auto& reply) {
            EXPECT_TRUE(reply.ok()) << n << ": " << reply.message;
            EXPECT_EQ(std::this_thread::get_id(), main);
            ran.push_back(n);
        };
    };
    std::string uid;
    Record read;
    record::Account account;
    client->signInWithCredential(credential("ann-1"), [&](const record::Reply<record::Account>& r) {
        // A failed ASSERT leaves only this callback, not the test. The 1 is then missing from ran,
        // so the comparison of the order fails as well.
        ASSERT_TRUE(r.ok()) << r.message;
        uid = r.value.uid;
        ran.push_back(1);
    });
    client->write("b", "C", 3000, note(2));
    // This sets C again after the 3000 above. The later read gives 4000 and not 7000, so a write
    // replaces the value rather than adding to it.
    client->writeMany({{"b", "C", 4000}, {"b", "w", 1000}, {"g", "W", 1}}, note(3));
    client->updateProfile("Ann", "", note(4));
    client->updateEmail("ann@example.com", note(5));
    client->currentAccount([&](const record::Reply<record::Account>& r) {
        account = r.value;
        ran.push_back(6);
    });
    client->read([&](const record::Reply<Record>& r) {
        read = r.value;
        ran.push_back(7);
    });
    client->config([&](const record::Reply<std::string>& r) {
        // With exceptions turned off, text that is not JSON gives a discarded value, which is no
        // object, so the check fails instead of throwing out of the callback.
        EXPECT_TRUE(nlohmann::json::parse(r.value, nullptr, false).is_object()) << r.value;
        ran.push_back(8);
    });
    // Requests are counted, not values: writeMany carries three values but adds one to the eight.
    EXPECT_EQ(client->outstanding(), 8u);
    EXPECT_TRUE(ran.empty());       // nothing runs inside a call
    EXPECT_EQ(client->uid(), "");   // nor changes before its answer is pumped
    EXPECT_FALSE(client->serviceTimeMs());

    ASSERT_TRUE(client->settle(60s));
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(client->outstanding(), 0u);
    EXPECT_EQ(client->uid(), uid);
    EXPECT_EQ(read, (Record{{"b", {{"C", 4000}, {"w", 1000}}}, {"g", {{"W", 1}}}}));
    EXPECT_EQ(account, (record::Account{uid, "Ann", "ann@example.com", ""}));
    ASSERT_TRUE(client->serviceTimeMs());
    // The service's clock need only agree with this one to within a minute, which leaves room for
    // a slow run.
    EXPECT_NEAR(double(*client->serviceTimeMs()), double(record::systemClockMs()), 60'000.0);

    // An answer that asks again: the new request is answered by a later pump.
    bool second = false;
    // The inner read is asked while settle is already running, so settle must also wait for
    // requests that its own callbacks add before it reports success.
    client->read([&](const record::Reply<Record>&) { client->read([&](const record::Reply<Record>&) { second = true; }); });
    ASSERT_TRUE(client->settle(60s));
    EXPECT_TRUE(second);

    // Another run of the game (another device, for the service) with the same profile finds it all.
    auto other = newClient();
    Record there;
    other->signInWithCredential(credential("ann-1"), [&](const record::Reply<record::Account>& r) { EXPECT_EQ(r.value.uid, uid); });
    other->read([&](const record::Reply<Record>& r) { there = r.value; });
    ASSERT_TRUE(other->settle(60s));
    EXPECT_EQ(there, read);
}

// One callback collects the status of every call, so the list below also checks the order. A
// refused request must not hold up those behind it: the anonymous sign-in works after the forged
// one, and its session still serves the last read after three bad requests.
TEST_P(RecordClientTest, RefusalsComeBackAsAnswersToo) {
    auto client = newClient();
    std::vector<Status> statuses;
    auto note = [&](const auto& r) { statuses.push_back(r.status); };
    client->read(note);                        // before any sign-in
    client->signInWithCredential("forged", note);
    client->signInAnonymously(note);
    client->write("b", "f", 1, note);          // a statistic the record does not hold
    // One good value and one in an unknown group: a single bad entry is enough to have the whole
    // request refused.
    client->writeMany({{"b", "C", 1}, {"q", "C", 2}}, note);
    client->updateEmail("not an address", note);
    client->read(note);
    ASSERT_TRUE(client->settle(60s));
    EXPECT_EQ(statuses, (std::vector<Status>{Status::Unauthorized, Status::Unauthorized, Status::Ok, Status::BadRequest,
                                             Status::BadRequest, Status::BadRequest, Status::Ok}));
}

// With the service gone the game's requests come back Unavailable, promptly, and once it is back
// on its address the same session carries on.
using ServiceClientTest = RecordClientTest;

// The port is noted before the kill so that the service can return to the address the client
// already holds. The client never signs in again, so its session has to survive both the outage
// and the restart.
TEST_P(ServiceClientTest, AServiceThatIsGoneAnswersUnavailableAndIsUsedAgainWhenBack) {
    auto client = newClient();
    client->signInAnonymously({});
    client->write("g", "P", 1, {});
    ASSERT_TRUE(client->settle(60s));
    const int port = service.port();
    service.kill();

    std::vector<Status> whileGone;
    client->write("g", "P", 2, [&](const auto& r) { whileGone.push_back(r.status); });
    client->read([&](const auto& r) { whileGone.push_back(r.status); });
    ASSERT_TRUE(client->settle(60s));
    EXPECT_EQ(whileGone, (std::vector<Status>{Status::Unavailable, Status::Unavailable}));

    startService(port);
    Record after;
    client->write("g", "W", 1, [](const auto& r) { EXPECT_TRUE(r.ok()) << r.message; });
    client->read([&](const record::Reply<Record>& r) { after = r.value; });
    ASSERT_TRUE(client->settle(60s));
    // P is still 1: the write of 2 that was answered Unavailable is not kept and sent later.
    // Callers that want it stored must ask again.
    EXPECT_EQ(after, (Record{{"g", {{"P", 1}, {"W", 1}}}}));
}

INSTANTIATE_TEST_SUITE_P(Where, RecordClientTest,
                         ::testing::Values(Where::ServiceOnSqlite, Where::ServiceOnPostgres, Where::Embedded), whereName);
// The outage test is a suite of its own under an alias of the fixture, so that it can leave out
// Embedded, which has no service to kill.
INSTANTIATE_TEST_SUITE_P(Where, ServiceClientTest, ::testing::Values(Where::ServiceOnSqlite, Where::ServiceOnPostgres),
                         whereName);

// The embedded record is the player's own file: one that is damaged is kept aside and a new one
// begun; one that another program holds locked is waited for, and nothing of it is lost.
class EmbeddedRecordFile : public ::testing::Test {
protected:
    // Returns a client even when the file could not be opened properly, with the reason left in
    // message. busyMs bounds how long the store waits for a lock held by someone else.
    std::unique_ptr<record::RecordClient> client(std::string& message, int busyMs = 5000) {
        record::SqliteRecordStore::Options options;
        options.onDamage = record::SqliteRecordStore::OnDamage::MoveAside;
        options.busyTimeoutMs = busyMs;
        auto store = record::SqliteRecordStore::open(path.string(), options, message);
        EXPECT_TRUE(store);
        return std::make_unique<record::RecordClient>(
            std::make_unique<record::EmbeddedRecordConnection>(std::move(store), record::RecordService::Settings{}));
    }
    TempFolder folder{"embedded-record"};
    // Built from folder, so it must stay declared after it.
    fs::path path = folder.path() / "record.db";
};

TEST_F(EmbeddedRecordFile, ADamagedFileIsKeptAsideAndANewOneBegun) {
    // The first content has no SQLite header at all. The second begins with the right 15
    // characters, and the zeros that follow complete the 16-byte signature but leave the rest of
    // the header empty, so a look at the signature alone would accept it.
    for (const std::string& damage : {std::string(5000, 'z'), std::string("SQLite format 3") + std::string(200, '\0')}) {
        // Each round begins with an empty folder, so the file set aside is numbered 1 again.
        fs::remove_all(folder.path());
        fs::create_directories(folder.path());
        writeWhole(path, damage);
        std::string message;
        auto c = client(message);
        EXPECT_NE(message.find("kept it as"), std::string::npos) << message;
        // The message has to fit on one line of a log.
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 0);
        EXPECT_EQ(readWhole(folder.path() / "record.db.damaged-1"), damage);
        Record r;
        c->signInAnonymously({});
        c->write("b", "C", 77, {});
        c->read([&](const record::Reply<Record>& reply) { r = reply.value; });
        ASSERT_TRUE(c->settle(60s));
        EXPECT_EQ(r, (Record{{"b", {{"C", 77}}}}));
    }
}

TEST_F(EmbeddedRecordFile, ALockedFileAnswersUnavailableUntilItIsFreeAndKeepsWhatItHeld) {
    std::string message;
    std::string uid;
    {
        auto c = client(message);
        c->signInWithCredential("x", {});
        // The uid is kept because the end of the test reads this account straight from the store.
        // The block then closes the client, so that it holds no lock when the other connection
        // takes the file.
        c->signInAnonymously([&](const auto& r) { uid = r.value.uid; });
        c->write("g", "lo", 9, {});
        ASSERT_TRUE(c->settle(60s));
    }
    // Another program takes the file for itself.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // In exclusive locking mode SQLite keeps its lock after the COMMIT, until the connection
    // closes. The DELETE matches no row, so the file's contents stay as they were.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM sessions WHERE 0; COMMIT;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);

    // A wait of 100 ms instead of the default 5000 keeps the test short, since the lock is not
    // released while this client tries.
    auto c = client(message, 100);
    EXPECT_NE(message.find("cannot open"), std::string::npos) << message;
    std::vector<Status> whileLocked;
    c->signInAnonymously([&](const auto& r) { whileLocked.push_back(r.status); });
    ASSERT_TRUE(c->settle(60s));
    EXPECT_EQ(whileLocked, (std::vector<Status>{Status::Unavailable}));
    // A locked file must not be taken for a damaged one: moving it aside here would lose the
    // player's record although MoveAside is set.
    EXPECT_FALSE(fs::exists(folder.path() / "record.db.damaged-1"));

    // Closing the connection ends the lock. The same client is used from here on, so it has to
    // recover without being made again.
    sqlite3_close(other);
    std::string freedUid;
    c->signInAnonymously([&](const auto& r) {
        EXPECT_TRUE(r.ok()) << r.message;
        freedUid = r.value.uid;
    });
    ASSERT_TRUE(c->settle(60s));
    EXPECT_NE(freedUid, "");
    // The earlier account's record is still in the file.
    auto store = record::SqliteRecordStore::open(path.string(), {}, message);
    ASSERT_TRUE(store) << message;
    Record r;
    ASSERT_EQ(store->read(uid, r), record::StoreStatus::Ok);
    EXPECT_EQ(r, (Record{{"g", {{"lo", 9}}}}));
}

}  // namespace record_client_test
