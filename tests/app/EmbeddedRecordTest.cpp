// The record without a service: the real program keeps it embedded in its data folder. A record
// file that is damaged, or locked by another program, costs the player nothing on the device: the
// game starts, plays and pays as before, and its own data is whole.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/app/RunTivolan.h"

namespace fs = std::filesystem;
using testing_app::runTivolan;
using testing_app::writeFile;

namespace {

// Signs in with the stand-in profile from the settings, then takes the hourly card.
const char* kSignInAndCollect = R"(wait 1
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
wait 2
tap HomeTab
wait 1
tap RewardsButton
wait 1
tap-text "Collect"
wait 3
prefs -
)";

// A later start: the provider remembers the login; the hourly card is not due, so nothing is paid.
const char* kPlayOn = R"(wait 3
prefs -
)";

nlohmann::json prefsPrinted(const testing_app::RunResult& r) {
    auto j = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_TRUE(j.is_object()) << r.out << r.err;
    return j;
}

class EmbeddedRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testing_app::scratchDir("embedded-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        writeFile(dir / "first.txt", kSignInAndCollect);
        writeFile(dir / "later.txt", kPlayOn);
    }
    testing_app::RunResult run(const char* script) {
        return runTivolan({"--headless", "--data-dir", (dir / "data").string(), "--script", (dir / script).string()},
                          dir / "out");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(EmbeddedRecordTest, ASignedInPlayerKeepsTheRecordBesideThePreferences) {
    auto first = run("first.txt");
    ASSERT_EQ(first.status, 0) << first.err;
    const nlohmann::json p = prefsPrinted(first);
    EXPECT_EQ(p["PlayerCoin"], 2500);
    EXPECT_EQ(p["PlayerName"], "Asha Rao");
    EXPECT_EQ(p["PlayerAvatar"], "0");
    EXPECT_TRUE(fs::exists(dir / "data" / "record.db"));
    // The login's token is stored nowhere.
    for (auto& [k, v] : p.items()) EXPECT_EQ(v.dump().find("tvs1."), std::string::npos) << k;
}

TEST_F(EmbeddedRecordTest, ADamagedOrLockedRecordFileLosesNoDeviceData) {
    auto first = run("first.txt");
    ASSERT_EQ(first.status, 0) << first.err;
    const nlohmann::json before = prefsPrinted(first);
    ASSERT_EQ(before["PlayerCoin"], 2500);

    // Damaged: the file is set aside and a new record begun.
    for (const char* extra : {"-wal", "-shm"}) fs::remove(dir / "data" / ("record.db" + std::string(extra)));
    writeFile(dir / "data" / "record.db", std::string(8192, 'x'));
    auto damaged = run("later.txt");
    ASSERT_EQ(damaged.status, 0) << damaged.err;
    nlohmann::json after = prefsPrinted(damaged);
    for (const char* key : {"PlayerCoin", "PlayerName", "PlayerAvatar", "levelOn", "P", "W"})
        EXPECT_EQ(after.value(key, nlohmann::json()), before.value(key, nlohmann::json())) << key;
    bool setAside = false;
    for (const auto& e : fs::directory_iterator(dir / "data"))
        if (e.path().filename().string().starts_with("record.db.damaged")) setAside = true;
    EXPECT_TRUE(setAside);

    // Locked by another program for the whole run: the account stays signed out, the game goes on.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "data" / "record.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto locked = run("later.txt");
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_EQ(locked.status, 0) << locked.err;
    after = prefsPrinted(locked);
    for (const char* key : {"PlayerCoin", "PlayerName", "PlayerAvatar", "levelOn", "P", "W"})
        EXPECT_EQ(after.value(key, nlohmann::json()), before.value(key, nlohmann::json())) << key;
}

}  // namespace
