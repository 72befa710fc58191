// The game's cloud account against a real tivolan-cloud on a free port: devices (each its own data
// folder and preference file) sign in with the stand-in social profile through the game's own
// screens, and what the player sees is read from the frame's dump.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/AccountSetup.h"
#include "account/AuthDbManager.h"
#include "account/CloudQueue.h"
#include "account/FbController.h"
#include "app/Backends.h"
#include "app/Dump.h"
#include "assets/Assets.h"
#include "menus/home/DataManager.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Network.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "platform/WallClock.h"
#include "platform/Window.h"
#include "platform/backends/http/HttpRecordConnection.h"
#include "platform/record/RecordService.h"
#include "platform/record/SocialCredential.h"
#include "progress/Constants.h"
#include "progress/LocalStorage.h"
#include "progress/PlayerRating.h"
#include "progress/PlayerStats.h"
#include "progress/PrefKeys.h"
#include "progress/ProgressService.h"
#include "scenes/Scenes.h"
#include "tests/cloud/CloudHarness.h"

namespace {

using namespace cloud_testing;
constexpr float kFrame = 1.0f / 60.0f;

const SocialProfile kAsha{"Asha Rao", "asha@example.com"};

class AccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        secret = randomHex(24);
        writeWhole(folder.path() / "social-secret", secret + "\n");
        startService();
        engine::Random::seed(5);
        engine::Resources& r = engine::Resources::instance();
        assets::registerAll(r);
        for (const char* c : {"Sounds/music_background", "Sounds/sfx2_buttonClick", "Sounds/sfx2_button2",
                              "Sounds/sfx2_levelstart", "Sounds/sfx_cardplace"})
            r.addClip(c, [] {
                engine::AudioClip clip;
                clip.samples.assign(441, 0);
                return clip;
            });
    }
    void TearDown() override { quitGame(); }

    void startService(int port = 0) {
        std::vector<std::string> args{"--db", (folder.path() / "cloud.db").string(), "--social-secret-file",
                                      (folder.path() / "social-secret").string()};
        if (port) args.insert(args.end(), {"--port", std::to_string(port)});
        std::string error;
        ASSERT_TRUE(service.start(folder.path(), args, error)) << error;
        url = service.url();
    }

    // The game starts on a device: its own preference file, the account pointed at the service.
    void startGame(const std::string& device) {
        fs::create_directories(folder.path() / device);
        std::vector<std::string> warnings;
        prefs = app::openPreferenceStore((folder.path() / device / "prefs.db").string(), warnings, PrefKeys::damage);
        engine::Prefs::install(prefs.get());
        engine::Prefs::setString("tutorialShown", "1");
        LocalStorage::resetForTests();
        AccountSetup& setup = accountSetup();
        setup.socialSecret = secret;
        setup.overNetwork = true;
        const std::string service = url;
        setup.connect = [service]() -> std::unique_ptr<record::RecordConnection> {
            std::string err;
            return record::HttpRecordConnection::create(service, err, {2, 5});
        };
        game = std::make_unique<engine::Engine>();
        scenes::registerAll(*game);
        game->loadScene("Home2");
        frames(60);
    }
    void quitGame() {
        game.reset();
        engine::Prefs::install(nullptr);
        prefs.reset();
        LocalStorage::resetForTests();
        accountSetup() = {};
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) game->tick(kFrame);
    }
    AuthDbManager* auth() const { return FbController::Instance->gameObject()->getComponent<AuthDbManager>(); }
    // The answers of the service arrive; the frames after them apply what they brought.
    void settle() {
        auth()->settle(10);
        frames(3);
    }

    engine::GameObject* shownObject(const std::string& name) const {
        for (engine::GameObject* g : game->allObjects())
            if (g->name() == name && g->activeInHierarchy()) return g;
        return nullptr;
    }
    // The shown, interactable control whose caption reads `text`.
    engine::GameObject* shownControl(const std::string& text) const {
        for (engine::GameObject* g : game->allObjects()) {
            auto* sel = g->getComponent<engine::Selectable>();
            if (!g->activeInHierarchy() || !sel || !sel->isInteractable()) continue;
            for (auto* ch : g->transform()->children())
                if (auto* t = ch->gameObject()->getComponent<engine::Text>(); t && t->text == text) return g;
        }
        return nullptr;
    }
    void tap(const std::string& name) { tapAt(shownObject(name)); }
    void tapAt(engine::GameObject* g) {
        ASSERT_NE(g, nullptr);
        engine::Vec2 p = g->rect()->screenRect().center();
        game->handleEvent(engine::InputEvent::pointer(engine::InputEvent::Kind::PointerDown, p.x, p.y));
        frames(1);
        game->handleEvent(engine::InputEvent::pointer(engine::InputEvent::Kind::PointerUp, p.x, p.y));
        frames(1);
    }
    void type(const std::string& text) {
        engine::InputEvent t;
        t.kind = engine::InputEvent::Kind::TextInput;
        t.key = text;
        game->handleEvent(t);
        frames(1);
    }
    // The player signs in from the settings, typing the profile into the provider's screen.
    void signIn(const SocialProfile& who) {
        tap("SettingsTab");
        frames(30);
        tap("SignInButton");
        tap("SocialName");
        type(who.name);
        tap("SocialEmail");
        type(who.email);
        tap("SocialSignInButton");
        frames(5);
        settle();
    }

    // The text the frame shows at a path of the dump.
    std::string shown(const std::string& path) const {
        const nlohmann::ordered_json frame = app::dumpScene(*game);
        for (const auto& o : frame["objects"])
            if (o["path"] == path && o["active"].get<bool>() && o.contains("text")) return o["text"].get<std::string>();
        return "<not shown: " + path + ">";
    }
    std::string pictureShown(const std::string& path) const {
        const nlohmann::ordered_json frame = app::dumpScene(*game);
        for (const auto& o : frame["objects"])
            if (o["path"] == path && o["active"].get<bool>() && o.contains("picture")) return o["picture"].get<std::string>();
        return "<not shown: " + path + ">";
    }
    std::string coinsShown() const { return shown("TopBarCanvas/TopBar/Coins/Value"); }
    std::string ratingShown() {
        tap("ProfileTab");
        frames(30);
        return shown("MainCanvas/ProfileView/Content/Stats/Rating Value");
    }
    std::string gamesWonShown() {
        tap("ProfileTab");
        frames(30);
        return shown("MainCanvas/ProfileView/Content/Stats/Games Won Value");
    }

    // The same account as another device sees it, straight on the service.
    std::unique_ptr<record::HttpRecordConnection> asPlayer(const SocialProfile& who) {
        std::string err;
        auto c = record::HttpRecordConnection::create(url, err);
        const std::int64_t now = record::systemClockMs() / 1000;
        EXPECT_TRUE(c->signInWithCredential(
                         record::issueSocialCredential(secret, FbController::subjectOf(who), now, now + 600))
                        .ok());
        return c;
    }
    record::Record recordOf(const SocialProfile& who) {
        auto r = asPlayer(who)->read();
        EXPECT_TRUE(r.ok());
        return r.value;
    }

    static LocalStorage& ls() { return LocalStorage::getInstance(); }

    TempFolder folder{"account"};
    CloudService service;
    std::string secret, url;
    std::unique_ptr<engine::PreferenceStore> prefs;
    std::unique_ptr<engine::Engine> game;
};

TEST_F(AccountTest, TwoDevicesSignedInToOneAccountShareCoinsAWinAndALevel) {
    startGame("phone");
    EXPECT_EQ(coinsShown(), "2,000");
    signIn(kAsha);
    ASSERT_TRUE(auth()->isSignedIn);
    EXPECT_EQ(shown("MainCanvas/SettingsView/Content/SignedIn"), "Signed in as Asha Rao");
    // A won match that pays, and a level cleared for the first time.
    ASSERT_TRUE(ProgressService::instance().matchStarted());
    MatchResult won;
    won.winner = TURN::PLAYER_1;
    won.coinsWon = 1000;
    won.winnings = 1000;
    ASSERT_TRUE(ProgressService::instance().matchEnded(won));
    DataManager::instance->playerStats->setChallengeLevel(7);
    frames(2);
    settle();
    EXPECT_EQ(coinsShown(), "3,000");
    const record::Record kept = recordOf(kAsha);
    EXPECT_EQ(kept.at("b").at("C"), 3000);
    EXPECT_EQ(kept.at("b").at("w"), 1000);
    EXPECT_EQ(kept.at("g").at("W"), 1);
    EXPECT_EQ(kept.at("g").at("lo"), 7);
    quitGame();

    // A second device, fresh: its own 2,000 until the same profile signs in.
    startGame("tablet");
    EXPECT_EQ(coinsShown(), "2,000");
    EXPECT_EQ(gamesWonShown(), "0 out of 0");
    signIn(kAsha);
    EXPECT_EQ(coinsShown(), "3,000");
    EXPECT_EQ(gamesWonShown(), "1 out of 1");
    EXPECT_EQ(engine::Prefs::getInt(Constants::LEVEL_ON_KEY, 0), 7);
    // The player takes the social name and photo.
    EXPECT_EQ(shown("MainCanvas/ProfileView/Content/Row1/Name"), "Asha Rao");
    EXPECT_EQ(pictureShown("MainCanvas/ProfileView/Content/Row1/Picture"), FbController::PHOTO);
}

TEST_F(AccountTest, TwoDevicesOfOneAccountShowTheRatingItsMatchesAgainstTheComputerMade) {
    startGame("phone");
    const std::string fresh = ratingShown();
    signIn(kAsha);
    ASSERT_TRUE(auth()->isSignedIn);
    const int before = ProgressService::instance().rating();
    EXPECT_EQ(fresh, std::to_string(before));
    ASSERT_TRUE(ProgressService::instance().matchStarted());
    MatchResult won;
    won.winner = TURN::PLAYER_1;
    won.opponentRating = before + 200;
    ASSERT_TRUE(ProgressService::instance().matchEnded(won));
    frames(2);
    settle();
    const int after = ProgressService::instance().rating();
    ASSERT_GT(after, before);
    EXPECT_EQ(ratingShown(), std::to_string(after));
    EXPECT_EQ(recordOf(kAsha).at("g").at("rt"), after);
    quitGame();

    // Another device starts as a new player, and takes the account's rating once signed in.
    startGame("tablet");
    EXPECT_EQ(ratingShown(), fresh);
    signIn(kAsha);
    EXPECT_EQ(ratingShown(), std::to_string(after));

    // The service keeps a rating within the game's bounds, whoever sends it.
    auto direct = asPlayer(kAsha);
    EXPECT_EQ(direct->write("g", "rt", PlayerRating::MAX + 1).status, record::Status::BadRequest);
    EXPECT_EQ(direct->writeMany({{"g", "W", 5}, {"g", "rt", 0}}).status, record::Status::BadRequest);
    const record::Record kept = recordOf(kAsha);
    EXPECT_EQ(kept.at("g").at("rt"), after);
    EXPECT_EQ(kept.at("g").at("W"), 1);  // the refused write changed nothing
}

TEST_F(AccountTest, ARecordValueOfZeroNeverReplacesADeviceValue) {
    // The record holds games played 12 and a balance of 0; the device has 500 coins and 4 wins.
    {
        auto other = asPlayer(kAsha);
        ASSERT_TRUE(other->writeMany({{"g", "P", 12}, {"b", "C", 0}, {"g", "W", 0}}).ok());
    }
    startGame("phone");
    ASSERT_TRUE(engine::Prefs::setAll({{ProgressService::KEY_COINS, engine::PrefValue::ofInt64(500)},
                                       {PlayerStats::KEY_WON, engine::PrefValue::ofInt(4)}}));
    frames(2);
    signIn(kAsha);
    ASSERT_TRUE(auth()->isSignedIn);
    EXPECT_EQ(coinsShown(), "500");
    EXPECT_EQ(gamesWonShown(), "4 out of 12");
    const Statistics s = ProgressService::instance().statistics();
    EXPECT_EQ(s.played, 12);
    EXPECT_EQ(s.won, 4);
}

TEST_F(AccountTest, CoinsEarnedWhileTheServiceIsDownArriveOnceAndAreNotOverwrittenByTheOlderRecord) {
    startGame("phone");
    signIn(kAsha);
    ProgressChange earn;
    earn.gain = 250;
    ASSERT_TRUE(ProgressService::instance().commit(earn));
    frames(2);
    settle();
    ASSERT_EQ(recordOf(kAsha).at("b").at("C"), 2250);

    const int port = service.port();
    service.stop();
    earn.gain = 700;
    ASSERT_TRUE(ProgressService::instance().commit(earn));
    frames(2);
    auth()->settle(2);
    frames(60 * 6);  // a retry or two, refused: the game goes on meanwhile
    EXPECT_EQ(coinsShown(), "2,950");
    EXPECT_FALSE(auth()->queue().empty());
    quitGame();

    // The service comes back; the game starts again, signs in again by itself, sends the write
    // first and only then reads the record.
    startService(port);
    startGame("phone");
    settle();
    ASSERT_TRUE(auth()->isSignedIn);
    EXPECT_TRUE(auth()->queue().empty());
    EXPECT_EQ(coinsShown(), "2,950");
    EXPECT_EQ(recordOf(kAsha).at("b").at("C"), 2950);
    // Once: nothing more waits, and a later read changes nothing.
    frames(60 * 6);
    settle();
    EXPECT_EQ(coinsShown(), "2,950");
    EXPECT_EQ(recordOf(kAsha).at("b").at("C"), 2950);
}

TEST_F(AccountTest, TheTopBarSaysNotSyncedWhileTheRecordIsBehindAndNotOnceItCaughtUp) {
    const std::string mark = "TopBarCanvas/TopBar/SyncMark";
    auto markShown = [&] {
        const nlohmann::ordered_json frame = app::dumpScene(*game);
        for (const auto& o : frame["objects"])
            if (o["path"] == mark) return o["active"].get<bool>();
        ADD_FAILURE() << mark << " is not in the frame";
        return false;
    };
    const int port = service.port();
    ProgressChange earn;
    earn.gain = 300;

    // A guest keeps everything on the device: nothing is behind, whatever the service does.
    startGame("phone");
    service.stop();
    ASSERT_TRUE(ProgressService::instance().commit(earn));
    frames(60 * 3);
    EXPECT_FALSE(markShown());
    startService(port);

    signIn(kAsha);
    frames(60 * 2);
    EXPECT_FALSE(markShown()) << "signed in and sent";

    // The service goes away: a change waits, and the player sees so.
    service.stop();
    ASSERT_TRUE(ProgressService::instance().commit(earn));
    frames(2);
    auth()->settle(2);
    frames(60 * 2);
    EXPECT_TRUE(markShown());
    EXPECT_EQ(coinsShown(), "2,600");
    // A tap on it says what it means.
    tap("SyncMark");
    EXPECT_EQ(shown("OverlayCanvas/SyncNote/Text"),
              "Not synced yet: your progress is kept\non this device until the cloud answers");

    // Back: the retry sends it, and the mark goes with the last waiting change.
    startService(port);
    frames(60 * 6);
    settle();
    EXPECT_TRUE(auth()->queue().empty());
    EXPECT_FALSE(markShown());
    EXPECT_EQ(shown("OverlayCanvas/SyncNote/Text"), "<not shown: OverlayCanvas/SyncNote/Text>");
    EXPECT_EQ(recordOf(kAsha).at("b").at("C"), 2600);
}

TEST_F(AccountTest, OfflineTheChangesWaitAndTheyGoWhenTheDeviceIsBackOnline) {
    engine::Debug::clear();
    startGame("phone");
    signIn(kAsha);
    ASSERT_TRUE(auth()->isSignedIn);
    engine::Network::pin(false);
    ProgressChange earn;
    earn.gain = 400;
    ASSERT_TRUE(ProgressService::instance().commit(earn));
    frames(60 * 12);  // retries come and go; nothing is sent while offline
    EXPECT_EQ(coinsShown(), "2,400");
    EXPECT_EQ(recordOf(kAsha).count("b"), 0u);  // no balance has reached the record yet
    engine::Network::pin(true);
    frames(60 * 6);
    settle();
    EXPECT_EQ(recordOf(kAsha).at("b").at("C"), 2400);
    engine::Network::pin(std::nullopt);
    // No line the game logged holds the token, the session or the account's identifier.
    const std::string uid = auth()->user, token = ls().AccessToken;
    ASSERT_FALSE(uid.empty());
    ASSERT_FALSE(token.empty());
    for (const std::string& line : engine::Debug::lines()) {
        EXPECT_EQ(line.find(uid), std::string::npos) << line;
        EXPECT_EQ(line.find(token), std::string::npos) << line;
    }
}

TEST_F(AccountTest, WhenSignedInTheRewardCardsReadTheServicesClockNotTheDevices) {
    // The device's clock is a day behind; the cards read the clock the game has installed.
    const auto dayBack = std::chrono::system_clock::now() - std::chrono::hours(24);
    engine::ManualWallClock device(dayBack);
    engine::WallClock::install(&device);
    auto offBy = [](engine::WallClock::TimePoint a, engine::WallClock::TimePoint b) {
        return std::chrono::abs(std::chrono::duration_cast<std::chrono::seconds>(a - b));
    };
    startGame("phone");
    EXPECT_EQ(engine::WallClock::current().now(), dayBack);  // a guest's cards keep the device's time
    signIn(kAsha);
    ASSERT_TRUE(auth()->isSignedIn);
    EXPECT_LT(offBy(engine::WallClock::current().now(), std::chrono::system_clock::now()), std::chrono::seconds(60));
    quitGame();
    EXPECT_EQ(&engine::WallClock::current(), &device);
    engine::WallClock::install(nullptr);
}

}  // namespace
