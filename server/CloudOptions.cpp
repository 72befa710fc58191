/*
 * Turns the command line into a CloudOptions in one pass, then checks the combinations that no
 * single option can settle. Numeric values go through one strict helper that takes a range, and
 * the first problem ends the parse with one line in `error`. The usage text lives beside the
 * parser and has to be kept in step with it by hand.
 */
#include "server/CloudOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/backends/physics/PhysicsBackends.h"
#include "platform/record/RecordSchema.h"

namespace {

// Accepts a text only if the whole of it is a finite number within low and high, both included,
// and leaves `out` untouched otherwise. "80x" fails because parsing stops before the end, while
// "1e3" is a valid way to write 1000.
bool number(const std::string& text, double low, double high, double& out) {
    // The empty text needs its own test: strtod would consume nothing, its end pointer would equal
    // the end of the text, and the result would pass as 0.
    if (text.empty() || text.size() > 32) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // make a good number fail.
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // isfinite is what stops "nan": strtod parses it, and both range comparisons are false for it.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v) || v < low || v > high) return false;
    out = v;
    return true;
}

}  // namespace

// The defaults quoted here repeat the initialisers in CloudOptions; a change to one needs the same
// change in the other.
const char* cloudUsage() {
    return "tivolan-cloud [options]\n"
           "  --db FILE|postgresql://...  where the record is kept (required): a SQLite file, made if\n"
           "                         missing, or a PostgreSQL database (a password goes in PGPASSWORD\n"
           "                         or a password file, not in the address)\n"
           "  --port P               (default 8080; 0 takes any free port)\n"
           "  --host H               the address to listen on (default 127.0.0.1)\n"
           "  --config FILE          the remote configuration served at /config (a JSON object)\n"
           "  --social-secret-file FILE\n"
           "                         the secret shared with the social provider (at least 32 bytes);\n"
           "                         without it social sign-in is refused\n"
           "  --session-days D       how long a session token lasts (default 30)\n"
           "  --rate R, --burst B    requests a second for each account, and at once (20, 40)\n"
           "  --sign-in-rate R, --sign-in-burst B\n"
           "                         sign-ins a minute from one address, and at once (30, 30)\n"
           "  --threads N            connections served at once (default 256; a long-poll holds one)\n"
           "  --physics plane|bullet|box2d\n"
           "                         the physics backend live matches are judged on (default: the game's)\n"
           "  --test-clock MS        tests only: the clock starts at MS (ms since 1970, or \"now\") and moves\n"
           "                         only by POST /test/clock from the loopback; needs a loopback --host\n"
           "  --help, --version\n";
}

// rfind with position 0 can match only at the very start, which makes it a prefix test. The match
// is case-sensitive.
bool isPostgresAddress(const std::string& db) {
    return db.rfind("postgresql://", 0) == 0 || db.rfind("postgres://", 0) == 0;
}

bool parseCloudOptions(const std::vector<std::string>& args, CloudOptions& out, std::string& error) {
    // Starts from the defaults, so nothing from an earlier parse remains. After a failure `out`
    // may be partly filled.
    out = CloudOptions{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The two flags take no value, so they are handled before the next argument is claimed.
        // Parsing goes on after them, and a later mistake is still an error.
        if (a == "--help") {
            out.help = true;
            continue;
        }
        if (a == "--version") {
            out.version = true;
            continue;
        }
        // Reached when the last argument is not a flag, before its name is checked, hence a
        // message that covers both cases.
        if (i + 1 >= args.size()) {
            error = "unknown option or missing value: " + record::excerpt(a);
            return false;
        }
        // The next argument is taken as the value whatever it looks like: in "--db --port 80" the
        // database becomes "--port", and "80" is then read as an option. A repeated option
        // overrides the earlier one.
        const std::string& v = args[++i];
        double n = 0;
        auto bad = [&] {
            error = "bad value for " + a + ": " + record::excerpt(v);
            return false;
        };
        if (a == "--db") {
            if (v.empty()) return bad();
            out.db = v;
        } else if (a == "--host") {
            if (v.empty() || v.size() > 255) return bad();
            out.host = v;
        } else if (a == "--port") {
            // The floor comparison refuses fractions such as 80.5, which the cast to int would
            // silently cut to 80.
            if (!number(v, 0, 65535, n) || n != std::floor(n)) return bad();
            out.port = int(n);
        } else if (a == "--config") {
            out.configFile = v;
        } else if (a == "--social-secret-file") {
            out.socialSecretFile = v;
        } else if (a == "--session-days") {
            // The lower bound of 0.0001 days is 8.64 seconds, so very short sessions are possible
            // but zero is not.
            if (!number(v, 0.0001, 3650, n)) return bad();
            out.sessionDays = n;
        } else if (a == "--rate") {
            if (!number(v, 0, 1e9, n)) return bad();
            out.rate = n;
        } else if (a == "--burst") {
            if (!number(v, 1, 1e9, n)) return bad();
            out.burst = n;
        } else if (a == "--sign-in-rate") {
            // Given per minute; CloudServer divides it by 60, so 30 becomes 0.5 a second.
            if (!number(v, 0, 1e9, n)) return bad();
            out.signInRate = n;
        } else if (a == "--sign-in-burst") {
            if (!number(v, 1, 1e9, n)) return bad();
            out.signInBurst = n;
        } else if (a == "--physics") {
            if (!engine::isPhysicsBackend(v)) return bad();
            out.physics = v;
        } else if (a == "--test-clock") {
            if (v == "now") {
                // 0 stands for "now", which is why a numeric start must be at least 1, and -1
                // remains the mark for no test clock.
                out.testClockStart = 0;
            } else {
                // A double holds whole numbers exactly up to 2^53, about 9e15, so no millisecond
                // is lost below the limit of 1e15.
                if (!number(v, 1, 1e15, n) || n != std::floor(n)) return bad();
                out.testClockStart = (long long)n;
            }
        } else if (a == "--threads") {
            if (!number(v, 2, 1024, n) || n != std::floor(n)) return bad();
            out.threads = int(n);
        } else {
            error = "unknown option: " + record::excerpt(a);
            return false;
        }
    }
    // Checked after the loop so that --host and --test-clock may come in either order. The host is
    // compared as text, so only these three spellings pass.
    if (out.testClockStart >= 0 && out.host != "127.0.0.1" && out.host != "::1" && out.host != "localhost") {
        error = "--test-clock serves the loopback only (--host 127.0.0.1)";
        return false;
    }
    // --help and --version work without a database.
    if (!out.help && !out.version && out.db.empty()) {
        error = "--db FILE|postgresql://... is required";
        return false;
    }
    return true;
}
