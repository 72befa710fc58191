// The settings view's services: the support mail, the share, the consent switches and the version
// label; and the update prompt with its numbered changes, once a run, opening the store.
#include "tests/menus/MenuTestSupport.h"

#include "menus/popups/PopupManager.h"
#include "progress/Constants.h"
#include "progress/PrefKeys.h"
#include "services/AppController.h"
#include "services/Support.h"

using namespace menutest;

namespace {

// Undoes percent escapes byte by byte: "%20" gives character 32, a space. A percent sign with
// fewer than two characters after it is copied as it is; two that do not begin with a hexadecimal
// digit make stoi throw.
std::string unescapeLink(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

class SettingsServices : public MenuFixture {
protected:
    void openSettings() {
        startHome();
        tap("Settings");
        run(1.0f);
    }
};

TEST_F(SettingsServices, TheSupportMailIsOneEscapedMailtoLink) {
    openSettings();
    tap("Support");
    ASSERT_EQ(os.opened.size(), 1u);
    const std::string link = os.opened[0];
    const std::string head = "mailto:" + Constants::SUPPORT_EMAIL + "?subject=Guest_Support&body=";
    // Has to stop the test on failure, because the cut below counts on the link being at least as
    // long as the head.
    ASSERT_EQ(link.rfind(head, 0), 0u) << link;
    const std::string escaped = link.substr(head.size());
    // A raw "&" would end the body and begin another field, and a raw space or line break would
    // break the link. The percent sign is not in the list, as the escapes are made of it.
    EXPECT_EQ(escaped.find_first_of(" \n|&?='\";$"), std::string::npos) << escaped;
    const std::string body = unescapeLink(escaped);
    EXPECT_EQ(body.rfind("Device Model:", 0), 0u) << body;
    EXPECT_NE(body.find(" | \nDevice Type:Desktop | \nDevice Name:"), std::string::npos) << body;
    EXPECT_NE(body.find(" | \n I am having issue with: \n\n\n\n"), std::string::npos) << body;

    // A signed-in player's case names the account.
    const std::string signedIn = Support::mailLink("help@example.com", "u 1&x");
    // The account "u 1&x" sits escaped between fixed texts: its space becomes %20 and its "&" %26,
    // so the subject stays one field.
    EXPECT_EQ(signedIn.rfind("mailto:help@example.com?subject=Support_Case_00x1aDu%201%26xCx0C&body=", 0), 0u)
        << signedIn;
    // Escaping works on bytes: this letter is two bytes in UTF-8, so it gives two escapes.
    EXPECT_EQ(Support::escape("é"), "%C3%A9");
}

TEST_F(SettingsServices, ShareCopiesTheChallengeOnceAndSaysSo) {
    openSettings();
    tap("Share");
    ASSERT_EQ(os.shared.size(), 1u);
    EXPECT_NE(os.shared[0].find("I challenge you to beat my high score in Tivolan"), std::string::npos);
    EXPECT_NE(os.shared[0].find(Constants::DEFAULT_URL), std::string::npos);
    ASSERT_TRUE(shown(find("ShareToast")));
    EXPECT_EQ(textOf(find("ShareToast")), "Copied to the clipboard: paste it to a friend");
    // The toast covers the button: a second press while it is up shares nothing more.
    tapAt(find("ShareButton"));
    EXPECT_EQ(os.shared.size(), 1u);
    // Three seconds outlast the toast. The press after it shares again, so the press above was
    // stopped by the toast and not by a limit of one share.
    run(3.0f);
    EXPECT_FALSE(shown(find("ShareToast")));
    tap("Share");
    EXPECT_EQ(os.shared.size(), 2u);
}

TEST_F(SettingsServices, TheConsentSwitchesChangeTheAnswerLater) {
    openSettings();
    EXPECT_EQ(textOf(find("Version")), "Version: " + engine::OsServices::appVersion());
    // The row's "Off" picture is the sign of a switch that is off. Each step of the path is used
    // without a check, so these names must match the view's.
    engine::GameObject* analyticsOff = find("Usage log on this deviceRow")->transform()->find("Switch")->find("Off")->gameObject();
    EXPECT_TRUE(shown(analyticsOff));
    tap("Usage log on this device");
    EXPECT_FALSE(shown(analyticsOff));
    // The answer has to reach two places: the saved preference, for later runs, and the running
    // controller's log, checked below.
    EXPECT_EQ(engine::Prefs::getString(PrefKeys::ANALYTICS_CONSENT), "1");
    ASSERT_NE(AppController::Instance, nullptr);
    EXPECT_EQ(AppController::Instance->analytics.consent(), AnalyticsLog::Consent::Granted);
    tap("Usage log on this device");
    // Switching off is a refusal, not a return to the unanswered state.
    EXPECT_EQ(AppController::Instance->analytics.consent(), AnalyticsLog::Consent::Refused);

    // Ads are never chosen for a player who said they were under sixteen.
    engine::Prefs::setInt(Constants::USER_AGE_KEY, 12);
    tap("Personalised ads");
    // The default "0" lets a key that was never written pass as well as a stored "0".
    EXPECT_EQ(engine::Prefs::getString(PrefKeys::PERSONAL_ADS, "0"), "0");
    // The age changes while the view stays open, so the switch must read it at each tap.
    engine::Prefs::setInt(Constants::USER_AGE_KEY, 30);
    tap("Personalised ads");
    EXPECT_EQ(engine::Prefs::getString(PrefKeys::PERSONAL_ADS), "1");
}

TEST_F(SettingsServices, TheUpdatePromptNumbersTheChangesOpensOnceAndLeadsToTheStore) {
    const std::string store = Constants::DEFAULT_URL;
    // Changed only while the home screen starts, which is when the popup takes its address. It is
    // put back before the first assertion that could leave the test early and pass the change on
    // to others.
    Constants::DEFAULT_URL = "https://store.example/tivolan";  // the settings file's store link
    ls().versionAvailable = "9.9.9";
    ls().versionDesc = "Faster shots|A fairer computer";
    startHome();
    Constants::DEFAULT_URL = store;
    run(1.0f);
    ASSERT_TRUE(shown("UpdatePopup"));
    auto* ua = find("UpdatePopup")->getComponent<UpdateAvailable>();
    // The description is split at each bar, and every part gets a number from 1 and a line break
    // of its own.
    EXPECT_EQ(ua->desc->text, "1. Faster shots\n2. A fairer computer\n");
    EXPECT_EQ(ua->version->text, "9.9.9");
    tap("Later");
    run(1.0f);
    EXPECT_FALSE(shown("UpdatePopup"));
    hub()->checkUpdateAvailable();  // the next check in this run
    run(1.0f);
    EXPECT_FALSE(shown("UpdatePopup"));
    // The second check opens no popup, but the top bar still offers the update.
    EXPECT_TRUE(shown(hub()->global_Topbar->downloadUpdate));

    ui()->popups->showUpdateAvailable();  // the top bar's button
    run(1.0f);
    ASSERT_TRUE(shown("UpdatePopup"));
    // The component found before the popup closed is still valid, as closing only hides it, and it
    // kept the address although the constant has changed back.
    EXPECT_EQ(ua->appUrl, "https://store.example/tivolan");
    tapAt(find("UpdatePopup")->transform()->find("Bg")->find("UpdateButton")->gameObject());
    EXPECT_EQ(os.opened, std::vector<std::string>{"https://store.example/tivolan"});
    run(1.0f);
    EXPECT_FALSE(shown("UpdatePopup"));
    EXPECT_EQ(UpdateAvailable::numberedChanges("one"), "1. one\n");
}

}  // namespace
