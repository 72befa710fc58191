// The game pointed at the record service takes its remote configuration from there, in the
// background, with the signed-in account's own session: the home menu then offers the newer
// version the service announces. A guest reads the configuration from its file and leaves no
// account behind on the service, however often it starts.
#include <gtest/gtest.h>
#include <sqlite3.h>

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

// The accounts the service holds, read from its own database.
int accountsOn(const std::filesystem::path& db) {
    sqlite3* c = nullptr;
    int n = -1;
    if (sqlite3_open_v2(db.c_str(), &c, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(c, "SELECT COUNT(*) FROM accounts", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            n = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(c);
    return n;
}

class RemoteConfigFromService : public ::testing::Test {
protected:
    void SetUp() override {
        cloud_testing::writeWhole(dir / "config.json", R"({"v": "9.9.9", "vd": "Faster shots|A fairer computer"})");
        cloud_testing::writeWhole(dir / "social-secret", cloud_testing::randomHex(24) + "\n");
        std::string error;
        ASSERT_TRUE(service.start(dir, {"--db", db.string(), "--config", (dir / "config.json").string(),
                                        "--social-secret-file", (dir / "social-secret").string()},
                                  error))
            << error;
    }
    // One start of the game on `data`, pointed at the service; extra arguments after.
    testing_app::RunResult start(const std::string& data, const std::string& name, std::vector<std::string> extra) {
        std::vector<std::string> args{"--headless", "--cloud", service.url(), "--social-secret-file",
                                      (dir / "social-secret").string(), "--data-dir", (dir / data).string(), "--verbose"};
        args.insert(args.end(), extra.begin(), extra.end());
        return testing_app::runTivolan(args, dir / name);
    }

    cloud_testing::TempFolder folder{"remote-config"};
    const std::filesystem::path dir = folder.path();
    const std::filesystem::path db = dir / "record.db";
    cloud_testing::CloudService service;
};

TEST_F(RemoteConfigFromService, ASignedInPlayersVersionFromTheServiceOpensTheUpdatePrompt) {
    // The tutorial offered on the first start is skipped, so the next start checks for updates;
    // the player signs in from the settings.
    testing_app::writeFile(dir / "sign-in.txt", R"(wait 1
tap-text "Skip"
wait 1
tap SettingsTab
wait 1
tap SignInButton
tap SocialName
type "Asha Rao"
tap SocialEmail
type "asha@example.com"
tap SocialSignInButton
wait 3
quit
)");
    auto first = start("data", "first", {"--script", (dir / "sign-in.txt").string()});
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(accountsOn(db), 1) << first.err;

    // The login is remembered: the next start signs in again and asks with that session. Long in
    // game time, so the service's answer is in well before the end on a busy machine.
    auto r = start("data", "second", {"--seconds", "120", "--dump", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    const json dump = json::parse(r.out);
    EXPECT_TRUE(dumpShows(dump, "UpdatePopup")) << r.err;
    EXPECT_TRUE(dumpShows(dump, "", "1. Faster shots\n2. A fairer computer\n"));
    EXPECT_TRUE(dumpShows(dump, "", "9.9.9"));
    EXPECT_EQ(accountsOn(db), 1) << "a start of a signed-in player made another account";

    // The service gone: the shipped file's configuration holds, and no update is offered.
    service.kill();
    r = start("data", "third", {"--seconds", "120", "--dump", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(dumpShows(json::parse(r.out), "UpdatePopup"));
    EXPECT_NE(r.err.find("Remote configuration: the record service did not give one"), std::string::npos) << r.err;
}

TEST_F(RemoteConfigFromService, AGuestReadsTheFileAndLeavesNoAccountOnTheService) {
    for (int i = 0; i < 4; ++i) {
        auto r = start("guest", "guest-" + std::to_string(i), {"--seconds", "3"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("Remote configuration: the record service did not give one (no account is signed in)"),
                  std::string::npos)
            << r.err;
    }
    // Once through the start-up scene as well, where the login choice is offered.
    auto r = start("guest", "guest-logo", {"--scene", "logo", "--seconds", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(accountsOn(db), 0);
}

}  // namespace
