/*
 * Checks how Constants fills its static identifiers from a JSON settings file. loadSettings
 * replaces the previous values even when it fails, and then leaves them empty, while setting looks
 * up a single value by a dotted path. Since the identifiers are shared by the whole process, each
 * test starts from the shipped file and clears them at the end.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "progress/Constants.h"

namespace fs = std::filesystem;

namespace {

// Found relative to this source file, so the test does not depend on the directory it is started
// from.
const std::string kShipped = (fs::path(__FILE__).parent_path() / ".." / ".." / "resources" / "settings.json").string();

// Copies the values at the moment of the call, so it has to be called again after each load.
std::vector<std::string> allSettings() {
    return {Constants::ADS_APP_ID,      Constants::ADS_BANNER_ID, Constants::ADS_INTERSTITIAL_ID,
            Constants::ADS_REWARDED_ID, Constants::ADS_COIN_REWARDED_ID, Constants::PRIVACY_URL,
            Constants::DEFAULT_URL,     Constants::SUPPORT_EMAIL};
}

class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::path(::testing::TempDir()) / "tivolan-settings-XXXXXX").string();
        // mkdtemp replaces the X characters in place, which is why the name is a writable string
        // and dir is taken from it afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        // Start from the shipped values so that a failed load visibly clears them.
        ASSERT_TRUE(Constants::loadSettings(kShipped));
    }
    void TearDown() override {
        // An empty path fails to load, which clears the identifiers for tests that follow.
        Constants::loadSettings("");
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string write(const std::string& name, const std::string& text) {
        std::string p = (dir / name).string();
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before its path is returned.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    fs::path dir;
};

}  // namespace

TEST_F(SettingsFile, ShippedFileFillsEveryIdentifier) {
    for (const std::string& v : allSettings()) EXPECT_NE(v, "");
    EXPECT_EQ(Constants::SUPPORT_EMAIL, "support@tivolan.example");
    // rfind with start 0 can match only at the beginning, so 0 means the text starts with the
    // prefix.
    EXPECT_EQ(Constants::DEFAULT_URL.rfind("https://", 0), 0u);
    EXPECT_EQ(Constants::PRIVACY_URL.rfind("https://", 0), 0u);
    EXPECT_NE(Constants::setting("ads.squareBannerId"), "");
}

TEST_F(SettingsFile, UnreadableFilesLeaveEveryIdentifierEmpty) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"missing", (dir / "nope.json").string()},
        {"not json", write("a.json", "storeUrl = https://x")},
        {"truncated", write("b.json", R"({"storeUrl": "https://x", "ads": {)")},
        {"array", write("c.json", R"(["storeUrl"])")},
        {"empty", write("d.json", "")},
        {"a folder", dir.string()},
    };
    for (const auto& [name, path] : cases) {
        SCOPED_TRACE(name);
        // Filled again for each case, because the previous failure already emptied the identifiers
        // and would hide one that clears nothing.
        ASSERT_TRUE(Constants::loadSettings(kShipped));
        EXPECT_FALSE(Constants::loadSettings(path));
        for (const std::string& v : allSettings()) EXPECT_EQ(v, "");
        EXPECT_EQ(Constants::setting("ads.appId"), "");
    }
}

TEST_F(SettingsFile, MissingOrMistypedKeysGiveEmptyText) {
    std::string p = write("partial.json", R"({
        "storeUrl": "https://store.example/tivolan",
        "privacyUrl": 42,
        "supportEmail": null,
        "ads": {"bannerId": "banner-1", "rewardedId": ["r"], "appId": {"x": 1}}
    })");
    // A key that is missing or holds a number, null, list or object does not fail the load; its
    // identifier alone is empty.
    EXPECT_TRUE(Constants::loadSettings(p));
    EXPECT_EQ(Constants::DEFAULT_URL, "https://store.example/tivolan");
    EXPECT_EQ(Constants::ADS_BANNER_ID, "banner-1");
    EXPECT_EQ(Constants::PRIVACY_URL, "");
    EXPECT_EQ(Constants::SUPPORT_EMAIL, "");
    EXPECT_EQ(Constants::ADS_REWARDED_ID, "");
    EXPECT_EQ(Constants::ADS_APP_ID, "");
    EXPECT_EQ(Constants::ADS_INTERSTITIAL_ID, "");
    // The path goes on below a plain text value, so there is nothing to find. An empty path and an
    // empty step between dots also give empty text.
    EXPECT_EQ(Constants::setting("storeUrl.deeper"), "");
    EXPECT_EQ(Constants::setting(""), "");
    EXPECT_EQ(Constants::setting("ads..bannerId"), "");
}
