// The social login as the player meets it in the home scene: the provider's screen, its cancel,
// the profile it gives, the photo as avatar 0, and the failure without a provider. The account
// signs in to an embedded record on a file of the test's own; what the player sees is read from
// the frame's dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "account/AccountSetup.h"
#include "account/FbController.h"
#include "app/Dump.h"
#include "platform/Network.h"
#include "platform/backends/sqlite/SqliteRecordStore.h"
#include "progress/Constants.h"
#include "progress/PrefKeys.h"
#include "platform/record/EmbeddedRecordConnection.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

namespace fs = std::filesystem;
using menutest::MenuFixture;

class SocialLoginTest : public MenuFixture {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("tivolan-social-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        MenuFixture::SetUp();
    }
    void TearDown() override {
        MenuFixture::TearDown();
        accountSetup() = {};
        fs::remove_all(folder);
    }
    // The run has an account: an embedded record on the test's file, a provider with a secret.
    void withAccount() {
        AccountSetup& a = accountSetup();
        a.socialSecret = std::string(40, 's');
        const std::string file = (folder / "record.db").string(), secret = a.socialSecret;
        a.connect = [file, secret]() -> std::unique_ptr<record::RecordConnection> {
            std::string message;
            record::RecordService::Settings settings;
            settings.socialSecret = secret;
            return std::make_unique<record::EmbeddedRecordConnection>(
                record::SqliteRecordStore::open(file, {record::SqliteRecordStore::OnDamage::MoveAside}, message),
                settings);
        };
    }
    void typeInto(const std::string& field, const std::string& text) {
        tapAt(find(field));
        engine::InputEvent t;
        t.kind = engine::InputEvent::Kind::TextInput;
        t.key = text;
        engine->handleEvent(t);
        run(0.1f);
    }
    void answerLoginScreen(const std::string& name, const std::string& email) {
        ASSERT_TRUE(shown("SocialLogin"));
        typeInto("SocialName", name);
        typeInto("SocialEmail", email);
        tap("Continue");
        run(0.5f);
    }
    struct Seen {
        bool shown = false;
        std::string text, picture;
    };
    Seen seen(const std::string& path) const {
        const nlohmann::ordered_json frame = app::dumpScene(*engine);
        for (const auto& o : frame["objects"])
            if (o["path"] == path)
                return {o["active"].get<bool>(), o.value("text", std::string()), o.value("picture", std::string())};
        return {};
    }
    fs::path folder;
};

TEST_F(SocialLoginTest, WithoutAProviderTheLoginShowsLoadingThenOneOfTheFiveFailures) {
    startHome();
    tap("Settings");
    run(0.5f);
    tap("Sign In");
    EXPECT_TRUE(seen("OverlayCanvas/LoadingPopup").shown);
    run(3.1f);
    EXPECT_FALSE(seen("OverlayCanvas/LoadingPopup").shown);
    const Seen banner = seen("OverlayCanvas/AlertBanner/Text");
    ASSERT_TRUE(banner.shown);
    const std::set<std::string> five(DataManager::failedFbMessages().begin(), DataManager::failedFbMessages().end());
    EXPECT_EQ(five.size(), 5u);
    EXPECT_TRUE(five.count(banner.text)) << banner.text;
}

TEST_F(SocialLoginTest, ACancelledLoginShowsAFailureAndChangesNothing) {
    withAccount();
    startHome();
    const std::string name = hub()->playerData.playerName;
    tap("Settings");
    run(0.5f);
    tap("Sign In");
    ASSERT_TRUE(seen("SocialLoginCanvas/SocialLogin").shown);
    tap("Cancel");
    run(0.2f);
    EXPECT_FALSE(seen("SocialLoginCanvas/SocialLogin").shown);
    const Seen banner = seen("OverlayCanvas/AlertBanner/Text");
    ASSERT_TRUE(banner.shown);
    EXPECT_TRUE(std::set<std::string>(DataManager::failedFbMessages().begin(), DataManager::failedFbMessages().end())
                    .count(banner.text));
    EXPECT_EQ(seen("MainCanvas/SettingsView/Content/SignedIn").text, "Playing as a guest");
    EXPECT_EQ(hub()->playerData.playerName, name);
    EXPECT_FALSE(FbController::Instance->isLoggedIn);
}

TEST_F(SocialLoginTest, AvatarZeroLogsInAndAProfileWithoutANameIsYou) {
    withAccount();
    startHome();
    tap("Profile");
    run(0.5f);
    tap("Edit");
    run(0.5f);
    tapAt(find("Avatar0"));  // the social photo: a login while there is none
    answerLoginScreen("", "nameless@example.com");
    run(0.5f);
    EXPECT_EQ(seen("MainCanvas/ProfileView/Content/Row1/Name").text, "You");
    EXPECT_EQ(seen("MainCanvas/ProfileView/Content/Row1/Picture").picture, FbController::PHOTO);
    EXPECT_EQ(engine::Prefs::getString("PlayerAvatar", ""), "0");
    // The login closed the profile popup; the photo is the first avatar of the list.
    EXPECT_FALSE(seen("OverlayCanvas/ProfilePopup").shown);
    EXPECT_EQ(seen("OverlayCanvas/ProfilePopup/Bg/Avatar0").picture, FbController::PHOTO);
    // The access token is the run's alone: nothing stored holds it.
    const std::string token = ls().AccessToken;
    ASSERT_FALSE(token.empty());
    for (const auto& [key, value] : engine::Prefs::store().all()) EXPECT_EQ(value.s.find(token), std::string::npos) << key;
}

TEST_F(SocialLoginTest, ARememberedLoginShowsThePhotoButKeepsThePlayersOwnNameAndAvatar) {
    withAccount();
    startHome();
    tap("Settings");
    run(0.5f);
    tap("Sign In");
    answerLoginScreen("Asha Rao", "asha@example.com");
    EXPECT_EQ(seen("MainCanvas/SettingsView/Content/SignedIn").text, "Signed in as Asha Rao");
    ASSERT_EQ(hub()->playerData.playerName, "Asha Rao");
    // The player picks a drawn avatar and another name, then starts the game again.
    hub()->playerData.SetPlayerAvatar("3");
    hub()->playerData.SetPlayerName("Captain");
    restartGame();
    startHome();
    run(0.5f);
    EXPECT_TRUE(FbController::Instance->isLoggedIn);
    EXPECT_FALSE(FbController::Instance->hasLoggedInThisSession);
    tap("Profile");
    run(0.5f);
    EXPECT_EQ(seen("MainCanvas/ProfileView/Content/Row1/Name").text, "Captain");
    EXPECT_EQ(seen("MainCanvas/ProfileView/Content/Row1/Picture").picture, "avatars/3");
    // Choosing avatar 0 while logged in only changes the avatar.
    tap("Edit");
    run(0.5f);
    tapAt(find("Avatar0"));
    EXPECT_FALSE(seen("SocialLoginCanvas/SocialLogin").shown);
    tap("Save");
    run(0.5f);
    EXPECT_EQ(seen("MainCanvas/ProfileView/Content/Row1/Picture").picture, FbController::PHOTO);
    EXPECT_EQ(seen("MainCanvas/ProfileView/Content/Row1/Name").text, "Captain");
}

}  // namespace

// The login choice of the start-up scene signs in with the same provider, and the home menu that
// follows greets the player by the profile's name.
TEST_F(SocialLoginTest, TheStartUpLoginChoiceSignsInAndHomeShowsTheProfilesName) {
    withAccount();
    engine::Prefs::setAll({{Constants::GDPR_AGE_SHOWN_KEY, engine::PrefValue::ofString("1")},
                           {PrefKeys::FIRST_LAUNCH, engine::PrefValue::ofString("1")}});
    engine::Network::pin(true);  // the login needs the network
    struct Unpin {
        ~Unpin() { engine::Network::pin(std::nullopt); }
    } unpin;
    start("logo");
    run(0.5f);
    ASSERT_TRUE(shown(find("LoginView")));
    tap("Continue with Facebook");
    run(0.2f);
    answerLoginScreen("Asha", "asha@example.com");
    for (float t = 0; sceneName() != "Home2" && t < 6.0f; t += 0.1f) run(0.1f);
    ASSERT_EQ(sceneName(), "Home2");
    run(0.5f);
    EXPECT_TRUE(FbController::Instance->isLoggedIn);
    EXPECT_EQ(hub()->playerData.playerName, "Asha");
    bool named = false;
    const nlohmann::ordered_json frame = app::dumpScene(*engine);
    for (const auto& o : frame["objects"])
        named = named || (o.value("text", std::string()) == "Asha" && o["active"].get<bool>());
    EXPECT_TRUE(named) << "the name is on screen";
}
