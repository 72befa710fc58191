// The start-up services: the retention marks and the start count on the device's clock, and the
// remote configuration from its file, with everything that can be wrong with one.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/Debug.h"
#include "platform/Preferences.h"
#include "platform/WallClock.h"
#include "progress/Constants.h"
#include "progress/DateTimeCode.h"
#include "progress/LocalStorage.h"
#include "services/AppController.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Two levels up from tests/services is the root that holds resources. The compiler sets __FILE__
// as it was given the path, so a relative one resolves against the directory the tests are run
// from.
const fs::path kStartupResources = fs::path(__FILE__).parent_path() / ".." / ".." / "resources";

// Each line of the log is one JSON value. A file that is not there gives an empty list, since
// reading the first line fails at once; a line that is not JSON, a blank one included, throws and
// fails the test.
std::vector<nlohmann::json> startupEvents(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// Counts what has been logged since the last Debug::clear(). Searching backwards from position 0
// matches only at the start of a line, so the words further along in another message do not count.
int remoteConfigLines() {
    int n = 0;
    for (const std::string& l : engine::Debug::lines())
        if (l.rfind("Remote configuration:", 0) == 0) ++n;
    return n;
}

class StartupServices : public ::testing::Test {
protected:
    // One store serves the whole test, so several starts in a row find what the earlier ones
    // saved.
    engine::MemoryPreferenceStore prefs;
    engine::ManualWallClock clock;
    fs::path dir;

    void SetUp() override {
        engine::Prefs::install(&prefs);
        engine::WallClock::install(&clock);
        LocalStorage::resetForTests();
        engine::Debug::clear();
        // The process number keeps test processes running side by side apart. Tests within one
        // process share the name, so what an earlier one may have left is removed before the
        // directory is made.
        dir = fs::temp_directory_path() / ("tivolan-startup-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        DateTimeCode::LocalTime t;
        t.year = 2027, t.month = 3, t.day = 10, t.hour = 9;
        clock.set(*DateTimeCode::fromLocal(t));
    }
    void TearDown() override {
        // The installed pointers lead to members of this fixture, so they are withdrawn before
        // those members are destroyed.
        engine::Prefs::install(nullptr);
        engine::WallClock::install(nullptr);
        fs::remove_all(dir);
    }
    // One start of the app, as the controller makes it, with analytics allowed.
    std::vector<std::string> startApp() {
        const fs::path log = dir / "analytics.log";
        // Without this the log could still hold the previous start's events, and the list would
        // not be this start's alone.
        fs::remove(log);
        AppController app;
        app.analytics.open(log.string(), AnalyticsLog::Consent::Granted);
        app.retentionCheck();
        app.openCounterCheck();
        std::vector<std::string> events;
        // The log is read while the controller is still alive, so each event has to be in the file
        // by the time its check returns.
        for (const auto& e : startupEvents(log)) {
            std::string s = e["event"];
            // An event OC whose OC_ parameter is the text "1" becomes "OC 1"; one without
            // parameters stays its bare name, such as "D_0". The value must be a string, since a
            // number here would throw.
            if (e.contains("params")) s += " " + e["params"]["OC_"].get<std::string>();
            events.push_back(s);
        }
        return events;
    }
    // With write false the file is left as it stands, so a caller that wants it missing has to
    // remove an earlier one first.
    AppController configured(const std::string& text, bool write = true) {
        const fs::path file = dir / "remote-config.json";
        // The inner block closes the stream, which puts the text on disk before the fetch below
        // reads it.
        if (write) {
            std::ofstream out(file);
            out << text;
        }
        AppController app;
        app.services.configFiles = {file.string()};
        app.fetchRemoteConfig();
        return app;
    }
};

TEST_F(StartupServices, RetentionMarksFollowTheDaysSinceTheFirstStart) {
    struct Start {
        std::chrono::hours after;  // since the previous start
        std::vector<std::string> events;
    };
    // The steps add up to 0, 29, 32, -16, 197 and 365 hours after the first start. 197 hours are 8
    // days and 5 hours, 365 are 15 days and 5 hours; the spare five hours keep the day the same
    // even if local time shifts by one.
    const std::vector<Start> starts = {
        {0h, {"D_0", "OC 1"}},
        {29h, {"D_1", "OC 2"}},         // a day and five hours after the first
        {3h, {"OC 3"}},                 // the same day again: D_1 only once
        {-48h, {"OC 4"}},               // the clock set back: nothing, and nothing breaks
        {213h, {"OC 5"}},               // day 8 and 5 hours, with no start on day 7: no mark, ever
        {168h, {"D_15", "OC 6"}},       // day 15
    };
    for (size_t i = 0; i < starts.size(); ++i) {
        clock.advance(starts[i].after);
        EXPECT_EQ(startApp(), starts[i].events) << "start " << i + 1;
    }
    EXPECT_EQ(engine::Prefs::getInt(Constants::LOG_DAY_7, Constants::LOGGED_FALSE), Constants::LOGGED_FALSE);
    // Still the first start's time: neither the later starts nor the one with the clock set back
    // rewrote it.
    EXPECT_EQ(engine::Prefs::getString(Constants::LOG_START_DATE), "2027-03-10 09:00:00");
    EXPECT_EQ(engine::Prefs::getInt(Constants::LOG_OPEN_COUNTER), 6);
}

TEST_F(StartupServices, AStartDateThatCannotBeReadMakesNoMark) {
    engine::Prefs::setString(Constants::LOG_START_DATE, "last Tuesday");
    EXPECT_EQ(startApp(), std::vector<std::string>{"OC 1"});
    // The unreadable text is kept, not replaced by today's date, and the start count goes on
    // without it.
    EXPECT_EQ(engine::Prefs::getString(Constants::LOG_START_DATE), "last Tuesday");
}

TEST_F(StartupServices, RemoteValuesReplaceTheDefaultsOneByOne) {
    // Whole numbers are taken both as text ("3") and as plain numbers (9). The key e1 is left out,
    // so ad_End below keeps its default "1".
    AppController app = configured(R"({"cf1": "3", "s1": "0", "ocf1": 9, "ig1": "240", "v": "0.3.0", "vd": "Faster|Fairer"})");
    EXPECT_EQ(app.ad_Turns, 3);
    EXPECT_EQ(app.ad_Turns_Online, 9);
    EXPECT_EQ(app.ad_Start, "0");
    EXPECT_EQ(app.ad_End, "1");
    EXPECT_EQ(app.ad_Gap, 240);
    EXPECT_EQ(LocalStorage::getInstance().versionAvailable, "0.3.0");
    EXPECT_EQ(LocalStorage::getInstance().versionDesc, "Faster|Fairer");
    EXPECT_TRUE(app.remoteConfigDone());
    EXPECT_EQ(remoteConfigLines(), 0);
}

TEST_F(StartupServices, ABadConfigurationKeepsEveryDefaultAndSaysSoOnce) {
    struct Case {
        const char* name;
        std::string text;
        bool write;
    };
    for (const Case& c : {Case{"missing", "", false}, Case{"empty", "", true}, Case{"not JSON", "{\"cf1\": \"3\"", true},
                          Case{"not an object", "[\"cf1\", \"3\"]", true}}) {
        // SetUp runs once for the whole test, not once a case. Without this the second case would
        // count two lines, its own and the first one's.
        engine::Debug::clear();
        fs::remove(dir / "remote-config.json");
        AppController app = configured(c.text, c.write);
        EXPECT_EQ(app.ad_Start, "1") << c.name;
        EXPECT_EQ(app.ad_End, "1") << c.name;
        EXPECT_EQ(app.ad_Turns, 7) << c.name;
        EXPECT_EQ(app.ad_Turns_Online, 7) << c.name;
        EXPECT_EQ(app.ad_Gap, 0) << c.name;
        EXPECT_EQ(remoteConfigLines(), 1) << c.name;
    }
}

TEST_F(StartupServices, AValueOfTheWrongTypeIsIgnoredAndTheOthersApply) {
    // true, "nine", a list and 1.5 are no values for their keys, so four fields keep their
    // defaults, while e1 between them still applies. All four share one log line.
    AppController app = configured(R"({"cf1": true, "ocf1": "nine", "e1": "0", "s1": ["0"], "ig1": 1.5, "l1": ""})");
    EXPECT_EQ(app.ad_Turns, 7);
    EXPECT_EQ(app.ad_Turns_Online, 7);
    EXPECT_EQ(app.ad_Start, "1");
    EXPECT_EQ(app.ad_End, "0");
    EXPECT_EQ(app.ad_Level, "1");  // empty keeps the field
    EXPECT_EQ(app.ad_Gap, 0);
    EXPECT_EQ(remoteConfigLines(), 1);  // naming the ignored keys
}

TEST_F(StartupServices, TheShippedConfigurationIsHumane) {
    AppController app;
    app.services.configFiles = {(kStartupResources / "remote-config.json").string()};
    app.fetchRemoteConfig();
    EXPECT_EQ(app.ad_Start, "0");  // no interstitial before a match
    EXPECT_EQ(app.ad_End, "1");
    // The gap and the turns are held to bounds, so the shipped file can change within them without
    // touching this test.
    EXPECT_GE(app.ad_Gap, 180);  // at most one every few minutes
    EXPECT_GT(app.ad_Turns, 7);
    EXPECT_EQ(remoteConfigLines(), 0);
}

TEST_F(StartupServices, AnalyticsWaitForTheAnswerAndARefusalWritesNothing) {
    // The order matters: both rounds share one store, and the first start's D_0 is marked in the
    // granted round. With the refusal first, the granted log would hold two events, not three.
    for (bool granted : {true, false}) {
        const fs::path log = dir / (granted ? "granted.log" : "refused.log");
        AppController app;
        app.analytics.open(log.string(), AnalyticsLog::Consent::Unknown);
        app.retentionCheck();
        app.openCounterCheck();
        EXPECT_FALSE(fs::exists(log));
        app.setAnalyticsConsent(granted);
        app.analytics_logEvent("after");
        EXPECT_EQ(fs::exists(log), granted);
        if (granted) {
            // D_0 and OC 1, both made before the answer and held until it came, then "after".
            EXPECT_EQ(startupEvents(log).size(), 3u);
        }
    }
}

}  // namespace
