// The service objects and what a player sees of the ads: a banner strip along the bottom, the
// square banner, and the full-screen interstitial and rewarded video placeholders.
#include "scenes/Services.h"

#include "account/AccountSetup.h"
#include "account/AuthDbManager.h"
#include "menus/widgets/ButtonBase.h"
#include "platform/UI.h"
#include "scenes/Account.h"
#include "scenes/HomeScene.h"
#include "scenes/Scenes.h"
#include "scenes/StartupOptions.h"
#include "services/AdsController.h"
#include "services/AdsOverlay.h"
#include "services/AppController.h"

using namespace engine;

namespace scenes {

// Built on the first call and shared by all callers after that. ensureServices reads it at the
// moment it creates the AppController, so services set later come too late for that assignment.
StartupOptions& startupOptions() {
    static StartupOptions o;
    return o;
}

namespace {

using namespace menu;
const Vec2 kCentre{0.5f, 0.5f};
const Color kAdBlue = Color::rgb8(28, 74, 140);
const Color kAdPaper = Color::rgb8(236, 240, 246);

// A small "Ad" tag, as every placeholder carries one.
void adTag(Scene& s, Transform* parent, Vec2 anchor, Vec2 pos) {
    Image* tag = box(s, "AdTag", parent, Color::rgb8(250, 200, 60), anchor, pos, {90, 54}, 12, false);
    label(s, "Text", tag->transform(), "Ad", 36, Color::rgb8(40, 30, 10), kCentre, {0, 0}, {90, 54}, TextAlign::Center,
          true);
}

GameObject* bannerStrip(Scene& s, Transform* canvas) {
    GameObject* g = s.createObject("BannerAd", canvas);
    RectTransform* r = g->addComponent<RectTransform>();
    // The y of an anchor runs downwards, so {0.5, 1} is the middle of the bottom edge. With the
    // pivot at the same spot the strip reaches 150 units up from that edge, whatever the height of
    // the canvas.
    r->anchorMin = r->anchorMax = {0.5f, 1};
    r->pivot = {0.5f, 1};
    r->sizeDelta = {1080, 150};
    g->addComponent<Image>()->color = kAdPaper;
    GameObject* rim = s.createObject("Rim", g->transform());
    RectTransform* rr = rim->addComponent<RectTransform>();
    rr->anchorMin = {0, 0};
    rr->anchorMax = {1, 0};
    rr->pivot = {0.5f, 0};
    rr->sizeDelta = {0, 4};
    rim->addComponent<Image>()->color = Color::rgb8(150, 160, 176);
    GameObject* face = stretched(s, "Face", g->transform());
    label(s, "Text", face->transform(), "Test banner ad", 40, kAdBlue, {0.5f, 0.5f}, {0, 0}, {700, 60},
          TextAlign::Center, true);
    adTag(s, face->transform(), {0, 0.5f}, {70, 0});
    // Starts hidden; ensureServices only hands the object to the AdsOverlay and does not switch it
    // on.
    g->setActive(false);
    return g;
}

GameObject* squareBanner(Scene& s, Transform* canvas) {
    GameObject* g = s.createObject("SquareBannerAd", canvas);
    // The last argument puts the pivot at the top centre, so the 600 x 500 area hangs down from
    // the top edge of the canvas.
    g->addComponent<RectTransform>()->place({0.5f, 0}, {0, 0}, {600, 500}, {0.5f, 0});
    g->addComponent<Image>()->color = kAdPaper;
    GameObject* face = stretched(s, "Face", g->transform());
    label(s, "Text", face->transform(), "Test ad\n300 x 250", 44, kAdBlue, kCentre, {0, 0}, {560, 200}, TextAlign::Center,
          true);
    adTag(s, face->transform(), {0, 0}, {60, 40});
    g->setActive(false);
    return g;
}

// A full-screen placeholder with a close button in its corner.
GameObject* fullScreen(Scene& s, Transform* canvas, const std::string& name, const std::string& headline,
                       AdsOverlay* overlay, Transform** column) {
    GameObject* g = stretched(s, name, canvas);
    g->addComponent<Image>()->color = Color::rgb8(14, 22, 38);
    Transform* c = menu::column(s, "Column", g->transform())->transform();
    // This card, not the column around it, is what goes back through the `column` parameter, so
    // whatever the caller adds is placed relative to the card.
    Image* card = box(s, "Card", c, kAdPaper, kCentre, {0, 0}, {900, 1300}, 50, false);
    adTag(s, card->transform(), {0, 0}, {80, 60});
    image(s, "Art", card->transform(), "menu/board", {1, 1, 1, 1}, {0.5f, 0}, {0, 420}, {460, 460});
    label(s, "Headline", card->transform(), headline, 64, kAdBlue, {0.5f, 0}, {0, 760}, {820, 100}, TextAlign::Center,
          true);
    label(s, "Line", card->transform(), "A placeholder where a real ad would play", 38, Color::rgb8(80, 90, 110),
          {0.5f, 0}, {0, 850}, {820, 60});
    // The click handler keeps a plain pointer to the overlay. That holds because the overlay is a
    // component of the canvas under which this button lives, so the button does not outlast it.
    auto* close = button(s, "AdCloseButton", g->transform(), "", {1, 0}, {-90, 90}, {120, 120}, Color::rgb8(60, 66, 80),
                         [overlay] { overlay->closeFullScreenAd(); }, kAdPaper, "icons/close");
    (void)close;
    g->setActive(false);
    *column = card->transform();
    return g;
}

}  // namespace

// Looks the player up by object name, so another object called "Music" must not be added. If the
// object found has no MusicPlayer, a new object is made instead of null being returned.
MusicPlayer* ensureMusic(Scene& s) {
    if (GameObject* g = Engine::current().findObject("Music"))
        if (auto* music = g->getComponent<MusicPlayer>()) return music;
    GameObject* g = s.createObject("Music");
    GameObject::dontDestroyOnLoad(g);
    return g->addComponent<MusicPlayer>();
}

// The AppController and the ad hub are checked apart, so either can be made while the other
// already exists. The hub counts as present only once it is live, which happens after the scene
// stands; a scene builder should therefore call this once and keep the returned pointer.
AdsController* ensureServices(Scene& s) {
    if (!AppController::Instance) {
        auto* app = s.createObject("AppController")->addComponent<AppController>();
        app->services = startupOptions().services;
        // Over the network the configuration is the signed-in account's to ask for, with its own
        // session; a guest's run reads the files.
        if (accountSetup().overNetwork)
            if (AuthDbManager* auth = ensureAccount().auth)
                app->services.fetchCloudConfig = [auth](AppServices::ConfigDone done) { auth->fetchConfig(std::move(done)); };
    }
    // Leaving here skips the canvas as well: a live hub implies that the overlay and its
    // placeholders were built along with it.
    if (AdsController::Instance().live()) return &AdsController::Instance();
    auto* ads = s.createObject("AdsController")->addComponent<AdsController>();

    GameObject* canvas = makeCanvas(s, "AdsCanvas", 1000);
    // The order of 1000 draws the ads over canvases with lower orders, such as those left at
    // makeCanvas's default of 0.
    canvas->getComponent<Canvas>()->fullScreen = true;
    // The canvas has to survive scene changes like the hub it serves, since later calls return
    // early and would not build it again.
    GameObject::dontDestroyOnLoad(canvas);
    auto* overlay = canvas->addComponent<AdsOverlay>();
    overlay->bannerStrip = bannerStrip(s, canvas->transform());
    overlay->squareBanner = squareBanner(s, canvas->transform());
    // Both fullScreen calls write to this one variable. The rewarded video must come second,
    // because the countdown and the progress bar below are attached to whichever card was written
    // last.
    Transform* card = nullptr;
    overlay->interstitial = fullScreen(s, canvas->transform(), "InterstitialAd", "Test interstitial ad", overlay, &card);
    overlay->rewardedVideo = fullScreen(s, canvas->transform(), "RewardedVideoAd", "Test rewarded video", overlay, &card);
    overlay->rewardCountdown = label(s, "Countdown", card, "", 46, Color::rgb8(40, 50, 70), {0.5f, 0}, {0, 1000},
                                     {840, 80}, TextAlign::Center, true);
    // The back and the bar share one position and size, and the back is created first so that the
    // bar is drawn over it.
    box(s, "ProgressBack", card, Color::rgb8(190, 198, 210), {0.5f, 0}, {0, 1110}, {760, 40}, 20, false);
    overlay->rewardProgress = box(s, "Progress", card, Color::rgb8(80, 170, 90), {0.5f, 0}, {0, 1110}, {760, 40}, 20, false);
    // Filled by fraction instead of being resized: an amount of 0.5 shows 380 of the 760 units. It
    // starts at 0, leaving only the back visible.
    overlay->rewardProgress->fillMethod = FillMethod::Horizontal;
    overlay->rewardProgress->fillAmount = 0;
    return ads;
}

}  // namespace scenes
