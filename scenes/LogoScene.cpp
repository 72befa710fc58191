// The start-up scene: the game's name, the loading bar, the login choice and, until it has been
// answered once, the age and consent panel over it.
#include "account/FbController.h"
#include "account/logo.h"
#include "menus/widgets/ButtonBase.h"
#include "platform/Debug.h"
#include "platform/UI.h"
#include "scenes/Account.h"
#include "scenes/HomeScene.h"
#include "scenes/Scenes.h"
#include "scenes/Services.h"
#include "scenes/StartupOptions.h"
#include "services/AdsController.h"
#include "services/AdsSettingsManager.h"
#include "services/AppController.h"

using namespace engine;

namespace scenes {

namespace {

using namespace menu;
// Anchors are fractions of the parent, with y = 0 at its top edge, so the growing y offsets below
// run down the screen.
const Vec2 kTop{0.5f, 0.0f};
const Vec2 kCentre{0.5f, 0.5f};

// Builds the panel and connects its controls to the manager placed on the panel's root. The
// visible parts hang from the card that popup hands back through its last argument. Showing the
// panel and setting its answered callback are left to the caller.
AdsSettingsManager* consentPanel(Scene& s, Transform* canvas) {
    GameObject* card = nullptr;
    GameObject* root = popup(s, "AgeConsentView", canvas, {980, 1500}, &card);
    auto* asm_ = root->addComponent<AdsSettingsManager>();
    asm_->ageConsentView = root;
    Transform* c = card->transform();
    label(s, "Title", c, "Before you play", 64, colour::gold, kTop, {0, 110}, {880, 90}, TextAlign::Center, true);
    label(s, "Ask", c, "How old are you?", 44, colour::cream, kTop, {0, 220}, {880, 70});
    asm_->txtAge = label(s, "Age", c, "20", 96, colour::goldLight, kTop, {0, 330}, {400, 120}, TextAlign::Center, true);

    GameObject* track = element(s, "AgeSlider", c, kTop, {0, 460}, {760, 60});
    Image* trackImg = track->addComponent<Image>();
    trackImg->sprite = "ui/panel";
    trackImg->color = colour::field;
    roundCorners(trackImg, 30);
    Slider* slider = track->addComponent<Slider>();
    slider->minValue = 5;
    slider->maxValue = 60;
    Image* fill = stretched(s, "Fill", track->transform())->addComponent<Image>();
    fill->color = colour::gold;
    // The fill lies over the track, so it must let touches through to the object that carries the
    // Slider.
    fill->raycastTarget = false;
    slider->fillRect = fill->gameObject()->rect();
    asm_->sliderAge = slider;
    // Added after the age label and slider are stored in the manager, so the handler finds both in
    // place on the first change.
    slider->onValueChanged.push_back([asm_](float v) { asm_->SliderValueChange(v); });

    asm_->analyticsOff = switchRow(s, c, "Usage log on this device", kTop, {0, 620}, {860, 130},
                                   [asm_] { asm_->toggleAnalytics(); });
    asm_->personalAdsOff =
        switchRow(s, c, "Personalised ads", kTop, {0, 770}, {860, 130}, [asm_] { asm_->togglePersonalAds(); });
    label(s, "Note", c, "Both stay off unless you turn them on.", 34, colour::muted, kTop, {0, 880}, {860, 60});

    // The two link buttons share a row: centres at -215 and 215 with a width of 400 leave a gap of
    // 30 between them.
    auto* policy = button(s, "PolicyButton", c, "Privacy Policy", kTop, {-215, 1030}, {400, 120}, colour::woodLight,
                          [asm_] { asm_->PrivacyPolicyAction(); }, colour::cream);
    auto* terms = button(s, "TermsButton", c, "Terms of Use", kTop, {215, 1030}, {400, 120}, colour::woodLight,
                         [asm_] { asm_->TermsOfUseAction(); }, colour::cream);
    auto* accept = button(s, "AcceptPlayButton", c, "Accept & Play", kTop, {0, 1250}, {700, 150}, colour::green,
                          [asm_] { asm_->AcceptPlayAction(); }, colour::cream);
    asm_->btnPolicy = policy->gameObject();
    asm_->btnTerm = terms->gameObject();
    asm_->btnAcceptPlay = accept->gameObject();
    return asm_;
}

}  // namespace

// Lays out the logo column and hands its views to the controller, then connects sign-in and
// consent. Those last two parts are conditional: without a social login the controller's social
// hooks are left unset here, and without a pending consent question no panel is built and the
// controller isn't told to wait.
void buildLogo(Scene& s) {
    // The services are set up first, and the ads controller is kept because the consent answer is
    // passed to it at the end.
    AdsController* ads = ensureServices(s);
    background(s);
    GameObject* canvas = makeCanvas(s, "LogoCanvas", 10);
    Transform* c = column(s, "Column", canvas->transform())->transform();
    auto* ctl = s.createObject("logo")->addComponent<logo>();

    image(s, "Board", c, "menu/board", {1, 1, 1, 1}, kTop, {0, 640}, {560, 560});
    label(s, "Title", c, "Tivolan", 140, colour::gold, kTop, {0, 1060}, {1000, 180}, TextAlign::Center, true);
    label(s, "Subtitle", c, "Carrom", 60, colour::cream, kTop, {0, 1180}, {1000, 80}, TextAlign::Center);

    GameObject* loadingView = element(s, "LoadingView", c, kTop, {0, 1400}, {800, 60});
    box(s, "BarBack", loadingView->transform(), colour::woodDark, kCentre, {0, 0}, {800, 40}, 20, false);
    // Same place and size as the dark box behind it, and created after it so that it draws on top.
    // With a horizontal fill, the part not yet filled shows the dark box.
    ctl->loadingBar = box(s, "Bar", loadingView->transform(), colour::gold, kCentre, {0, 0}, {800, 40}, 20, false);
    ctl->loadingBar->fillMethod = FillMethod::Horizontal;
    ctl->loadingView = loadingView;

    GameObject* loginView = element(s, "LoginView", c, kTop, {0, 1500}, {900, 330});
    // Wide enough for the login's caption; its group rests it while the device is offline.
    ctl->loginButton = button(s, "FacebookButton", loginView->transform(), "Continue with Facebook", kTop, {0, 80},
                              {860, 140}, Color::rgb8(59, 89, 152), [ctl] { ctl->fbButtonAction(); }, colour::cream)
                           ->gameObject()
                           ->addComponent<CanvasGroup>();
    button(s, "GuestButton", loginView->transform(), "Play as Guest", kTop, {0, 250}, {860, 140}, colour::woodLight,
           [ctl] { ctl->guestButtonAction(); }, colour::cream);
    ctl->loginView = loginView;
    ctl->messageText = label(s, "MessageText", c, "", 44, colour::cream, kTop, {0, 1285}, {1000, 70});

    // The login choice signs in with the run's social login, when the run has an account. The
    // routes outlive this scene: they find the controller by its object, gone with the scene.
    if (FbController* fb = ensureAccount().social) {
        // These hooks hold the social login by plain pointer, so it has to outlive the controller
        // that calls them.
        ctl->social.isLoggedIn = [fb] { return fb->isLoggedIn; };
        // Nothing is returned from this call; the outcome comes back through the success and
        // failure routes set below.
        ctl->social.login = [fb] { fb->loginWithFacebook(); };
        // The routes keep the object's id instead of ctl, since a stored pointer would dangle once
        // the scene is gone.
        const std::uint64_t id = ctl->gameObject()->id();
        // Looks the controller up afresh on every call and gives null when the object no longer
        // exists or has no logo component.
        auto live = [id]() -> logo* {
            GameObject* g = Engine::current().objectById(id);
            return g ? g->getComponent<logo>() : nullptr;
        };
        // The same lookup tells whether the start-up scene is still there. A login result that
        // arrives after it has gone finds null in the two routes below and is dropped.
        fb->routes.inStartupScene = [live] { return live() != nullptr; };
        fb->routes.startupSuccess = [live] {
            if (logo* l = live()) l->facebookLoginSuccess();
        };
        fb->routes.startupFailure = [live] {
            if (logo* l = live()) l->facebookLoginFailure();
        };
    }

    // Until answered once, the consent panel comes first and the scene waits for it.
    if (AdsSettingsManager::needed()) {
        // The higher order, 50 against the logo canvas's 10, puts the panel over everything built
        // above.
        GameObject* overlay = makeCanvas(s, "ConsentCanvas", 50);
        AdsSettingsManager* consent = consentPanel(s, overlay->transform());
        consent->ageConsentView->setActive(true);
        // Pairs with consentAnswered in the callback below: the flag holds the start-up back and
        // that call releases it, so each path through the answer must reach it.
        ctl->waitForConsent = true;
        // The app controller is looked up when the answer comes, not captured here, because it
        // need not exist yet while the scene is being built.
        consent->answered = [ctl, ads](bool analytics, bool personal) {
            // The run's one controller, live since the scene's first frame.
            AppController* app = AppController::Instance;
            // Stops with a clear message instead of going on to call through a null pointer.
            Debug::require(app != nullptr, "the start-up services exist before the consent answer");
            app->setAnalyticsConsent(analytics);
            ads->setPersonalizedAds(personal);
            // Comes last, so that both choices are handed over before the start-up goes on.
            ctl->consentAnswered();
        };
    }
}

}  // namespace scenes
