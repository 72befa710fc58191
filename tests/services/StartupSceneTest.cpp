// The start-up scene as a player meets it: the consent panel on the very first start only, no
// login choice on that start, the choice from the second start on, guest play into the home menu,
// and the link of a push message opened once, web links only.
#include "tests/menus/MenuTestSupport.h"

#include "account/logo.h"
#include "platform/Debug.h"
#include "progress/Constants.h"
#include "progress/PrefKeys.h"
#include "scenes/StartupOptions.h"
#include "services/AppController.h"

using namespace menutest;

namespace {

class StartupScene : public MenuFixture {
protected:
    void TearDown() override {
        scenes::startupOptions() = {};
        MenuFixture::TearDown();
    }
    bool panelUp(const std::string& name) const { return shown(find(name)); }
    std::string message() const { return text("MessageText")->text; }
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
        engine::Prefs::setString(Constants::GDPR_AGE_SHOWN_KEY, "1");
        scenes::startupOptions().pushUrl = c.url;
        restartGame();
        start("logo");
        run(0.5f);
        std::vector<std::string> want;
        if (c.opened) want.push_back(c.url);
        EXPECT_EQ(os.opened, want) << c.url;
        // The scene's own pause and resume never open it again.
        run(0.5f);
        EXPECT_EQ(os.opened.size(), want.size()) << c.url;
    }
}

}  // namespace
