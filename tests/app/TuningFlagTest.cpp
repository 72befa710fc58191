// The testers' physics panel is there only for a game started with --tuning.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/RunTivolan.h"

using namespace testing_app;

// Plays one script without and then with the flag, and compares the panel's state and the game
// clock in the two dumps. A last run checks that the help text lists the flag.
TEST(TuningFlag, F2OpensThePanelOnlyWithTheFlag) {
    auto dir = scratchDir("tuning");
    // The wait after the key is what separates the clocks: 1.2 s if time runs on, 1.0 s if it
    // stopped.
    writeFile(dir / "s.txt", "wait 1\nkey f2\nwait 0.2\n");
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag ? "--tuning" : "no flag");
        std::vector<std::string> args{"--headless", "--mode", "local", "--script", (dir / "s.txt").string(), "--dump", "-",
                                      "--data-dir", (dir / "d").string()};
        if (flag) args.push_back("--tuning");
        RunResult r = runTivolan(args, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        auto j = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_FALSE(j.is_discarded());
        bool found = false;
        for (auto& o : j["objects"]) {
            if (o["path"] != "GameCanvas/EditModeManager/EditPanel") continue;
            found = true;
            EXPECT_EQ(o["active"], flag);
        }
        // Without this, a missing panel would skip the check above and pass unnoticed.
        EXPECT_TRUE(found);
        // The panel stops the game clock while it is open.
        EXPECT_NEAR(j["time"].get<double>(), flag ? 1.0 : 1.2, 0.03);
    }
    RunResult help = runTivolan({"--help"}, dir);
    EXPECT_NE(help.out.find("--tuning"), std::string::npos);
}
