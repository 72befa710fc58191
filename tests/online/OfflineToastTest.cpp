// Playing offline by choice: when the network comes back the game offers to connect once, and
// again only after the network went away and came back, as the real program's frames show it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/RunTivolan.h"

using namespace testing_app;

namespace {
const std::string kToast = "OverlayCanvas/NetworkToast";
const std::string kOffer = "Internet Available, Connect?";

// What the toast says in a frame, or "" when it is not shown.
std::string toastIn(const nlohmann::json& dump) {
    bool shown = false;
    std::string text;
    for (const auto& o : dump["objects"]) {
        const std::string path = o["path"];
        if (path == kToast) shown = o.value("active", false);
        if (path == kToast + "/Text" && o.value("active", false)) text = o.value("text", "");
    }
    return shown ? text : "";
}
}  // namespace

TEST(OfflineToast, TheNetworksReturnIsOfferedOnceEachTimeItComesBack) {
    auto dir = scratchDir("offline-toast");
    // Moments after the network's return, and whether the offer shows then: it lasts two seconds.
    struct Moment {
        const char* name;
        double after;  // seconds since the previous moment
        bool offered;
    };
    const Moment back[] = {{"just back", 0.3, true}, {"a second on", 1.0, true}, {"three seconds on", 2.0, false},
                           {"five seconds on", 2.0, false}, {"seven seconds on", 2.0, false}};
    std::string script = "wait 1\ntap-text \"Skip\"\nwait 0.5\nnetwork off\nwait 1\ntap OfflineButton\nwait 1\n";
    int n = 0;
    auto moments = [&](const std::string& round) {
        script += "network on\n";
        for (const Moment& m : back)
            script += "wait " + std::to_string(m.after) + "\ndump " + (dir / (round + std::to_string(n++) + ".json")).string() + "\n";
    };
    moments("first");
    // Away again, and back.
    script += "network off\nwait 1\ndump " + (dir / "away.json").string() + "\n";
    n = 0;
    moments("second");
    writeFile(dir / "s.txt", script);
    RunResult r = runTivolan({"--headless", "--data-dir", (dir / "data").string(), "--network", "on", "--script",
                              (dir / "s.txt").string(), "--seconds", "40"},
                             dir);
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string round : {"first", "second"})
        for (size_t i = 0; i < std::size(back); ++i) {
            const auto dump = nlohmann::json::parse(readFile(dir / (round + std::to_string(i) + ".json")));
            EXPECT_EQ(toastIn(dump), back[i].offered ? kOffer : "") << round << " return, " << back[i].name;
        }
    EXPECT_EQ(toastIn(nlohmann::json::parse(readFile(dir / "away.json"))), "") << "while the network is away";
}
