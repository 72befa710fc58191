// The record service as a client meets it: the real tivolan-cloud on a free port, over SQLite and
// over a PostgreSQL server of the test's own.
#include <gtest/gtest.h>

#include <set>

#include "platform/record/RecordSchema.h"
#include "tests/cloud/CloudFixture.h"

namespace cloud_service_test {

using namespace cloud_testing;
using record::Record;
using record::Status;

using CloudServiceTest = CloudFixture;

// The answer's clock is the service's and reads like now.
void expectServiceTime(std::int64_t serverTime) {
    // The clock is read after the answer came, so a correct service time lies slightly before it.
    // The minute allowed on either side turns an answer in seconds, or one left at zero, into a
    // failure without making a slow run fail.
    std::int64_t now = record::systemClockMs();
    EXPECT_GT(serverTime, now - 60'000);
    EXPECT_LT(serverTime, now + 60'000);
}

// The first connection fills an account and its record, the second reaches both through the same
// profile, and the guest shows that a different sign-in sees none of it. The service is then
// killed and started again, and the same record must come back.
TEST_P(CloudServiceTest, TwoDevicesSignedInWithOneProfileShareOneRecord) {
    startService();
    auto first = connect(), second = connect(), guest = connect();

    auto signedIn = first->signInWithCredential(credential("ann-1"));
    ASSERT_TRUE(signedIn.ok()) << signedIn.message;
    expectServiceTime(signedIn.serverTime);
    const std::string uid = signedIn.value.uid;
    EXPECT_TRUE(record::isAccountId(uid));
    EXPECT_TRUE(first->updateProfile("Ann", "").ok());
    // The answer to the e-mail update holds the whole account, so it must also show the name set
    // by the request before it. The empty last field is the photo, which was passed as "".
    auto mailed = first->updateEmail("ann@example.com");
    ASSERT_TRUE(mailed.ok()) << mailed.message;
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_EQ(mailed.value, (record::Account{uid, "Ann", "ann@example.com", ""}));

    // A won match is one request: the balance, the winnings and the statistics together.
    ASSERT_TRUE(first->write("b", "C", 3000).ok());
    // Written values replace what was there and are not added to it: the balance goes from 3000 to
    // 4000, not to 7000.
    auto result = first->writeMany({{"b", "C", 4000}, {"b", "w", 1000}, {"g", "P", 1}, {"g", "W", 1}, {"g", "lo", 7}});
    ASSERT_TRUE(result.ok()) << result.message;
    expectServiceTime(result.serverTime);
    const Record expected{{"b", {{"C", 4000}, {"w", 1000}}}, {"g", {{"P", 1}, {"W", 1}, {"lo", 7}}}};

    // The same profile on another device: a new credential, the same account and record.
    auto again = second->signInWithCredential(credential("ann-1"));
    ASSERT_TRUE(again.ok()) << again.message;
    EXPECT_EQ(again.value.uid, uid);
    auto account = second->currentAccount();
    ASSERT_TRUE(account.ok());
    EXPECT_EQ(account.value, (record::Account{uid, "Ann", "ann@example.com", ""}));
    auto read = second->read();
    ASSERT_TRUE(read.ok()) << read.message;
    // The whole record is compared, so a key too many fails here just as a missing or wrong one
    // does.
    EXPECT_EQ(read.value, expected);
    expectServiceTime(read.serverTime);

    // A guest's own account starts empty, and the configuration is the service's file.
    auto anonymous = guest->signInAnonymously();
    ASSERT_TRUE(anonymous.ok());
    EXPECT_NE(anonymous.value.uid, uid);
    auto empty = guest->read();
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.value.empty());
    auto config = guest->config();
    ASSERT_TRUE(config.ok()) << config.message;
    // Both sides are parsed before they are compared, so neither spacing nor the order of the keys
    // matters.
    EXPECT_EQ(nlohmann::json::parse(config.value), nlohmann::json::parse(R"({"cf1": "3", "s1": "0", "v": "1.2"})"));

    // Sessions and records outlive the service, even one killed outright.
    service.kill();
    startService();
    auto restarted = connect();
    // Signing in again after the restart must lead to the same account, or the read below would
    // not return the expected record.
    ASSERT_TRUE(restarted->signInWithCredential(credential("ann-1")).ok());
    EXPECT_EQ(restarted->read().value, expected);
}

// Every way of reaching for what is not one's own, or is not the record's, is refused with its
// status; nothing of it lands.
TEST_P(CloudServiceTest, RefusesWhatIsNotItsOwnOrNotTheRecords) {
    startService();
    auto ann = connect(), bob = connect(), leaving = connect();
    ASSERT_TRUE(ann->signInAnonymously().ok());
    ASSERT_TRUE(bob->signInAnonymously().ok());
    // These two writes are the complete contents of the two records. The checks at the end of the
    // test compare against them, so a change here must be made there too.
    ASSERT_TRUE(ann->write("b", "C", 100).ok());
    ASSERT_TRUE(bob->write("g", "P", 5).ok());
    ASSERT_TRUE(leaving->signInAnonymously().ok());
    // Taken before signing out, so that the token of an ended session can be presented below.
    const std::string signedOut = leaving->sessionToken();
    ASSERT_TRUE(leaving->signOut().ok());

    // A session of Ann's that ran out, put in the storage directly.
    std::string error;
    // This opens the service's storage a second time, beside the running service, to place a
    // session that no request would create.
    auto store = backend.openStore(error);
    ASSERT_TRUE(store) << error;
    const std::string expired = record::newSessionToken();
    // The storage is given the hash of the token, while the client presents the token itself. The
    // expiry is one millisecond before now, so the session has run out by the time it is used.
    ASSERT_EQ(store->addSession(record::sessionTokenHash(expired), ann->uid(), record::systemClockMs() - 1),
              record::StoreStatus::Ok);
    store.reset();

    const std::string A = ann->uid(), B = bob->uid(), T = ann->sessionToken();
    // Credentials are issued with times in seconds, while the system clock gives milliseconds.
    const std::int64_t now = record::systemClockMs() / 1000;
    // Signed with the right secret, but issued two hours ago and expired one hour ago, so only its
    // age can get it refused.
    const std::string oldCredential = record::issueSocialCredential(secret, "ann-1", now - 7200, now - 3600);
    // The opposite case: within its time for another minute, but signed with a secret of 48
    // letters f, so only the signature can get it refused.
    const std::string foreignCredential = record::issueSocialCredential(std::string(48, 'f'), "ann-1", now, now + 60);

    // One request and the refusal it must meet. A body that is not set means a request without
    // one, and the first field only names the case in a failure message.
    struct Case {
        const char* what;
        std::string method, path, token;
        std::optional<std::string> body;
        int status;
        const char* error;
    };
    // A valid body, so that the cases using it are refused for their path or their token and not
    // for what they carry.
    const std::string one = R"({"value": 1})";
    // The limits are those of a signed 32-bit integer: 2147483647 would fit and 2147483648 is one
    // too many, as -2147483649 is one too few. 18446744073709551616 is 2 to the 64th and overflows
    // even an unsigned 64-bit integer. 1e3 equals 1000 but is not written as an integer. A record
    // that does not exist gets the same 403 as somebody else's, so the answer does not tell which
    // accounts exist. Cases mixing good and bad places carry C = 5, which must not land.
    const std::vector<Case> cases = {
        {"another's record", "GET", "/X/" + B, T, {}, 403, "forbidden"},
        {"a write to another's record", "PUT", "/X/" + B + "/g/P", T, one, 403, "forbidden"},
        {"several writes to another's", "PATCH", "/X/" + B, T, R"({"g": {"P": 99}})", 403, "forbidden"},
        {"a record that does not exist", "GET", "/X/0123456789abcdef0123456789abcdef", T, {}, 403, "forbidden"},
        {"a path that climbs", "GET", "/X/..%2f" + B, T, {}, 404, "not_found"},
        {"no token", "GET", "/X/" + A, "", {}, 401, "unauthorized"},
        {"a forged token", "GET", "/X/" + A, record::newSessionToken(), {}, 401, "unauthorized"},
        {"an expired token", "GET", "/X/" + A, expired, {}, 401, "unauthorized"},
        {"a signed-out token", "GET", "/X/" + A, signedOut, {}, 401, "unauthorized"},
        {"a token cut short", "GET", "/X/" + A, T.substr(1), {}, 401, "unauthorized"},
        {"a token's hash", "GET", "/X/" + A, record::sessionTokenHash(T), {}, 401, "unauthorized"},
        {"no token for a write", "PUT", "/X/" + A + "/b/C", "", one, 401, "unauthorized"},
        {"no token for the configuration", "GET", "/config", "", {}, 401, "unauthorized"},
        {"no token for the account", "GET", "/account", "", {}, 401, "unauthorized"},
        {"an unknown group", "PUT", "/X/" + A + "/q/C", T, one, 400, "bad_request"},
        {"a statistic kept on the device", "PUT", "/X/" + A + "/g/f", T, one, 400, "bad_request"},
        {"a key of the other group", "PUT", "/X/" + A + "/g/C", T, one, 400, "bad_request"},
        {"a value as text", "PUT", "/X/" + A + "/b/C", T, R"({"value": "12"})", 400, "bad_request"},
        {"a fraction", "PUT", "/X/" + A + "/b/C", T, R"({"value": 1.5})", 400, "bad_request"},
        {"an exponent", "PUT", "/X/" + A + "/b/C", T, R"({"value": 1e3})", 400, "bad_request"},
        {"too large", "PUT", "/X/" + A + "/b/C", T, R"({"value": 2147483648})", 400, "bad_request"},
        {"too small", "PUT", "/X/" + A + "/b/C", T, R"({"value": -2147483649})", 400, "bad_request"},
        {"far too large", "PUT", "/X/" + A + "/b/C", T, R"({"value": 18446744073709551616})", 400, "bad_request"},
        {"true", "PUT", "/X/" + A + "/b/C", T, R"({"value": true})", 400, "bad_request"},
        {"null", "PUT", "/X/" + A + "/b/C", T, R"({"value": null})", 400, "bad_request"},
        {"no value", "PUT", "/X/" + A + "/b/C", T, R"({"v": 1})", 400, "bad_request"},
        {"not JSON", "PUT", "/X/" + A + "/b/C", T, R"({"value": 1)", 400, "bad_request"},
        {"a JSON array", "PUT", "/X/" + A + "/b/C", T, "[1]", 400, "bad_request"},
        {"one bad place among good ones", "PATCH", "/X/" + A, T, R"({"b": {"C": 5, "zz": 6}})", 400, "bad_request"},
        {"one bad value among good ones", "PATCH", "/X/" + A, T, R"({"b": {"C": 5}, "g": {"P": "x"}})", 400, "bad_request"},
        {"a group that is not an object", "PATCH", "/X/" + A, T, R"({"b": 5})", 400, "bad_request"},
        {"nothing to write", "PATCH", "/X/" + A, T, "{}", 400, "bad_request"},
        {"an oversized body", "PUT", "/X/" + A + "/b/C", T, R"({"value": 1, "pad": ")" + std::string(9000, 'x') + "\"}",
         413, "too_large"},
        {"an oversized path", "GET", "/X/" + std::string(600, 'a'), T, {}, 414, "too_large"},
        {"a single key read", "GET", "/X/" + A + "/b/C", T, {}, 404, "not_found"},
        {"an unknown operation", "DELETE", "/X/" + A, T, {}, 404, "not_found"},
        {"an unknown path", "GET", "/admin", T, {}, 404, "not_found"},
        {"a name with a line break", "PUT", "/account/profile", T, R"({"displayName": "a\nb"})", 400, "bad_request"},
        {"a name that is a number", "PUT", "/account/profile", T, R"({"displayName": 5})", 400, "bad_request"},
        {"a script for a photo", "PUT", "/account/profile", T, R"({"displayName": "A", "photoUrl": "javascript:x"})",
         400, "bad_request"},
        {"not an e-mail", "PUT", "/account/email", T, R"({"email": "nope"})", 400, "bad_request"},
        {"a forged credential", "POST", "/auth/social", "", R"({"credential": ")" + foreignCredential + "\"}", 401,
         "unauthorized"},
        {"an expired credential", "POST", "/auth/social", "", R"({"credential": ")" + oldCredential + "\"}", 401,
         "unauthorized"},
        {"no credential", "POST", "/auth/social", "", "{}", 400, "bad_request"},
    };
    for (const Case& c : cases) {
        Answer a = exchange(service.port(), c.method, c.path, c.token, c.body);
        EXPECT_EQ(a.status, c.status) << c.what << ": " << a.body;
        nlohmann::json j = a.json();
        // This has to stop the test, because looking up a key with a default throws on JSON that
        // is not an object.
        ASSERT_TRUE(j.is_object()) << c.what << ": " << a.body;
        EXPECT_EQ(j.value("error", ""), c.error) << c.what;
        ASSERT_TRUE(j.contains("serverTime") && j["serverTime"].is_number_integer()) << c.what;
        expectServiceTime(j["serverTime"].get<std::int64_t>());
        // HTTP requires a 401 to name the scheme by which the client can authenticate.
        if (c.status == 401) {
            EXPECT_TRUE(a.hasHeader("WWW-Authenticate")) << c.what;
        }
    }
    // Bearer is the only way a token is taken.
    for (const std::string& header : {"Authorization: Basic " + T, "Authorization: " + T, "Authorization: bearer " + T,
                                      "X-Token: " + T, "Cookie: token=" + T}) {
        // The request is written out by hand, so that the token travels exactly as the header
        // above gives it. T is a valid token of the record's owner, so the 401 can only come from
        // the way it is carried; even the lower-case "bearer" is refused.
        RawConnection raw(service.port());
        Answer a = raw.exchange("GET /X/" + A + " HTTP/1.1\r\nHost: x\r\n" + header + "\r\nConnection: close\r\n\r\n");
        EXPECT_EQ(a.status, 401) << header;
    }
    EXPECT_EQ(exchange(service.port(), "GET", "/X/" + A + "?token=" + T).status, 401);

    // Ann's balance is still 100, not the 1 or 5 of the refused requests, and below Bob's P is
    // still 5, not 1 or 99.
    EXPECT_EQ(ann->read().value, (Record{{"b", {{"C", 100}}}}));
    EXPECT_EQ(bob->read().value, (Record{{"g", {{"P", 5}}}}));
    auto profile = ann->currentAccount();
    EXPECT_EQ(profile.value, (record::Account{A, "", "", ""}));
}

// Two separate limits are used up in turn: two sign-ins for the address all clients share, then
// three requests for each account.
TEST_P(CloudServiceTest, RatesAreBoundedPerAccountAndSignInsPerAddress) {
    // Next to nothing comes back while the test runs: what is counted is the burst.
    startService({"--rate", "0.0001", "--burst", "3", "--sign-in-rate", "0.0001", "--sign-in-burst", "2"});
    auto ann = connect(), bob = connect(), third = connect();
    ASSERT_TRUE(ann->signInAnonymously().ok());
    ASSERT_TRUE(bob->signInAnonymously().ok());
    // Ann and Bob have used both sign-ins of the burst, so the third is refused although this
    // client has asked for nothing before.
    auto refusedSignIn = third->signInAnonymously();
    EXPECT_EQ(refusedSignIn.status, Status::RateLimited);
    // Social sign-in draws on the same allowance as anonymous sign-in. The credential is nonsense,
    // yet the answer is 429 and not a refusal of the credential, so the limit comes first.
    Answer a = exchange(service.port(), "POST", "/auth/social", "", R"({"credential": "x"})");
    EXPECT_EQ(a.status, 429);
    EXPECT_TRUE(a.hasHeader("Retry-After"));

    // All three fit the burst of 3, which shows that the sign-in itself was not counted against
    // the account.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(ann->write("g", "P", i + 1).ok()) << i;
    auto fourth = ann->write("g", "P", 99);
    EXPECT_EQ(fourth.status, Status::RateLimited);
    // A read is refused as well, because reads and writes share the account's allowance.
    a = exchange(service.port(), "GET", "/X/" + ann->uid(), ann->sessionToken());
    EXPECT_EQ(a.status, 429);
    EXPECT_TRUE(a.hasHeader("Retry-After"));
    EXPECT_EQ(a.json().value("error", ""), "rate_limited");
    // Another account has its own.
    auto read = bob->read();
    EXPECT_TRUE(read.ok()) << read.message;
    EXPECT_EQ(bob->read().status, Status::Ok);
}

// The credentials here are properly issued, so the refusal comes from the service's missing
// configuration and not from them. Guests must still be able to sign in.
TEST_P(CloudServiceTest, WithoutTheSharedSecretSocialSignInIsRefused) {
    std::string error;
    // The service is started directly, because it has to run without the secret here.
    ASSERT_TRUE(service.start(folder.path(), backend.serviceArgs(), error, backend.serviceEnv())) << error;
    auto c = connect();
    auto r = c->signInWithCredential(credential("ann-1"));
    EXPECT_EQ(r.status, Status::NotConfigured);
    EXPECT_EQ(exchange(service.port(), "POST", "/auth/social", "", "{\"credential\": \"" + credential("a") + "\"}").status,
              503);
    EXPECT_TRUE(c->signInAnonymously().ok());
}

// The log says what happened, for whom and how it ended, and never holds a secret, wherever a
// client put one.
TEST_P(CloudServiceTest, NoLogLineHoldsATokenOrACredential) {
    startService();
    auto ann = connect(), bob = connect();
    // Kept in a variable, because the log is later searched for exactly the credential that was
    // sent.
    const std::string annCredential = credential("ann-1");
    ASSERT_TRUE(ann->signInWithCredential(annCredential).ok());
    ASSERT_TRUE(bob->signInAnonymously().ok());
    // Copied now, because the connections are destroyed before the log is searched.
    const std::string T = ann->sessionToken(), U = bob->sessionToken(), annUid = ann->uid();
    ASSERT_TRUE(ann->write("b", "C", 1).ok());
    ASSERT_TRUE(ann->read().ok());
    // Tokens where they do not belong: in the path, the query, a body, a header of another kind.
    exchange(service.port(), "GET", "/X/" + T, T);
    exchange(service.port(), "GET", "/X/" + ann->uid() + "?token=" + T + "&u=" + U, "");
    exchange(service.port(), "PUT", "/X/" + ann->uid() + "/b/" + T, U, "{\"value\": 1, \"t\": \"" + T + "\"}");
    exchange(service.port(), "PUT", "/account/profile", T, "{\"displayName\": \"" + U + "\"}");
    // The added x spoils the credential, so this takes the path of a refused sign-in, where the
    // rest of the text is still the real one.
    exchange(service.port(), "POST", "/auth/social", "", "{\"credential\": \"" + annCredential + "x\"}");
    exchange(service.port(), "GET", "/" + annCredential, "");
    RawConnection raw(service.port());
    // Neither raw request asks for the connection to be closed, so the second one goes over the
    // same connection.
    raw.exchange("GET /config HTTP/1.1\r\nAuthorization: Basic " + T + "\r\nX-Token: " + U + "\r\n\r\n");
    raw.exchange("GET /" + T + " HTTP/1.1\r\n\r\n");
    ASSERT_TRUE(bob->signOut().ok());
    // Stopped as a supervisor would; kept-alive connections would hold it until they time out.
    ann.reset();
    bob.reset();
    raw.close();
    EXPECT_EQ(service.stop(), 0);

    const std::string log = service.log();
    // Four client calls, six exchanges, two raw requests and a sign-out make thirteen requests.
    // Without a lower bound, an empty log would pass the search for secrets below.
    EXPECT_GE(std::count(log.begin(), log.end(), '\n'), 12) << log;
    // Ann's lines carry a digest of her account, never the identifier itself.
    EXPECT_NE(log.find(" acct="), std::string::npos) << log;
    EXPECT_EQ(log.find(annUid), std::string::npos) << log;
    // Pieces are searched for as well as whole values, so a token cut short in the log is still
    // found: the first 20 characters of one, 20 from the middle of the other, and the credential's
    // part after its last dot.
    std::vector<std::string> secrets{T, U, annCredential, secret, T.substr(0, 20), U.substr(10, 20),
                                     annCredential.substr(annCredential.rfind('.') + 1)};
    // An empty string is found in every text, so an empty password would fail the check below
    // whatever the log holds.
    if (!backend.password().empty()) secrets.push_back(backend.password());
    for (const std::string& secretText : secrets)
        EXPECT_EQ(log.find(secretText), std::string::npos) << "the log holds a secret:\n" << log;
    // Only printable ASCII and line ends may appear, so text sent by a client cannot put control
    // characters into the log. Where char is signed, bytes from 0x80 up are negative and fail the
    // lower bound.
    for (char c : log) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << int(c);
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudServiceTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

// What the program takes on its command line; anything else stops it at once with one line.
TEST(CloudCommandLine, RefusesWhatItDoesNotTakeWithOneLine) {
    TempFolder folder("cloud-options");
    writeWhole(folder.path() / "list.json", "[1, 2]");
    // Ten bytes with the line end, well under the 32 the program asks for.
    writeWhole(folder.path() / "short-secret", "too short\n");
    writeWhole(folder.path() / "not-a-record.db", std::string(4096, 'z'));
    const std::string db = (folder.path() / "r.db").string();
    // Status 2 goes with a command line or a file named on it that is not accepted, status 1 with
    // storage that cannot be opened. The option cases give a usable database path, so only the
    // option under test is wrong.
    const struct {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{}, 2, "--db"},
        {{"--db", db, "--port", "70000"}, 2, "--port"},
        {{"--db", db, "--port", "12x"}, 2, "--port"},
        {{"--db", db, "--rate", "-1"}, 2, "--rate"},
        {{"--db", db, "--frobnicate", "1"}, 2, "frobnicate"},
        {{"--db", db, "--config", (folder.path() / "list.json").string()}, 2, "not a JSON object"},
        {{"--db", db, "--config", (folder.path() / "missing.json").string()}, 2, "cannot read"},
        {{"--db", db, "--social-secret-file", (folder.path() / "short-secret").string()}, 2, "at least 32 bytes"},
        {{"--db", (folder.path() / "not-a-record.db").string()}, 1, "not a valid record"},
        {{"--db", "postgresql://nobody@127.0.0.1:1/none"}, 1, "PostgreSQL"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{TIVOLAN_CLOUD_BINARY};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const fs::path log = folder.path() / "out.txt";
        // Removed before each run, so that the line count and the search below see the output of
        // this run alone.
        fs::remove(log);
        int status = runProgram(argv, Identity{getuid(), getgid(), false}, folder.path(), log);
        std::string out = readWhole(log);
        EXPECT_EQ(status, c.status) << out;
        // Exactly one line end: neither silence nor a usage text of several lines passes.
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
    }
    // A file that is not a record is left as it was.
    EXPECT_EQ(readWhole(folder.path() / "not-a-record.db"), std::string(4096, 'z'));
}

}  // namespace cloud_service_test
