// The start-up scene as a player meets it: the consent panel on the very first start only, no
// login choice on that start, the choice from the second start on, guest play into the home menu,
// and the link of a push message opened once, web links only, after a buzz, at the start or when
// the app comes back from the background. The login choice follows the network.
#include "tests/menus/MenuTestSupport.h"

#include "account/logo.h"
#include "app/Dump.h"
#include "platform/Debug.h"
#include "platform/Network.h"
#include "platform/OsServices.h"
#include "platform/PhoneAdsSdk.h"
#include "progress/Constants.h"
#include "progress/PrefKeys.h"
#include "scenes/StartupOptions.h"
#include "services/AdsSettingsManager.h"
#include "services/AppController.h"

using namespace menutest;

namespace {

class StartupScene : public MenuFixture {
protected:
    engine::PhoneAdsSdk phone;
    void SetUp() override {
        engine::AdsSdk::install(&phone);
        engine::Network::pin(true);  // the login choice needs the network; the offline test says so
        MenuFixture::SetUp();
    }
    void TearDown() override {
        scenes::startupOptions() = {};
        engine::OsServices::setLaunchUrl("");
        engine::Network::pin(std::nullopt);
        MenuFixture::TearDown();
        engine::AdsSdk::install(nullptr);
    }
    bool panelUp(const std::string& name) const { return shown(find(name)); }
    std::string message() const { return text("MessageText")->text; }
    // One object of the frame as the dump writes it.
    nlohmann::ordered_json dumped(const std::string& path) const {
        const nlohmann::ordered_json frame = app::dumpScene(*engine);
        for (const auto& o : frame["objects"])
            if (o["path"] == path) return o;
        ADD_FAILURE() << path << " is not in the frame";
        return {};
    }
    void pauseAndResume() {
        engine::InputEvent e;
        e.kind = engine::InputEvent::Kind::FocusLost;
        engine->handleEvent(e);
        engine->tick(kFrame);
        e.kind = engine::InputEvent::Kind::FocusGained;
        engine->handleEvent(e);
        engine->tick(kFrame);
    }
    // Until the home scene is up (the load's own animation takes a few seconds), at most `limit`.
    float untilHome(float limit = 6.0f) {
        float t = 0;
        while (sceneName() != "Home2" && t < limit) {
            run(0.1f);
            t += 0.1f;
        }
        return t;
    }
};

TEST_F(StartupScene, TheFirstStartAsksConsentThenLoadsHomeWithoutTheLoginChoice) {
    start("logo");
    run(0.5f);
    ASSERT_TRUE(panelUp("AgeConsentView"));
    EXPECT_EQ(text("Age")->text, "20");
    EXPECT_FALSE(panelUp("LoginView"));
    EXPECT_EQ(sceneName(), "logo");  // waits for the answer
    run(2.0f);
    EXPECT_EQ(sceneName(), "logo");

    tap("Accept & Play");
    EXPECT_FALSE(panelUp("AgeConsentView"));
    EXPECT_EQ(engine::Prefs::getInt(Constants::USER_AGE_KEY), 20);
    EXPECT_EQ(engine::Prefs::getString(Constants::GDPR_AGE_SHOWN_KEY), "1");
    EXPECT_EQ(engine::Prefs::getString(PrefKeys::ANALYTICS_CONSENT), "0");  // off unless turned on
    run(1.0f);
    EXPECT_FALSE(panelUp("LoginView"));
    EXPECT_TRUE(panelUp("LoadingView"));
    EXPECT_EQ(message(), "Loading, Please Wait..");
    const float bar = find("Bar")->getComponent<engine::Image>()->fillAmount;
    EXPECT_GT(bar, 0.0f);
    EXPECT_LT(bar, 1.0f);  // smoothed, not a jump
    EXPECT_LT(untilHome(), 6.0f);
    EXPECT_EQ(engine::Prefs::getString(PrefKeys::FIRST_LAUNCH), "1");
}

TEST_F(StartupScene, TheAgeSliderShowsAndStoresWholeYears) {
    struct Case {
        float slider;
        const char* shown;
        int stored;
    };
    for (const Case& c : {Case{49.9f, "49", 49}, Case{50.0f, "50+", 50}, Case{57.6f, "50+", 57}, Case{12.3f, "12", 12}}) {
        engine::Prefs::setString(Constants::GDPR_AGE_SHOWN_KEY, "0");
        restartGame();
        start("logo");
        run(0.2f);
        auto* consent = find("AgeConsentView")->getComponent<AdsSettingsManager>();
        consent->sliderAge->setValue(c.slider);
        EXPECT_EQ(text("Age")->text, c.shown) << c.slider;
        tap("Personalised ads");
        tap("Accept & Play");
        EXPECT_EQ(engine::Prefs::getInt(Constants::USER_AGE_KEY), c.stored) << c.slider;
        // Never chosen for a player under sixteen, whatever the switch said.
        EXPECT_EQ(engine::Prefs::getString(PrefKeys::PERSONAL_ADS), c.stored >= 16 ? "1" : "0") << c.slider;
        // ... and the ads are asked for so from now on.
        run(0.1f);
        EXPECT_EQ(phone.requestConfiguration().personalizedAds, c.stored >= 16) << c.slider;
    }
}

TEST_F(StartupScene, TheSecondStartOffersTheLoginChoiceAndGuestPlayGoesHome) {
    engine::Prefs::setAll({{Constants::GDPR_AGE_SHOWN_KEY, engine::PrefValue::ofString("1")},
                           {PrefKeys::FIRST_LAUNCH, engine::PrefValue::ofString("1")}});
    start("logo");
    run(0.5f);
    EXPECT_FALSE(panelUp("AgeConsentView"));
    ASSERT_TRUE(panelUp("LoginView"));
    EXPECT_FALSE(panelUp("LoadingView"));
    EXPECT_EQ(message(), "Login with Facebook");

    // No social login in this build: the choice stays for another try or guest play.
    tap("Continue with Facebook");
    EXPECT_EQ(message(), "Unable to login, try again later");
    EXPECT_TRUE(panelUp("LoginView"));
    EXPECT_EQ(sceneName(), "logo");

    tap("Play as Guest");
    EXPECT_FALSE(panelUp("LoginView"));
    EXPECT_EQ(message(), "Loading, Please Wait..");
    EXPECT_LT(untilHome(), 6.0f);
}

TEST_F(StartupScene, AStillValidSocialLoginGoesStraightToLoading) {
    engine::Prefs::setAll({{Constants::GDPR_AGE_SHOWN_KEY, engine::PrefValue::ofString("1")},
                           {PrefKeys::FIRST_LAUNCH, engine::PrefValue::ofString("1")}});
    // The social controller's report stands in for the account helper's wiring.
    start("logo");
    find("logo")->getComponent<logo>()->social.isLoggedIn = [] { return true; };
    run(0.5f);
    EXPECT_FALSE(panelUp("LoginView"));
    EXPECT_TRUE(panelUp("LoadingView"));
    EXPECT_LT(untilHome(), 6.0f);
}

TEST_F(StartupScene, APushedLinkOpensOnceAndOnlyOnTheWeb) {
    struct Case {
        std::string url;
        bool opened;
    };
    const std::vector<Case> cases = {
        {"https://tivolan.example/news?a='1';b=\"2\"&c=$(touch${IFS}/tmp/x)`id`", true},  // one argument, no shell
        {"http://tivolan.example/", true},
        {"mailto:someone@example.com", false},
        {"file:///etc/passwd", false},
        {"https://tivolan.example/\nrm -rf /", false},
        {"", false},
    };
    for (const Case& c : cases) {
        os.opened.clear();
        os.refused.clear();
        os.vibrations = 0;
        engine::Prefs::setString(Constants::GDPR_AGE_SHOWN_KEY, "1");
        engine::OsServices::setLaunchUrl(c.url);
        restartGame();
        start("logo");
        run(0.5f);
        std::vector<std::string> want;
        if (c.opened) want.push_back(c.url);
        EXPECT_EQ(os.opened, want) << c.url;
        EXPECT_EQ(os.vibrations, c.opened ? 1 : 0) << c.url;  // a buzz for a link that opens, only
        // A pause and a resume of the app never open it again.
        pauseAndResume();
        run(0.5f);
        EXPECT_EQ(os.opened.size(), want.size()) << c.url;
        EXPECT_EQ(os.vibrations, c.opened ? 1 : 0) << c.url;
    }
}

TEST_F(StartupScene, APushedLinkThatBringsTheAppBackBuzzesThenOpensOnce) {
    engine::Prefs::setString(Constants::GDPR_AGE_SHOWN_KEY, "1");
    start("logo");
    run(0.3f);
    pauseAndResume();  // no link yet: nothing
    EXPECT_EQ(os.vibrations, 0);

    // The player taps a push message while the game is in the background.
    const std::string url = "https://tivolan.example/cup";
    engine::InputEvent e;
    e.kind = engine::InputEvent::Kind::FocusLost;
    engine->handleEvent(e);
    engine->tick(kFrame);
    engine::OsServices::setLaunchUrl(url);
    e.kind = engine::InputEvent::Kind::FocusGained;
    engine->handleEvent(e);
    EXPECT_EQ(os.vibrations, 1);
    EXPECT_TRUE(os.opened.empty()) << "the buzz comes first, the link a frame later";
    run(0.1f);
    EXPECT_EQ(os.opened, std::vector<std::string>{url});

    pauseAndResume();
    run(0.2f);
    EXPECT_EQ(os.opened.size(), 1u);
    EXPECT_EQ(os.vibrations, 1);
}

TEST_F(StartupScene, OfflineTheLoginChoiceSaysItNeedsTheNetworkAndGuestPlayStays) {
    engine::Prefs::setAll({{Constants::GDPR_AGE_SHOWN_KEY, engine::PrefValue::ofString("1")},
                           {PrefKeys::FIRST_LAUNCH, engine::PrefValue::ofString("1")}});
    const std::string login = "LogoCanvas/Column/LoginView/FacebookButton";
    const std::string line = "LogoCanvas/Column/MessageText";
    engine::Network::pin(false);
    start("logo");
    run(0.5f);
    ASSERT_TRUE(panelUp("LoginView"));
    EXPECT_EQ(dumped(line)["text"], "Login needs the internet");
    EXPECT_EQ(dumped(login)["interactable"], false);
    EXPECT_EQ(dumped("LogoCanvas/Column/LoginView/GuestButton")["interactable"], true);

    // Back online: the choice is offered again and the button answers.
    engine::Network::pin(true);
    run(0.6f);
    EXPECT_EQ(dumped(line)["text"], "Login with Facebook");
    EXPECT_EQ(dumped(login)["interactable"], true);
    tap("Continue with Facebook");
    EXPECT_EQ(dumped(line)["text"], "Unable to login, try again later");  // no social login in this build

    // Offline again, then guest play goes home.
    engine::Network::pin(false);
    run(0.6f);
    EXPECT_EQ(dumped(line)["text"], "Login needs the internet");
    tap("Play as Guest");
    EXPECT_EQ(message(), "Loading, Please Wait..");
    EXPECT_LT(untilHome(), 6.0f);
}

}  // namespace
