// Two real games against one real tivolan-cloud: each its own data folder and social profile,
// both enter "MUMBAI", the service matches them with each other (not the bot), and the computer
// plays each player's own turns to the end of the match through the service. What each player
// sees is read from its dumps; the fees, the prize and the statistics from the service and the
// devices' records.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <thread>

#include "account/FbController.h"
#include "platform/Preferences.h"
#include "platform/backends/http/HttpRecordConnection.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "platform/record/RecordService.h"
#include "platform/record/SocialCredential.h"
#include "progress/ProgressService.h"
#include "tests/app/RunTivolan.h"
#include "tests/cloud/CloudHarness.h"

namespace {

using nlohmann::json;
using namespace cloud_testing;

struct Device {
    SocialProfile who;
    fs::path data, dump, err;
    pid_t pid = -1;
};

// The text of the active object at `path` in a dump; empty when it is not shown.
std::string shown(const json& dump, const std::string& path) {
    for (const json& o : dump["objects"])
        if (o.value("path", "") == path && o.value("active", false) && o.contains("text")) return o["text"];
    return "";
}

std::optional<json> readDump(const fs::path& p) {
    std::string text = readWhole(p);
    json d = json::parse(text, nullptr, false);
    if (d.is_discarded() || !d.contains("objects")) return std::nullopt;
    return d;
}

const std::string kResult = "MainCanvas/FindingOpponentView/Content/";

TEST(LiveGame, TwoGamesMatchedOnTheServicePlayTheirMatchToTheEndAndTheServicePaysIt) {
    TempFolder folder("live-game");
    const fs::path dir = folder.path();
    const std::string secret = randomHex(24);
    writeWhole(dir / "social-secret", secret + "\n");
    CloudService service;
    std::string error;
    ASSERT_TRUE(service.start(dir, {"--db", (dir / "cloud.db").string(), "--social-secret-file",
                                    (dir / "social-secret").string(), "--rate", "1000", "--burst", "1000"},
                              error))
        << error;

    std::array<Device, 2> devices{{{{"Asha", "asha@example.com"}, {}, {}, {}}, {{"Ravi", "ravi@example.com"}, {}, {}, {}}}};
    for (Device& d : devices) {
        d.data = dir / d.who.name;
        d.dump = dir / (d.who.name + ".json");
        d.err = dir / (d.who.name + ".err");
        fs::create_directories(d.data);
        // The provider remembers the profile, so the game signs in as it starts.
        std::string warning;
        auto store = engine::SqlitePreferenceStore::open((d.data / "prefs.db").string(), warning);
        ASSERT_TRUE(store) << warning;
        store->set("tutorialShown", engine::PrefValue::ofString("1"));
        store->set("PlayerName", engine::PrefValue::ofString(d.who.name));
        store->set(FbController::KEY_NAME, engine::PrefValue::ofString(d.who.name));
        store->set(FbController::KEY_EMAIL, engine::PrefValue::ofString(d.who.email));
        std::string script = "wait 1.5\ntap-text \"Online\"\nwait 1\ntap-text \"MUMBAI\"\n";
        for (int i = 0; i < 2000; ++i) script += "wait 5\ndump " + d.dump.string() + "\n";
        writeWhole(d.data / "script.txt", script);
    }
    for (Device& d : devices)
        d.pid = testing_app::startTivolan({"--headless", "--verbose", "--hands-off", "--cloud", service.url(),
                                           "--social-secret-file", (dir / "social-secret").string(), "--data-dir",
                                           d.data.string(), "--script", (d.data / "script.txt").string()},
                                          "/dev/null", d.err.c_str());

    // Until both show the result; a match of the computer's shots takes a few dozen of them.
    std::array<json, 2> last;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(6);
    for (bool done = false; !done && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        done = true;
        for (size_t i = 0; i < 2; ++i) {
            if (auto d = readDump(devices[i].dump)) last[i] = *d;
            if (last[i].is_null() || shown(last[i], kResult + "Title") != "GAME COMPLETE") done = false;
        }
    }
    for (Device& d : devices) {
        ::kill(d.pid, SIGTERM);
        int status = 0;
        waitpid(d.pid, &status, 0);
    }
    std::array<std::string, 2> logs{readWhole(devices[0].err), readWhole(devices[1].err)};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_FALSE(last[i].is_null()) << logs[i];
        EXPECT_EQ(shown(last[i], kResult + "Title"), "GAME COMPLETE") << logs[i];
        // Each met the other, not a face of the bot's pool.
        EXPECT_EQ(shown(last[i], kResult + "Player1Card/Name"), devices[i].who.name);
        EXPECT_EQ(shown(last[i], kResult + "Player2Card/Name"), devices[1 - i].who.name);
    }
    const std::set<std::string> outcomes{shown(last[0], kResult + "Status"), shown(last[1], kResult + "Status")};
    ASSERT_EQ(outcomes, (std::set<std::string>{"YOU WON!", "YOU LOST.."}));
    const size_t winner = shown(last[0], kResult + "Status") == "YOU WON!" ? 0 : 1;

    // Every shot and skipped turn the service published was played on both boards, and the
    // service's board taken after it.
    std::array<std::set<int>, 2> shots, reconciled;
    const std::regex shotLine("Live: event (\\d+) (shot|skip) by"), takenLine("Live: board of event (\\d+) taken");
    for (size_t i = 0; i < 2; ++i) {
        for (std::sregex_iterator it(logs[i].begin(), logs[i].end(), shotLine), end; it != end; ++it)
            shots[i].insert(std::stoi((*it)[1]));
        for (std::sregex_iterator it(logs[i].begin(), logs[i].end(), takenLine), end; it != end; ++it)
            reconciled[i].insert(std::stoi((*it)[1]));
    }
    EXPECT_GT(shots[0].size(), 2u);
    EXPECT_EQ(shots[0], shots[1]);
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(reconciled[i], shots[i]) << logs[i];
    const size_t first = logs[0].find("Live: playing as the service's player 1") != std::string::npos ? 0 : 1;
    EXPECT_NE(logs[1 - first].find("Live: playing as the service's player 2"), std::string::npos);

    // The service took each fee once and paid the prize once, to the winner's record.
    for (size_t i = 0; i < 2; ++i) {
        std::string err;
        auto c = record::HttpRecordConnection::create(service.url(), err);
        ASSERT_TRUE(c) << err;
        const std::int64_t now = record::systemClockMs() / 1000;
        ASSERT_TRUE(c->signInWithCredential(
                         record::issueSocialCredential(secret, FbController::subjectOf(devices[i].who), now, now + 600))
                        .ok());
        auto r = c->read();
        ASSERT_TRUE(r.ok()) << r.message;
        const bool won = i == winner;
        EXPECT_EQ(r.value["b"]["C"], won ? 2000 - 400 + 1000 : 2000 - 400) << devices[i].who.name;
        EXPECT_EQ(r.value["b"]["l"], 400);
        EXPECT_EQ(r.value["g"]["P"], 1);
        EXPECT_EQ(r.value["g"][won ? "W" : "L"], 1);
        if (won) {
            EXPECT_EQ(r.value["b"]["w"], 1000);
        }

        // The device's own record says the same.
        std::string warning;
        auto store = engine::SqlitePreferenceStore::open((devices[i].data / "prefs.db").string(), warning);
        engine::Prefs::install(store.get());
        ProgressService& p = ProgressService::instance();
        EXPECT_EQ(p.coins(), won ? 2600 : 1600);
        const Statistics s = p.statistics();
        EXPECT_EQ(s.played, 1);
        EXPECT_EQ(won ? s.won : s.lost, 1);
        EXPECT_EQ(s.losses, 400);
        EXPECT_EQ(s.winnings, won ? 1000 : 0);
        engine::Prefs::install(nullptr);
    }
}

}  // namespace
