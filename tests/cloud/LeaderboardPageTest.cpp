// The weekly leaderboard as a browser shows it: a real headless Chromium, driven through its
// WebDriver (chromedriver), opens the service's page after real matches and reads the table the
// page's script fills in. The browser is found on PATH (chromium, chromedriver) or through
// TIVOLAN_CHROMIUM and TIVOLAN_CHROMEDRIVER; it starts with a new empty profile, and without its
// sandbox only when run as root.
#include <gtest/gtest.h>

#include <httplib.h>

#include <random>

#include "tests/cloud/LiveHarness.h"

namespace leaderboard_page_test {

using namespace live_testing;
using nlohmann::json;

// Plays matches on the live service, then opens its leaderboard in a headless browser and compares
// the table's cells with the expected winners. The two programs are looked up first, a non-empty
// setting winning over the PATH search and an empty result meaning not found. Driver then runs
// chromedriver as a child process and sends it commands over HTTP. Its calls have an order: start
// makes the client, open obtains the session id, and the later commands put that id in their path.
std::string onPath(const char* setting, const char* name) {
    if (const char* v = std::getenv(setting); v && *v) return v;
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t at = 0;
    // The bound is inclusive so that an empty last entry gets its turn too. With "/usr/bin:/bin",
    // 13 characters long, at goes 0, 9 and 14, and the loop ends after the second folder.
    while (at <= dirs.size()) {
        std::size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        fs::path candidate = fs::path(dirs.substr(at, end - at)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        at = end + 1;
    }
    return {};
}

// chromedriver on a free port of the loopback, stopped with the test.
class Driver {
public:
    // Forks the child, then asks for its status up to 600 times with 50 ms between, about 30 s of
    // pauses. On failure the error carries the child's log, and pid_ stays set so that the
    // destructor still stops the process.
    bool start(const std::string& program, const fs::path& log, std::string& error) {
        port_ = freePort();
        pid_ = fork();
        if (pid_ == 0) {
            // Both output streams go to the log before the program is started, because start and
            // the test quote that file when something fails.
            int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0) {
                dup2(fd, 1);
                dup2(fd, 2);
                close(fd);
            }
            std::string portArg = "--port=" + std::to_string(port_);
            execl(program.c_str(), program.c_str(), portArg.c_str(), "--allowed-ips=127.0.0.1", static_cast<char*>(nullptr));
            // Reached when execl fails. _exit ends this copy of the test process without running
            // exit handlers or flushing buffers that belong to the parent.
            _exit(127);
        }
        client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
        client_->set_read_timeout(120, 0);
        for (int i = 0; i < 600; ++i) {
            if (auto r = client_->Get("/status"); r && r->status == 200) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        error = "chromedriver did not answer: " + readWhole(log);
        return false;
    }
    ~Driver() {
        // The session has to be closed while chromedriver still answers, so this comes before the
        // signal. A session id implies a client, as open gets the id through it.
        if (!session_.empty()) client_->Delete(("/session/" + session_).c_str());
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            // Waits for the child to end, so that it is neither left running nor left as a zombie.
            waitpid(pid_, nullptr, 0);
        }
    }
    // An empty path asks for a new session, and other paths are placed under the current one. A
    // missing answer is given the form of a WebDriver error, an object under "value", and a body
    // that is not JSON gives a discarded value instead of an exception.
    json call(const char* method, const std::string& path, const json& body = json::object()) {
        std::string target = path.empty() ? "/session" : "/session/" + session_ + path;
        httplib::Result r = std::string(method) == "GET" ? client_->Get(target.c_str())
                                                         : client_->Post(target.c_str(), body.dump(), "application/json");
        if (!r) return json{{"value", {{"error", "no answer"}}}};
        return json::parse(r->body, nullptr, false);
    }
    bool open(const std::string& browser, const fs::path& profile) {
        json args = json::array({"--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                 "--user-data-dir=" + profile.string(), "--window-size=800,600"});
        if (geteuid() == 0) args.push_back("--no-sandbox");
        json caps = {{"capabilities", {{"alwaysMatch", {{"goog:chromeOptions", {{"binary", browser}, {"args", args}}}}}}}};
        json r = call("POST", "", caps);
        // An error reply has a "value" as well, so the session id inside it decides.
        if (!r.contains("value") || !r["value"].contains("sessionId")) return false;
        session_ = r["value"]["sessionId"].get<std::string>();
        return true;
    }
    // The code runs as the body of a function in the page, so it needs a return to hand anything
    // back.
    json script(const std::string& code) { return call("POST", "/execute/sync", {{"script", code}, {"args", json::array()}})["value"]; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::unique_ptr<httplib::Client> client_;
    std::string session_;
};

using LeaderboardPageTest = LiveFixture;

TEST_P(LeaderboardPageTest, ABrowserShowsTheWeeksWinnersAsText) {
    std::string browser = onPath("TIVOLAN_CHROMIUM", "chromium"), driverProgram = onPath("TIVOLAN_CHROMEDRIVER", "chromedriver");
    ASSERT_FALSE(browser.empty()) << "chromium is not installed (scripts/setup.sh installs it)";
    ASSERT_FALSE(driverProgram.empty()) << "chromedriver is not installed (scripts/setup.sh installs chromium-driver)";
    startLive();

    // Two wins for one player, one for another whose name would be markup if it were taken as such.
    const std::string odd = "<img src=x id=injected onerror=alert(1)>";
    Player champ = player("Champion", 5000), rival = player(odd, 5000), third = player("Third", 5000);
    // Moves the clock on by 7 times 10 s while the winner alone asks for events, which ends the
    // match by the loser's absence. A failed ASSERT leaves this lambda and not the whole test.
    auto win = [&](Player& w, Player& l, int room) {
        std::string id = pair(w, l, room);
        for (int i = 0; i < 7; ++i) {  // only the winner keeps polling: the other is away
            advance(10000);
            w.live->events(id, 0, 0);
        }
        auto v = w.live->match(id);
        ASSERT_TRUE(v.ok());
        ASSERT_TRUE(v.value.over);
        ASSERT_EQ(v.value.players[std::size_t(v.value.winner - 1)].uid, w.uid);
    };
    win(champ, third, 0);
    win(champ, third, 1);
    win(rival, third, 0);

    Driver driver;
    std::string error;
    ASSERT_TRUE(driver.start(driverProgram, folder.path() / "chromedriver.log", error)) << error;
    fs::create_directories(folder.path() / "profile");
    ASSERT_TRUE(driver.open(browser, folder.path() / "profile")) << readWhole(folder.path() / "chromedriver.log");
    driver.call("POST", "/url", {{"url", service.url() + "/leaderboard"}});
    json loaded;
    // The attribute reads as null until the script has set it, so a string is the sign that the
    // table is filled. The pauses add up to 10 s at most.
    for (int i = 0; i < 400; ++i) {  // the page's script fetches the board, then marks the body
        loaded = driver.script("return document.body.getAttribute('data-loaded');");
        if (loaded.is_string()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_TRUE(loaded.is_string()) << loaded.dump();
    EXPECT_EQ(loaded.get<std::string>(), "2");
    json rows = driver.script(
        "return Array.from(document.querySelectorAll('#board tbody tr')).map("
        "r => Array.from(r.cells).map(c => c.textContent));");
    ASSERT_TRUE(rows.is_array()) << rows.dump();
    ASSERT_EQ(rows.size(), 2u) << rows.dump();
    // One win in room 0 stands as 1,000 in the rival's row; the champion's 3,000 covers a win in
    // room 0 and one in room 1. Third won nothing and has no row.
    EXPECT_EQ(rows[0], json({"1", "Champion", "2", "3,000"}));
    EXPECT_EQ(rows[1], json({"2", odd, "1", "1,000"}));
    // Had the name been inserted as markup, the page would now hold an element with this id.
    EXPECT_TRUE(driver.script("return document.getElementById('injected') === null;").get<bool>());
    json week = driver.script("return document.getElementById('week').textContent;");
    EXPECT_NE(week.get<std::string>().find("2026-W10"), std::string::npos) << week.dump();

    if (const char* dir = std::getenv("TIVOLAN_SCREENSHOT_DIR")) {
        json shot = driver.call("GET", "/screenshot");
        // WebDriver sends the picture in plain base64, while fromBase64Url takes the other
        // alphabet and refuses padding. So "+" and "/" are exchanged and the trailing "=" removed
        // first.
        if (auto png = record::fromBase64Url([&] {
                std::string s = shot["value"].get<std::string>();
                for (char& c : s) c = c == '+' ? '-' : c == '/' ? '_' : c;
                while (!s.empty() && s.back() == '=') s.pop_back();
                return s;
            }()))
            writeWhole(fs::path(dir) / "leaderboard.png", *png);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, LeaderboardPageTest, ::testing::Values(Backend::Sqlite), backendNameOf);

}  // namespace leaderboard_page_test
