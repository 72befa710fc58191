// A service started while another session of its PostgreSQL database holds the tables (another
// process mid-transaction, or one a killed process left for the database to notice): it starts,
// or says in its log what it waits for and starts once the session lets go; never a silent wait.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <chrono>
#include <future>

#include "tests/cloud/CloudFixture.h"

namespace postgres_start_test {

using namespace cloud_testing;

// A session of the test's own whose transaction stays open until it is told otherwise.
class Session {
public:
    explicit Session(const std::string& conninfo) : pg_(PQconnectdb(conninfo.c_str())) {}
    ~Session() { PQfinish(pg_); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    // Empty when the statements ran, else the database's message.
    std::string run(const std::string& sql) {
        PGresult* r = PQexec(pg_, sql.c_str());
        ExecStatusType s = PQresultStatus(r);
        PQclear(r);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK ? "" : PQerrorMessage(pg_);
    }

private:
    PGconn* pg_;
};

struct Case {
    const char* name;
    const char* beforeStart;  // committed before the service starts again
    bool waits;               // the start has to lay out tables the session holds
};

constexpr const char* kHoldEveryTable =
    "BEGIN; LOCK TABLE accounts, sessions, record, live_queue, live_matches, live_players, live_events, live_ledger"
    " IN ROW EXCLUSIVE MODE";

class PostgresStartTest : public ::testing::TestWithParam<Case> {};

TEST_P(PostgresStartTest, AStartBesideAnOpenTransactionStartsOrSaysWhy) {
    if (!PostgresServer::installed()) {
        GTEST_SKIP() << "PostgreSQL 15 is not installed (scripts/setup.sh installs it)";
    }
    TempFolder folder("pgstart");
    PostgresServer postgres;
    std::string error;
    ASSERT_TRUE(postgres.start(folder.path(), error)) << error;
    const std::vector<std::string> args{"--db", postgres.address()};
    const std::vector<std::string> env{"PGPASSWORD=" + postgres.password()};
    CloudService service;
    ASSERT_TRUE(service.start(folder.path(), args, error, env)) << error;  // lays the tables out
    ASSERT_EQ(service.stop(), 0);

    Session holder(postgres.conninfo());
    if (*GetParam().beforeStart) {
        ASSERT_EQ(holder.run(GetParam().beforeStart), "");
    }
    ASSERT_EQ(holder.run(kHoldEveryTable), "");

    std::future<bool> started = std::async(std::launch::async, [&] { return service.start(folder.path(), args, error, env); });
    const fs::path log = folder.path() / "cloud-2.log";  // the second start's
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool said = false;
    while (started.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready &&
           std::chrono::steady_clock::now() < deadline && !said)
        said = readWhole(log).find("waiting for the database") != std::string::npos;
    EXPECT_EQ(said, GetParam().waits) << readWhole(log);
    if (said) {
        // The line names the session in the way, then the start goes on once it lets go.
        EXPECT_NE(readWhole(log).find("idle in transaction"), std::string::npos) << readWhole(log);
        ASSERT_EQ(holder.run("COMMIT"), "");
    }
    ASSERT_EQ(started.wait_for(std::chrono::seconds(60)), std::future_status::ready) << readWhole(log);
    ASSERT_TRUE(started.get()) << error;

    // Serving, beside the session still writing (or just done).
    EXPECT_EQ(exchange(service.port(), "POST", "/auth/anonymous", "", "{}").status, 200) << readWhole(log);
}

const Case kCases[] = {
    {"LaidOutAlready", "", false},
    {"OlderLayoutToBringUpToDate", "UPDATE tivolan_layout SET version = version - 1", true},
};

INSTANTIATE_TEST_SUITE_P(Cases, PostgresStartTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace postgres_start_test
