// A new player starts the real program: the consent panel, the start-up scene, the home menu; the
// next day the login choice. The analytics log holds the session's marks, or nothing when refused,
// and the answer survives the program being killed right after the tap.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "tests/app/RunTivolan.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// What a dump shows of the object named `name`: its "active" flag and text; null when absent.
json seenObject(const json& dump, const std::string& name) {
    for (const json& o : dump["objects"])
        if (o["name"] == name) return o;
    // The null pointer converts to a JSON null, which is what callers test with is_null().
    return nullptr;
}
// An absent object counts as inactive, so a false result doesn't prove that the object was in the
// dump.
bool seenActive(const json& dump, const std::string& name) {
    json o = seenObject(dump, name);
    return !o.is_null() && o["active"].get<bool>();
}

// Expects one JSON object per line and throws on a line that doesn't parse. Parameter values
// follow the event name in key order, with their keys dropped: event "OC" with one parameter "1"
// becomes "OC 1". Each value must be a JSON string, or get throws. A file that can't be opened
// gives an empty list.
std::vector<std::string> loggedEvents(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        json e = json::parse(line);
        std::string s = e["event"];
        if (e.contains("params"))
            for (const auto& [name, value] : e["params"].items()) s += " " + value.get<std::string>();
        out.push_back(s);
    }
    return out;
}

// Each run is a new process on the same data folder, so preferences and the log carry over from
// one day to the next.
struct Day {
    fs::path dir;
    // The script itself must dump to <name>-start.json in dir, since that is the file read back
    // here. The name also labels the script file and the output folder, so two runs in one Day
    // need different names.
    json run(const std::string& clock, const std::string& script, const std::string& name) {
        const fs::path file = dir / (name + ".txt");
        testing_app::writeFile(file, script);
        auto r = testing_app::runTivolan({"--headless", "--scene", "logo", "--clock", clock, "--data-dir",
                                          (dir / "data").string(), "--script", file.string()},
                                         dir / name);
        EXPECT_EQ(r.status, 0) << r.err;
        // With exceptions off, text that isn't JSON gives a discarded value instead of throwing
        // here.
        return json::parse(testing_app::readFile(dir / (name + "-start.json")), nullptr, false);
    }
};

TEST(StartupRun, ANewPlayerAnswersTheConsentPanelOnceAndTheLogShowsTheDays) {
    // Each pass has its own scratch folder, so the second one also begins as a new player.
    for (bool keepLog : {true, false}) {
        Day d{testing_app::scratchDir(keepLog ? "startup-log" : "startup-nolog")};
        // The log switch is tapped only when keepLog is true; the other pass leaves it untouched
        // and so refuses the log.
        const std::string first = "wait 0.5\ndump " + (d.dir / "first-start.json").string() + "\n" +
                                  (keepLog ? "tap-text \"Usage log on this device\"\n" : "") +
                                  "tap-text \"Accept & Play\"\nwait 5\ndump " + (d.dir / "first-end.json").string() + "\n";
        json start = d.run("2027-03-10T09:00:00", first, "first");
        EXPECT_TRUE(seenActive(start, "AgeConsentView"));
        EXPECT_FALSE(seenActive(start, "LoginView"));
        // run() hands back only the start dump, so the end dump is read separately.
        json end = json::parse(testing_app::readFile(d.dir / "first-end.json"));
        EXPECT_EQ(end["scene"], "Home2");

        // A day and five hours later: no panel, the login choice, guest play into the home menu.
        const std::string second = "wait 0.5\ndump " + (d.dir / "second-start.json").string() +
                                   "\ntap-text \"Play as Guest\"\nwait 5\ndump " +
                                   (d.dir / "second-end.json").string() + "\n";
        start = d.run("2027-03-11T14:00:00", second, "second");
        EXPECT_FALSE(seenActive(start, "AgeConsentView"));
        EXPECT_TRUE(seenActive(start, "LoginView"));
        EXPECT_EQ(seenObject(start, "MessageText")["text"], "Login with Facebook");
        EXPECT_EQ(json::parse(testing_app::readFile(d.dir / "second-end.json"))["scene"], "Home2");

        // The starts are 29 hours apart, and each adds two lines: D_0 and OC 1, then D_1 and OC 2.
        // A refusal must leave no file at all, which loggedEvents couldn't tell from an empty one.
        const fs::path log = d.dir / "data" / "analytics.log";
        if (keepLog)
            EXPECT_EQ(loggedEvents(log), (std::vector<std::string>{"D_0", "OC 1", "D_1", "OC 2"}));
        else
            EXPECT_FALSE(fs::exists(log));
        fs::remove_all(d.dir);
    }
}

TEST(StartupRun, ALevelStartIsLoggedWithItsNumber) {
    const fs::path dir = testing_app::scratchDir("startup-level");
    // This first run only stores the consent that the two level runs below find in the same data
    // folder.
    testing_app::writeFile(dir / "s.txt", "wait 0.5\ntap-text \"Usage log on this device\"\ntap-text \"Accept & Play\"\nquit\n");
    auto r = testing_app::runTivolan({"--headless", "--scene", "logo", "--data-dir", (dir / "data").string(), "--script",
                                      (dir / "s.txt").string()},
                                     dir / "consent");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* flag : {"--level", "--skill-shot"}) {
        r = testing_app::runTivolan({"--headless", flag, "3", "--seconds", "1", "--data-dir", (dir / "data").string()},
                                    dir / flag);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    const std::vector<std::string> events = loggedEvents(dir / "data" / "analytics.log");
    // Guards the unsigned subtractions below, which would wrap around on a short list.
    ASSERT_GE(events.size(), 4u);
    // Counted from the end, so the earlier lines aren't pinned down: with six events, indexes 3
    // and 5 are checked and one line stands between them.
    EXPECT_EQ(events[events.size() - 3], "level_start 3");
    EXPECT_EQ(events[events.size() - 1], "Obstacle_Start 3");
    fs::remove_all(dir);
}

// The script's pause, push-url and resume stand for a push message tapped while the game is in
// the background: the start-up scene opens its link once, however often the game comes back.
TEST(StartupRun, APushedLinkOpensWhenTheGameComesBackFromTheBackgroundOnce) {
    const fs::path dir = testing_app::scratchDir("startup-push");
    testing_app::writeFile(dir / "s.txt", "wait 0.3\npause\npush-url \"https://tivolan.example/cup?a=1\"\nresume\n"
                                          "wait 0.3\npause\nresume\nwait 0.3\nquit\n");
    auto r = testing_app::runTivolan({"--headless", "--scene", "logo", "--verbose", "--data-dir",
                                      (dir / "data").string(), "--script", (dir / "s.txt").string()},
                                     dir / "run");
    ASSERT_EQ(r.status, 0) << r.err;
    // Counts occurrences in the error output, not lines.
    auto count = [&](const std::string& line) {
        int n = 0;
        for (std::size_t at = r.err.find(line); at != std::string::npos; at = r.err.find(line, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("Application Paused"), 2) << r.err;
    EXPECT_EQ(count("Application Resumed"), 2) << r.err;
    EXPECT_EQ(count("Push message link opened"), 1) << r.err;
    EXPECT_EQ(r.err.find("tivolan.example"), std::string::npos) << "the link is not logged";
    fs::remove_all(dir);
}

TEST(StartupRun, TheAnswerSurvivesAKillRightAfterTheTap) {
    const fs::path dir = testing_app::scratchDir("startup-kill");
    // The script writes this dump one frame after the tap, so the file's appearance signals that
    // the answer has been handled.
    const fs::path mark = dir / "tapped.json";
    // The answer given, and the program killed the moment the frame after the tap has run.
    testing_app::writeFile(dir / "s.txt", "wait 0.5\ntap-text \"Usage log on this device\"\ntap-text \"Accept & Play\"\n"
                                          "frames 1\ndump " + mark.string() + "\nwait 600\n");
    // The long wait that ends the script keeps the program alive, so that the kill is what stops
    // it.
    const pid_t pid = testing_app::startTivolan({"--headless", "--scene", "logo", "--data-dir", (dir / "data").string(),
                                                 "--script", (dir / "s.txt").string()});
    // The limit turns a hung start into a failed assertion, and the short poll keeps the kill
    // close to the tap.
    const auto give = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!fs::exists(mark) && std::chrono::steady_clock::now() < give)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ::kill(pid, SIGKILL);
    int status = 0;
    // Reaps the child, so it is surely gone before its database is opened. The assertion comes
    // afterwards so that a timeout leaves no process behind.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(fs::exists(mark));

    std::string warning;
    auto store = engine::SqlitePreferenceStore::open((dir / "data" / "prefs.db").string(), warning);
    ASSERT_EQ(warning, "");
    // A missing key reads as "(absent)", which keeps it distinct from a stored empty text.
    auto text = [&](const char* key) {
        auto v = store->get(key);
        return v ? v->s : std::string("(absent)");
    };
    EXPECT_EQ(text("GDPR_AGE_SHOWN"), "1");
    EXPECT_EQ(text("ANALYTICS_CONSENT"), "1");
    EXPECT_EQ(text("PERSONAL_ADS"), "0");
    // The age is held as an integer, hence the i field rather than s. The script never moves the
    // slider, so 20 is its starting value.
    auto age = store->get("USER_AGE");
    ASSERT_TRUE(age.has_value());
    EXPECT_EQ(age->i, 20);
    fs::remove_all(dir);
}

}  // namespace
