// The account objects, the provider's sign-in screen and the hub's part in the login.
#include "scenes/Account.h"

#include "account/AccountSetup.h"
#include "account/AuthDbManager.h"
#include "account/FbController.h"
#include "menus/home/DataManager.h"
#include "platform/Preferences.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "progress/ProgressService.h"
#include "scenes/HomeScene.h"
#include "scenes/Scenes.h"

using namespace engine;

namespace scenes {

namespace {

using namespace menu;
const Vec2 kCentre{0.5f, 0.5f};

// The stand-in provider's own screen: it covers the game, which stands still meanwhile.
struct LoginScreen : Component {
    GameObject* root = nullptr;
    InputField* name = nullptr;
    InputField* email = nullptr;
    std::function<void(std::optional<SocialProfile>)> answer;

    // Opens the screen and keeps `done` until close calls it, with a profile on Continue or with
    // nothing on Cancel. A second call before then would replace the first callback, which would
    // never be answered.
    void show(std::function<void(std::optional<SocialProfile>)> done) {
        answer = std::move(done);
        // The provider fills in the profile it remembers.
        name->setText(Prefs::getString(FbController::KEY_NAME, ""));
        email->setText(Prefs::getString(FbController::KEY_EMAIL, ""));
        root->setActive(true);
        // Stops scaled time while the screen is up; close sets it back to 1, so the screen must be
        // left through close and not just hidden.
        Time::timeScale = 0;
    }
    void close(bool signIn) {
        // Makes a repeated close harmless: once the root is hidden, a second press neither touches
        // the clock nor answers again.
        if (!root->activeSelf()) return;
        root->setActive(false);
        Time::timeScale = 1;
        // The callback is taken out and the member cleared before it is called, because it may
        // open the screen again. Clearing afterwards would wipe out the new callback.
        auto done = std::move(answer);
        answer = nullptr;
        if (!done) return;
        if (signIn)
            done(SocialProfile{trim(name->text()), trim(email->text())});
        else
            done(std::nullopt);
    }
    // Strips spaces from both ends and keeps those inside: "  Ann Lee " becomes "Ann Lee", and a
    // text of spaces alone becomes empty. Tabs and other blanks stay.
    static std::string trim(std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        while (!s.empty() && s.front() == ' ') s.erase(s.begin());
        return s;
    }
};

// Builds the screen once, hidden, and returns its component for later calls to show. The component
// sits on the canvas and only the root below it is switched on and off, so the canvas itself stays
// active between logins.
LoginScreen* buildLoginScreen(Scene& s) {
    GameObject* canvas = makeCanvas(s, "SocialLoginCanvas", 900);
    canvas->getComponent<Canvas>()->fullScreen = true;
    auto* screen = canvas->addComponent<LoginScreen>();
    GameObject* root = stretched(s, "SocialLogin", canvas->transform());
    root->addComponent<Image>()->color = colour::dim;
    Transform* c = column(s, "Column", root->transform())->transform();
    Image* card = box(s, "Bg", c, Color::rgb8(244, 246, 250), kCentre, {0, 0}, {940, 1180}, 50, false);
    Transform* t = card->transform();
    const Color blue = Color::rgb8(40, 84, 160), grey = Color::rgb8(90, 100, 118);
    label(s, "Title", t, "Sign in", 70, blue, kCentre, {0, -470}, {840, 100}, TextAlign::Center, true);
    label(s, "Line", t, "Your social profile gives the game\nyour name and photo, and keeps\nyour coins and levels in the cloud.",
          38, grey, kCentre, {0, -320}, {840, 170});
    label(s, "NameCaption", t, "Name", 40, grey, kCentre, {0, -160}, {700, 56});
    screen->name = nameField(s, "SocialName", t, "Your name", kCentre, {0, -80}, {700, 110});
    label(s, "EmailCaption", t, "E-mail", 40, grey, kCentre, {0, 40}, {700, 56});
    screen->email = nameField(s, "SocialEmail", t, "you@example.com", kCentre, {0, 120}, {700, 110});
    screen->email->characterLimit = 120;
    // Both buttons end in close, and differ only in whether it hands back what was typed. The
    // captured pointer is to the component on the canvas these buttons stand under.
    button(s, "SocialSignInButton", t, "Continue", kCentre, {0, 300}, {560, 130}, blue, [screen] { screen->close(true); },
           Color::rgb8(250, 250, 252));
    button(s, "SocialCancelButton", t, "Cancel", kCentre, {0, 450}, {400, 100}, Color::rgb8(200, 206, 216),
           [screen] { screen->close(false); }, Color::rgb8(40, 44, 56));
    screen->root = root;
    root->setActive(false);
    return screen;
}

}  // namespace

// Gives the one pair of account objects, building it on the first call that finds a connection set
// up. Later calls find it through FbController::Instance, and rely on both components sharing one
// holder object.
AccountHandles ensureAccount() {
    if (FbController* fb = FbController::Instance) {
        GameObject* holder = fb->gameObject();
        return {holder->getComponent<AuthDbManager>(), fb};
    }
    const AccountSetup& setup = accountSetup();
    // With no way to connect, nothing is built and the handles come back empty; wireAccount
    // accepts that and sets no routes.
    if (!setup.connect) return {};

    // They outlive every scene, and are the run's from the moment they are made.
    Scene& s = Engine::current().persistentScene();
    GameObject* holder = s.createObject("Account");
    auto* auth = holder->addComponent<AuthDbManager>();
    // The connection settings go in before Initialize, so that they are in place when it runs.
    auth->connect = setup.connect;
    auth->overNetwork = setup.overNetwork;
    auth->connectLive = setup.connectLive;
    auth->Initialize();
    ProgressService::instance().setCloudRecord(auth);
    auto* fb = holder->addComponent<FbController>();
    fb->secret = setup.socialSecret;
    LoginScreen* screen = buildLoginScreen(s);
    // The screen is held by plain pointer, which works because it is made in the same persistent
    // scene as the controller that calls it.
    fb->showLoginScreen = [screen](std::function<void(std::optional<SocialProfile>)> done) { screen->show(std::move(done)); };
    // The two components need each other, so they are joined by functions once both exist: the
    // database side asks for the token when it needs one, and a remembered login starts the
    // database login.
    auth->socialToken = [fb] { return fb->accessToken(); };
    fb->rememberedLogin = [auth] { auth->loginWithFacebook(); };
    return {auth, fb};
}

// Points the hub and the account objects at each other. The account outlives the hub's scene while
// the routes hold a plain pointer to the hub, so this has to run again for each new hub to replace
// the old routes.
void wireAccount(DataManager* hub, AccountHandles account) {
    hub->fbController = account.social;
    hub->authDbManager = account.auth;
    if (hub->playerStats) hub->playerStats->authDbManager = account.auth;
    // The hub's own pointers are set before this test, so without an account they are plainly null
    // and not left over.
    if (!account.social) return;
    FbController::Routes& r = account.social->routes;
    r.loginCompletionTasks = [hub] { hub->loginCompletionTasks(); };
    r.failedFb = [hub] { hub->failedFb(); };
    r.photoArrived = [hub] { hub->setPlayerUI(); };
    // A login finished on the start-up scene is made the player's once the hub stands.
    if (account.social->hasLoggedInThisSession && !account.social->loginApplied)
        hub->invoke("loginCompletionTasks", 0.0f, [hub] { hub->loginCompletionTasks(); });
}

}  // namespace scenes
