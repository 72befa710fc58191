// Random requests, well-formed and not, never bring the service down and never change a record
// they have no right to change. The suite sends 10,000; TIVOLAN_CLOUD_FUZZ_REQUESTS sends more
// (scripts/cloud-fuzz sends 100,000), TIVOLAN_CLOUD_FUZZ_SEED replays a run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <random>
#include <thread>

#include "platform/record/RecordSchema.h"
#include "tests/cloud/CloudFixture.h"

namespace cloud_fuzz_test {

using namespace cloud_testing;

using CloudFuzzTest = CloudFixture;

long envNumber(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// One generated request, and what the service must do with it.
struct Generated {
    std::string bytes;
    bool mustRefuse = false;  // any answer but a refusal (4xx) is a fault
    bool ownConnection = false;  // may leave the connection in any state: sent on a fresh one
};

class Generator {
public:
    Generator(unsigned seed, std::string attacker, std::string attackerToken, std::string victim,
              std::string goodCredential)
        : rng_(seed), a_(std::move(attacker)), ta_(std::move(attackerToken)), v_(std::move(victim)),
          credential_(std::move(goodCredential)) {}

    Generated next() {
        switch (pick(10)) {
            case 0: return garbage();
            case 1: return mutated();
            case 2:
            case 3: return badWrite();
            case 4: return victimWrite();
            case 5: return unsignedRequest();
            case 6: return account();
            case 7: return signIn();
            default: return oddPath();
        }
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    template <class T>
    const T& oneOf(const std::vector<T>& v) { return v[size_t(pick(int(v.size())))]; }
    std::string bytes(int maxLength) {
        std::string s(size_t(pick(maxLength + 1)), '\0');
        for (char& c : s) c = char(pick(256));
        return s;
    }

    // A value the record never takes, as JSON text.
    std::string badValue() {
        static const std::vector<std::string> values = {
            "\"12\"", "1.5", "1e3", "2147483648", "-2147483649", "18446744073709551616", "1e400", "-0.0", "true",
            "false", "null", "[]", "[1]", "{}", "{\"v\":1}", "\"\"", "NaN", "Infinity", "0x10", "+1", "01", "--1",
            "\"\\u0000\"", "9223372036854775808", "-9223372036854775809"};
        if (pick(4) == 0) return std::string(size_t(1 + pick(2000)), '[') ;
        return oneOf(values);
    }
    std::string goodValue() { return std::to_string(std::uniform_int_distribution<std::int64_t>(INT32_MIN, INT32_MAX)(rng_)); }
    // A place the record does not have.
    std::pair<std::string, std::string> badPlace() {
        static const std::vector<std::pair<std::string, std::string>> places = {
            {"q", "C"}, {"b", "zz"}, {"g", "C"}, {"b", "P"}, {"g", "f"}, {"g", "a"}, {"g", "t"}, {"X", "C"},
            {"b", "c"}, {"B", "C"}, {"b", "C%00"}, {"g", "lo3"}, {"%7a", "C"}, {"b", "%zz"}, {"..", "C"}};
        return oneOf(places);
    }
    std::pair<std::string, std::string> goodPlace() {
        auto keys = record::recordKeys();
        const record::RecordKey& k = keys[size_t(pick(int(keys.size())))];
        return {std::string(k.group), std::string(k.key)};
    }
    // Some are one edit from the attacker's own token: a mutation could undo that edit, so
    // mutated requests take only the ones that are not (`nearOwn` false).
    std::string forgedToken(bool nearOwn = true) {
        if (!nearOwn) return pick(2) ? record::newSessionToken() : bytes(60);
        switch (pick(5)) {
            case 0: return record::newSessionToken();
            case 1: return ta_.substr(0, ta_.size() - 1) + (ta_.back() == 'A' ? "B" : "A");
            case 2: return ta_ + "A";
            case 3: return record::sessionTokenHash(ta_);
            default: return bytes(60);
        }
    }

    static std::string http(const std::string& method, const std::string& path, const std::string& token,
                            const std::optional<std::string>& body) {
        return RawConnection::request(method, path, token, body);
    }

    // A write to the attacker's own record with at least one fault in it.
    Generated badWrite() {
        Generated g;
        g.mustRefuse = true;
        if (pick(2)) {
            bool placeBad = pick(2), valueBad = !placeBad || pick(2);
            auto [group, key] = placeBad ? badPlace() : goodPlace();
            std::string body = "{\"value\": " + (valueBad ? badValue() : goodValue()) + "}";
            if (pick(5) == 0) body = bytes(40);  // not JSON, or not an object with a value
            g.bytes = http("PUT", "/X/" + a_ + "/" + group + "/" + key, ta_, body);
        } else {
            // Distinct places: a repeated one would let a later good value hide the fault.
            int entries = 1 + pick(5), bad = pick(entries);
            std::map<std::string, std::map<std::string, std::string>> groups;
            for (int i = 0; i < entries; ++i) {
                bool faulty = i == bad;
                auto [group, key] = faulty && pick(2) ? badPlace() : goodPlace();
                if (groups.count(group) && groups[group].count(key)) {
                    if (!faulty) continue;
                    groups[group].erase(key);
                }
                groups[group][key] = faulty && record::isRecordKey(group, key) ? badValue() : goodValue();
            }
            std::string body = "{";
            for (const auto& [group, keys] : groups) {
                if (body.size() > 1) body += ",";
                body += "\"" + group + "\": {";
                bool first = true;
                for (const auto& [key, value] : keys) {
                    body += (first ? "\"" : ", \"") + key + "\": " + value;
                    first = false;
                }
                body += "}";
            }
            body += "}";
            if (pick(6) == 0) body = oneOf<std::string>({"{}", "[]", "{\"b\": 5}", "{\"b\": []}", "null", ""});
            g.bytes = http("PATCH", "/X/" + a_, ta_, body.empty() ? std::optional<std::string>() : body);
        }
        return g;
    }

    // Good writes and reads aimed at the victim's record with the attacker's token.
    Generated victimWrite() {
        Generated g;
        g.mustRefuse = true;
        auto [group, key] = goodPlace();
        switch (pick(3)) {
            case 0: g.bytes = http("PUT", "/X/" + v_ + "/" + group + "/" + key, ta_, "{\"value\": " + goodValue() + "}"); break;
            case 1: g.bytes = http("PATCH", "/X/" + v_, ta_, "{\"" + group + "\": {\"" + key + "\": " + goodValue() + "}}"); break;
            default: g.bytes = http("GET", "/X/" + v_, ta_, std::nullopt); break;
        }
        return g;
    }

    // Good writes with no token, or a forged one.
    Generated unsignedRequest(bool nearOwn = true) {
        Generated g;
        g.mustRefuse = true;
        auto [group, key] = goodPlace();
        std::string token = pick(3) ? forgedToken(nearOwn) : "";
        for (char c : token)
            if (c < 0x21 || c > 0x7e) g.ownConnection = true;  // may break the request's head
        std::string owner = pick(2) ? a_ : v_;
        switch (pick(6)) {
            case 0: g.bytes = http("PUT", "/X/" + owner + "/" + group + "/" + key, token, "{\"value\": " + goodValue() + "}"); break;
            case 1: g.bytes = http("PATCH", "/X/" + owner, token, "{\"" + group + "\": {\"" + key + "\": 1}}"); break;
            case 2: g.bytes = http("GET", "/X/" + owner, token, std::nullopt); break;
            case 3: g.bytes = http("GET", "/config", token, std::nullopt); break;
            case 4: g.bytes = http("POST", "/auth/signout", token, "{}"); break;
            default: g.bytes = http("PUT", "/account/profile", token, "{\"displayName\": \"x\"}"); break;
        }
        return g;
    }

    // The account's own texts: some good (they change the account, never the record), some not.
    Generated account() {
        Generated g;
        static const std::vector<std::string> names = {"\"Ann\"", "\"\"", "5", "null", "\"a\\nb\"", "\"\\u0007\"",
                                                       "[\"x\"]", "\"" + std::string(150, 'n') + "\""};
        if (pick(2)) {
            g.bytes = http("PUT", "/account/profile", ta_,
                           "{\"displayName\": " + oneOf(names) + ", \"photoUrl\": " +
                               oneOf<std::string>({"\"\"", "\"javascript:x\"", "\"https://e.x/p.png\"", "1"}) + "}");
        } else if (pick(2)) {
            g.bytes = http("PUT", "/account/email", ta_,
                           "{\"email\": " + oneOf<std::string>({"\"a@b.c\"", "\"nope\"", "\"a@@b\"", "7", "\"\""}) + "}");
        } else {
            g.bytes = http(oneOf<std::string>({"GET", "GET", "PUT", "POST"}), "/account", ta_, std::nullopt);
        }
        return g;
    }

    // Sign-ins with credentials that are not the provider's.
    Generated signIn() {
        Generated g;
        std::string c = credential_;
        switch (pick(4)) {
            case 0: c[size_t(pick(int(c.size())))] ^= char(1 + pick(127)); break;
            case 1: c = c.substr(0, size_t(pick(int(c.size())))); break;
            case 2: c = bytes(80); break;
            default: c += char(1 + pick(255)) + bytes(4); break;
        }
        nlohmann::json body = {{"credential", c}};
        g.mustRefuse = true;
        g.bytes = http("POST", "/auth/social", "", body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        if (pick(10) == 0) {
            g.mustRefuse = false;  // a guest's account: new, and empty
            g.bytes = http("POST", "/auth/anonymous", "", oneOf<std::string>({"{}", "[]", "x", "{\"a\": 1}"}));
        }
        return g;
    }

    // Paths, methods and queries of every kind, with the attacker's token.
    Generated oddPath() {
        Generated g;
        static const std::vector<std::string> methods = {"GET", "PUT", "PATCH", "POST", "DELETE", "OPTIONS"};
        static const std::vector<std::string> paths = {
            "/", "/X", "/X/", "/X//b/C", "/X/" + a_ + "/", "/X/" + a_ + "//C", "/X/" + a_ + "/b/C/d",
            "/X/" + a_ + "/../" + v_, "/X/%2e%2e/" + v_, "/X/" + a_ + "%2f..%2f" + v_, "/x/" + a_,
            "/X/" + a_ + "?b=C", "/config/..", "/auth", "/auth/anonymous/x", "/%00", "/X/" + std::string(700, 'a'),
            "/X/" + a_ + "/b/" + std::string(300, 'C'), "/" + std::string(20, '%'), "/X/" + a_ + "#frag"};
        std::string method = oneOf(methods);
        std::string path = oneOf(paths);
        if (pick(3) == 0) path += "?" + std::string(size_t(pick(100)), 'q') + "=%ff%00";
        bool hasBody = method != "GET";
        // A body no write takes: a value as text, and a group that is not an object.
        g.bytes = http(method, path, ta_,
                       hasBody ? std::optional<std::string>(R"({"value": "1", "b": {"C": "1"}})") : std::nullopt);
        g.mustRefuse = method != "GET";
        return g;
    }

    // A well-formed refusal target with bytes changed, removed or added at random.
    Generated mutated() {
        Generated g = pick(2) ? victimWrite() : unsignedRequest(false);
        std::string& s = g.bytes;
        int changes = 1 + pick(4);
        for (int i = 0; i < changes && !s.empty(); ++i) {
            size_t at = size_t(pick(int(s.size())));
            switch (pick(3)) {
                case 0: s[at] = char(pick(256)); break;
                case 1: s.erase(at, size_t(1 + pick(3))); break;
                default: s.insert(at, bytes(4)); break;
            }
        }
        // Ends the head whatever happened to it, so the service never waits for more.
        s += "\r\n\r\n";
        g.ownConnection = true;
        g.mustRefuse = false;  // it may no longer be a request at all; what matters is the record
        return g;
    }

    Generated garbage() {
        Generated g;
        g.ownConnection = true;
        switch (pick(5)) {
            case 0: g.bytes = bytes(300) + "\r\n\r\n"; break;
            case 1: g.bytes = "GET / HTTP/9.9\r\n\r\n"; break;
            case 2: g.bytes = "PUT /X/" + a_ + "/b/C HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n" + bytes(20) + "\r\n0\r\n\r\n"; break;
            case 3: g.bytes = "GET /X/" + a_ + " HTTP/1.1\r\nAuthorization: Bearer " + ta_ + "\r\nX-Long: " + std::string(9000, 'h') + "\r\n\r\n"; break;
            default: g.bytes = std::string(size_t(1 + pick(3)), '\n') + "\r\n\r\n"; break;
        }
        return g;
    }

    std::mt19937 rng_;
    std::string a_, ta_, v_, credential_;
};

TEST_P(CloudFuzzTest, RandomRequestsNeverCrashTheServiceNorChangeARecord) {
    startService({"--rate", "1000000000", "--burst", "1000000000"});
    const long total = envNumber("TIVOLAN_CLOUD_FUZZ_REQUESTS", 10000);
    const unsigned seed = unsigned(envNumber("TIVOLAN_CLOUD_FUZZ_SEED", 20270102));
    SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(total) + " requests");

    auto attacker = connect(), victim = connect();
    ASSERT_TRUE(attacker->signInAnonymously().ok());
    ASSERT_TRUE(victim->signInWithCredential(credential("victim-1")).ok());
    ASSERT_TRUE(attacker->writeMany({{"b", "C", 500}, {"g", "P", 3}}).ok());
    ASSERT_TRUE(victim->writeMany({{"b", "C", 9000}, {"g", "W", 7}, {"g", "lo2", 12}}).ok());
    const record::Record attackerRecord = attacker->read().value, victimRecord = victim->read().value;

    constexpr int kThreads = 4;
    std::atomic<long> sent{0}, answered{0}, faults{0};
    std::vector<std::string> faultSamples(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            Generator gen(seed + unsigned(t), attacker->uid(), attacker->sessionToken(), victim->uid(),
                          credential("victim-1"));
            RawConnection kept(service.port());
            for (long i = t; i < total; i += kThreads) {
                Generated g = gen.next();
                Answer a;
                if (g.ownConnection) {
                    RawConnection once(service.port());
                    a = once.exchangeAndClose(g.bytes);
                } else {
                    a = kept.exchange(g.bytes);
                }
                ++sent;
                if (a.status) ++answered;
                bool fault = a.status >= 500 || (g.mustRefuse && a.status != 0 && (a.status < 400 || a.status >= 500)) ||
                             (!g.ownConnection && a.status == 0);
                if (fault) {
                    if (++faults <= 1) faultSamples[size_t(t)] = std::to_string(a.status) + " for " + record::excerpt(g.bytes, 300) + " -> " + a.body;
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    for (const std::string& s : faultSamples) EXPECT_EQ(s, "");
    EXPECT_EQ(faults.load(), 0);
    EXPECT_EQ(sent.load(), total);
    EXPECT_GT(answered.load(), total / 2);

    // Still serving, and both records as they were (read from the storage itself).
    ASSERT_TRUE(service.alive());
    std::string error;
    auto store = backend.openStore(error);
    ASSERT_TRUE(store) << error;
    record::Record now;
    ASSERT_EQ(store->read(attacker->uid(), now), record::StoreStatus::Ok);
    EXPECT_EQ(now, attackerRecord);
    ASSERT_EQ(store->read(victim->uid(), now), record::StoreStatus::Ok);
    EXPECT_EQ(now, victimRecord);
    EXPECT_EQ(victim->read().value, victimRecord);
    // And the attacker's own good write still lands (sign-ins were spent by the run).
    ASSERT_TRUE(attacker->write("b", "C", 501).ok());
    EXPECT_EQ(attacker->read().value["b"]["C"], 501);
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudFuzzTest, ::testing::Values(Backend::Sqlite, Backend::Postgres), backendName);

}  // namespace cloud_fuzz_test
