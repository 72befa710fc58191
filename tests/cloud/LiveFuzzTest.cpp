// Random requests to the live matches, well-formed and not, from an account in no match, never
// bring the service down, never act in another account's match and change no record. The suite
// sends 10,000 on each storage; TIVOLAN_LIVE_FUZZ_REQUESTS sends more (scripts/live-soak sends
// 100,000), TIVOLAN_LIVE_FUZZ_SEED replays a run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "platform/record/RecordSchema.h"
#include "tests/cloud/LiveHarness.h"

namespace live_fuzz_test {

using namespace live_testing;

using LiveFuzzTest = LiveFixture;

// Sends a seeded run of random requests to the live service and checks that it stays up, answers
// below 500 and leaves the accounts' records and the victims' match as they were. Generator puts
// each request together from plain and odd parts, drawing its choices from one random engine, so
// adding or moving a draw changes what a given seed produces. The test takes its snapshots before
// the loop and compares them after it. The count and the seed come from the environment; an unset
// or empty setting gives the fallback, and text that does not start with a number gives 0.
long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

class Generator {
public:
    Generator(unsigned seed, std::string match, std::string ownMatch, std::vector<std::string> tokens)
        : rng_(seed), match_(std::move(match)), own_(std::move(ownMatch)), tokens_(std::move(tokens)) {}

    // A request's bytes; `victims` is true when it names the victims' match.
    std::string next(bool& victims) {
        victims = false;
        std::string method = pick(3) ? "POST" : "GET";
        std::string path = this->path(victims);
        std::string token = this->token();
        // Drawn for a GET too, and cleared below when the request announces no body.
        std::string body = this->body();
        // One request in eight has one to four bytes of its path overwritten with arbitrary
        // values, which may be spaces, zeros or line ends.
        if (pick(8) == 0) {  // a few bytes turned
            for (int i = 0, n = 1 + pick(4); i < n && !path.empty(); ++i) path[size_t(pick(int(path.size())))] = char(pick(256));
        }
        std::string r = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        if (!token.empty()) r += "Authorization: Bearer " + token + "\r\n";
        // The length is the body's true size, and a body that is not announced is dropped.
        // Otherwise its bytes could be read as the start of the next request on the same
        // connection.
        if (method == "POST" || pick(6) == 0) r += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
        else body.clear();
        return r + "\r\n" + body;
    }

private:
    // Gives 0 to n - 1, so n must be at least 1; the lists passed to oneOf are not empty, and next
    // checks the path before it picks a position.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    template <class T>
    const T& oneOf(const std::vector<T>& v) { return v[size_t(pick(int(v.size())))]; }

    // Sets victims for the exact id alone. The near misses, a prefix of at most 31 characters and
    // the id with one character added, leave it false, as does the sender's own match.
    std::string matchId(bool& victims) {
        switch (pick(6)) {
            case 0: return own_;
            case 1: return std::string(32, "0af"[pick(3)]);
            case 2: return match_.substr(0, size_t(pick(32)));
            case 3: return match_ + "0";
            case 4: return "%2e%2e";
            default: victims = true; return match_;
        }
    }
    std::string path(bool& victims) {
        static const std::vector<std::string> tails = {"", "/events", "/shot", "/chat", "/events/", "/shot/x", "/../chat"};
        static const std::vector<std::string> queries = {"", "?after=0", "?after=-5", "?after=99999999999", "?wait=20001",
                                                         "?wait=0&after=1", "?after=1e3", "?after=%00", "?wait=abc",
                                                         "?after=2147483647&wait=0", "?after=&wait="};
        switch (pick(6)) {
            case 0: return oneOf<std::string>({"/live/rooms", "/live/queue", "/live/queue/leave", "/live/queue?wait=0",
                                               "/live/queue?wait=-1", "/live/queue?wait=99999", "/leaderboard/week",
                                               "/live", "/live/matches", "/live/matches/"});
            default: {
                std::string tail = oneOf(tails);
                std::string query = tail == "/events" ? oneOf(queries) : "";
                // Requests go out one after another, so a held poll would stall the whole run.
                // Both "?wait=20001" and "?after=&wait=" become "?wait=0" here; the odd after
                // values without a wait go out as written.
                if (query.find("wait") != std::string::npos) query = "?wait=0";  // no poll held in a fuzz
                return "/live/matches/" + matchId(victims) + tail + query;
            }
        }
    }
    // Half of the draws give a real token, one in six gives none, and the rest are forged. The run
    // of 43 'A's has the length of a session token, so its length alone does not give it away.
    std::string token() {
        switch (pick(6)) {
            case 0: return "";
            case 1: return std::string(43, 'A');
            case 2: return oneOf<std::string>({"Bearer", "null", "../../", std::string(300, 'x'), "\x01\x02"});
            default: return oneOf(tokens_);
        }
    }
    // Returns JSON text, not a number, so wrong types and forms such as NaN can be sent. Several
    // values sit just past an edge: 2147483648 is one above the 32-bit maximum, 9007199254740993
    // is 2^53 + 1, which a double cannot hold, and 18000.0001 and 1.2600001 exceed the largest
    // power and x that aim() uses.
    std::string number() {
        return oneOf<std::string>({"0", "1", "-1", "2", "0.5", "18000", "18000.0001", "1e9", "1e400", "-1e400", "NaN", "\"3\"",
                                   "null", "true", "[]", "{}", "2147483648", "-2147483649", "1.26", "-1.35", "1.2600001",
                                   std::to_string(pick(40)), std::to_string(pick(30000)), "9007199254740993"});
    }
    std::string body() {
        // Three of the seven cases are not JSON objects: nothing, a run of opening braces and
        // random bytes. The other four have the shapes of a queue, smiley, line and shot request,
        // with fields that may be wrong.
        switch (pick(7)) {
            case 0: return "";
            case 1: return std::string(size_t(pick(50)), '{');
            case 2: {
                std::string s(size_t(pick(200)), '\0');
                for (char& c : s) c = char(pick(256));
                return s;
            }
            case 3: return R"({"room": )" + number() + R"(, "variant": )" +
                           oneOf<std::string>({"\"freestyle\"", "\"black-white\"", "\"international\"", "1", "null"}) + "}";
            case 4: return R"({"smiley": )" + number() + "}";
            case 5: return R"({"line": )" + oneOf<std::string>({"\"Hi\"", "\"hi\"", "\"Hi \"", "\"<b>\"", "1", "\"\"",
                                                               "\"" + std::string(100000, 'a') + "\""}) + "}";
            default: return R"({"turn": )" + number() + R"(, "x": )" + number() + R"(, "heading": )" + number() +
                            R"(, "power": )" + number() + "}";
        }
    }

    std::mt19937 rng_;
    std::string match_, own_;
    std::vector<std::string> tokens_;
};

TEST_P(LiveFuzzTest, RandomRequestsNeverCrashTheServiceNorChangeARecord) {
    startLive();
    // The victims play a match of their own; the attacker has no coins and a match with a
    // second attacker account, and acts with its own token, forged ones and none.
    Player a = player("Victim A"), b = player("Victim B");
    std::string match = pair(a, b, 0);
    Player e = player("Attacker", 400), f = player("Other", 400);
    std::string own = pair(e, f, 0);
    std::vector<Player*> everyone{&a, &b, &e, &f};
    // Taken once both matches exist, so that whatever pairing does to a record is not counted as a
    // change made by the requests.
    std::vector<record::Record> before;
    for (Player* p : everyone) before.push_back(recordOf(*p));
    const auto eventsBefore = a.live->events(match, 0, 0).value.size();

    const long n = envNumber("TIVOLAN_LIVE_FUZZ_REQUESTS", 10000);
    // The mask keeps the clock's low 31 bits, so the seed is not negative and can be passed back
    // unchanged through the setting.
    const unsigned seed = unsigned(envNumber("TIVOLAN_LIVE_FUZZ_SEED", long(record::systemClockMs() & 0x7fffffff)));
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The tokens of the victims are not in this list, so no request is sent on their behalf. The
    // first account's token is listed twice and is drawn twice as often as the second's.
    Generator g(seed, match, own, {e.token(), e.token(), f.token()});
    RawConnection connection(service.port());
    for (long i = 0; i < n; ++i) {
        bool victims = false;
        std::string request = g.next(victims);
        Answer answer = connection.exchange(request);
        // A request without a status is accepted as long as the process is still running.
        if (answer.status == 0) {
            ASSERT_TRUE(service.alive()) << "after request " << i << ": " << record::excerpt(request, 200);
            continue;
        }
        ASSERT_LT(answer.status, 500) << record::excerpt(request, 200) << " -> " << answer.body;
        if (victims) {
            // Holds for reads as well as for moves: even looking at the victims' match must not
            // succeed.
            ASSERT_NE(answer.status, 200) << record::excerpt(request, 200) << " -> " << answer.body;
        }
    }
    ASSERT_TRUE(service.alive());
    for (std::size_t i = 0; i < everyone.size(); ++i) EXPECT_EQ(recordOf(*everyone[i]), before[i]) << "account " << i;
    // Counted from the first event with no wait, as before the loop, so the two sizes can be
    // compared.
    EXPECT_EQ(a.live->events(match, 0, 0).value.size(), eventsBefore);  // nothing said or played in their match
    auto view = a.live->match(match);
    ASSERT_TRUE(view.ok());
    EXPECT_FALSE(view.value.over);
}

INSTANTIATE_TEST_SUITE_P(Backends, LiveFuzzTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), backendNameOf);

}  // namespace live_fuzz_test
