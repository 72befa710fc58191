// The game pointed at the record service takes its remote configuration from there, in the
// background: the home menu then offers the newer version the service announces.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/RunTivolan.h"
#include "tests/cloud/CloudHarness.h"

namespace {

using nlohmann::json;

bool dumpShows(const json& dump, const std::string& name, const std::string& text = "") {
    for (const json& o : dump["objects"]) {
        if (!o["active"].get<bool>()) continue;
        if (!name.empty() && o["name"] == name) return true;
        if (!text.empty() && o.contains("text") && o["text"] == text) return true;
    }
    return false;
}

TEST(RemoteConfigFromService, TheServicesVersionOpensTheUpdatePrompt) {
    cloud_testing::TempFolder folder("remote-config");
    const auto dir = folder.path();
    cloud_testing::writeWhole(dir / "config.json", R"({"v": "9.9.9", "vd": "Faster shots|A fairer computer"})");
    cloud_testing::CloudService service;
    std::string error;
    ASSERT_TRUE(service.start(dir, {"--db", (dir / "record.db").string(), "--config", (dir / "config.json").string()},
                              error))
        << error;

    // The tutorial offered on the first start is skipped, so the next start checks for updates.
    testing_app::writeFile(dir / "skip.txt", "wait 1\ntap-text \"Skip\"\nwait 0.5\nquit\n");
    auto first = testing_app::runTivolan({"--headless", "--data-dir", (dir / "data").string(), "--script",
                                          (dir / "skip.txt").string()},
                                         dir / "first");
    ASSERT_EQ(first.status, 0) << first.err;

    // Long in game time, so the service's answer is in well before the end on a busy machine.
    auto r = testing_app::runTivolan({"--headless", "--cloud", service.url(), "--data-dir", (dir / "data").string(),
                                      "--seconds", "120", "--dump", "-", "--verbose"},
                                     dir / "second");
    ASSERT_EQ(r.status, 0) << r.err;
    const json dump = json::parse(r.out);
    EXPECT_TRUE(dumpShows(dump, "UpdatePopup")) << r.err;
    EXPECT_TRUE(dumpShows(dump, "", "1. Faster shots\n2. A fairer computer\n"));
    EXPECT_TRUE(dumpShows(dump, "", "9.9.9"));

    // The service gone: the shipped file's configuration holds, and no update is offered.
    service.kill();
    r = testing_app::runTivolan({"--headless", "--cloud", service.url(), "--data-dir", (dir / "data").string(),
                                 "--seconds", "120", "--dump", "-", "--verbose"},
                                dir / "third");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(dumpShows(json::parse(r.out), "UpdatePopup"));
    EXPECT_NE(r.err.find("Remote configuration: the record service did not give one"), std::string::npos) << r.err;
}

}  // namespace
