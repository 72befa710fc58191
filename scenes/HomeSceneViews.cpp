// The menu canvas: the home view, the match views, settings and profile, the top and bottom bars.
#include <iterator>

#include "account/AuthDbManager.h"
#include "menus/widgets/BottomUI.h"
#include "menus/profile/Btn_PrivacyAction.h"
#include "menus/profile/ConsentSettings.h"
#include "services/AdsController.h"
#include "services/AppController.h"
#include "services/ShareDialogAndroid.h"
#include "services/OpenUrl.h"
#include "services/Support.h"
#include "services/Txt_VersionSync.h"
#include "menus/widgets/ButtonBase.h"
#include "menus/widgets/ButtonShaker.h"
#include "menus/widgets/FullViewAnimator.h"
#include "menus/widgets/Global_Topbar.h"
#include "menus/popups/HowToPages.h"
#include "menus/widgets/MarqueController.h"
#include "menus/widgets/SyncMark.h"
#include "menus/home/MenuMarkers.h"
#include "menus/popups/PopupManager.h"
#include "menus/profile/ProfileManager.h"
#include "menus/rewards/RewardManager.h"
#include "menus/profile/SettingsManager.h"
#include "menus/widgets/TextFit.h"
#include "progress/ProgressService.h"
#include "menus/popups/TutorialManager.h"
#include "menus/home/UI_Manager.h"
#include "menus/home/VariantSwitch.h"
#include "menus/widgets/uiAnimator.h"
#include "menus/widgets/uiBobAnim.h"
#include "menus/widgets/uiTabAnimate.h"
#include "menus/widgets/WideLayout.h"
#include "platform/OsServices.h"
#include "menus/home/DataManager.h"
#include "online/DisconnectedChecker.h"
#include "scenes/Account.h"
#include "scenes/HomeScene.h"
#include "scenes/Scenes.h"

using namespace engine;

namespace scenes {

namespace menu {

namespace {

// Builds the menu in code: the top bar, the home page, the local, computer, settings and profile
// views, and the bottom bar. The builders take the canvases and managers from Menu, hang widgets
// under them, and store the widgets that change later in fields of those managers. Taps go the
// other way, through lambdas that hold raw manager pointers, so the managers must exist before a
// builder runs and outlive the buttons. Anchors are fractions of the parent, with y growing
// downwards from the top edge. The full-screen views start hidden and open through DataManager.
constexpr float kTopBar = 220.0f;
constexpr float kBottomBar = 190.0f;
const Vec2 kTop{0.5f, 0.0f};
const Vec2 kCentre{0.5f, 0.5f};

// Anchors at x 0 and 1 with a zero width delta make the strip as wide as its parent, whatever the
// screen. Anchor and pivot both sit at y 0, so it hangs from the top edge and only its height is
// fixed.
GameObject* topStrip(Scene& s, const std::string& name, Transform* parent, float height) {
    GameObject* g = s.createObject(name, parent);
    RectTransform* r = g->addComponent<RectTransform>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 0};
    r->pivot = {0.5f, 0};
    r->sizeDelta = {0, height};
    return g;
}

// The mirror of topStrip, hung from the bottom edge. Since y grows downwards, raising the strip by
// `above` takes a negative offset: the ticker, 70 high with 190 above, covers the band from 190 to
// 260 over the bottom edge.
GameObject* bottomStrip(Scene& s, const std::string& name, Transform* parent, float height, float above = 0) {
    GameObject* g = s.createObject(name, parent);
    RectTransform* r = g->addComponent<RectTransform>();
    r->anchorMin = {0, 1};
    r->anchorMax = {1, 1};
    r->pivot = {0.5f, 1};
    r->anchoredPosition = {0, -above};
    r->sizeDelta = {0, height};
    return g;
}

// The two variant buttons, lit by the variant in force.
void variantRow(Scene& s, Transform* parent, float y, UI_Manager* ui) {
    // Every y in the row follows from the one passed in: with y = 910 the caption is placed at
    // 820. The widths and offsets leave 10 units between neighbours, as the left button ends at
    // -180 and the middle one begins at -170.
    label(s, "GameTypeCaption", parent, "Game type", 42, colour::muted, kTop, {0, y - 90}, {800, 60});
    auto* freeB = button(s, "FreestyleButton", parent, "Freestyle", kTop, {-340, y}, {320, 110}, colour::gold,
                         [ui] { ui->freeStyleSelected(); });
    auto* bwB = button(s, "BlackWhiteButton", parent, "Black & White", kTop, {0, y}, {340, 110}, colour::gold,
                       [ui] { ui->blackWhiteSelected(); });
    auto* intB = button(s, "InternationalButton", parent, "International", kTop, {340, y}, {320, 110}, colour::gold,
                        [ui] { ui->internationalSelected(); });
    // The switch is a component of the parent itself, so each row needs a parent of its own. The
    // home page gives it a separate element; the local and computer views give it their content
    // column.
    auto* sw = parent->gameObject()->addComponent<VariantSwitch>();
    // Three captions side by side: one size for all, small enough for the longest.
    auto textOf = [](ButtonBase* b) {
        // Relies on the button helper naming its caption child "Text". The result of find is used
        // without a check, so renaming that child breaks this and the same lookup in buildViews.
        Text* t = b->transform()->find("Text")->gameObject()->getComponent<Text>();
        t->fontSize = 36;
        return t;
    };
    // The switch gets the backgrounds and captions of all three buttons because selecting one has
    // to dim the other two as well. The captions turn to dark ink on the lit gold and to the muted
    // colour on the idle brown.
    sw->freeStyleBg = freeB->getComponent<Image>();
    sw->blackWhiteBg = bwB->getComponent<Image>();
    sw->internationalBg = intB->getComponent<Image>();
    sw->selectedColor = colour::gold;
    sw->idleColor = Color::rgb8(112, 76, 50);
    sw->freeStyleText = textOf(freeB);
    sw->blackWhiteText = textOf(bwB);
    sw->internationalText = textOf(intB);
    sw->selectedTextColor = colour::ink;
    sw->idleTextColor = colour::muted;
}

// A full-screen view over the home view, hidden until opened; its content fades in.
GameObject* view(Scene& s, const std::string& name, Transform* parent, GameObject** content) {
    // Returns the view's root and hands the column for its widgets back through `content`. The
    // background belongs to the root, outside the fading group, so the fade touches the widgets
    // and not the backdrop.
    GameObject* v = stretched(s, name, parent);
    Image* bg = v->addComponent<Image>();
    bg->sprite = "menu/background";
    *content = column(s, "Content", v->transform());
    (*content)->addComponent<CanvasGroup>();
    (*content)->addComponent<uiTabAnimate>()->forGroup = true;
    // Hidden as soon as it is made; the callers go on filling the content while the view is
    // inactive.
    v->setActive(false);
    return v;
}

// On a wide screen what stands above `split` on one side, the rest on the other.
void twoColumns(GameObject* content, float split) {
    // Call this after the last widget of the view has been added, as the callers do, so that
    // addChildren has the whole column to divide. With a split of 1000 in the local view, the
    // player cards at 730 go to one side and the variant row at 1210 to the other.
    auto* wide = content->addComponent<WideLayout>();
    wide->addChildren(split);
    // The margins keep the columns clear of the two bars, which stay on the screen around the
    // view.
    wide->marginTop = kTopBar;
    wide->marginBottom = kBottomBar;
}

// Returns the card, so the caller can add a name to it, and writes the picture through `avatar`
// into the view script's own field. Read that field only after this call.
GameObject* playerCard(Scene& s, const std::string& name, Transform* parent, float x, Image** avatar) {
    // Apart enough for the "VS" between them.
    Image* card = box(s, name, parent, colour::card, kTop, {x, 730}, {440, 620}, 50, false);
    // The gold disc is made before the picture and is 24 units wider, which leaves a 12 unit ring
    // showing around it.
    image(s, "Ring", card->transform(), "ui/disc", colour::gold, kCentre, {0, -130}, {284, 284});
    *avatar = image(s, "Avatar", card->transform(), "avatars/1", {1, 1, 1, 1}, kCentre, {0, -130}, {260, 260});
    return card->gameObject();
}

// The default height suits the local view. The computer view passes 1600 instead, since its level
// row takes the place at 1400.
void playButton(Scene& s, Transform* parent, std::function<void()> go, float y = 1430) {
    auto* b = button(s, "PlayButton", parent, "Play", kTop, {0, y}, {640, 170}, colour::green, std::move(go),
                     colour::cream);
    b->gameObject()->addComponent<ButtonShaker>();
}

}  // namespace

// Needs topCanvas, overlay, dm and popups set in Menu. The bar has two forms under one root, a
// home form with the player and a titled form with the back button, while the balance and the
// update button hang from the bar itself and so belong to both.
void buildTopBar(Scene& s, Menu& m) {
    GameObject* bar = topStrip(s, "TopBar", m.topCanvas->transform(), kTopBar);
    auto* tb = bar->addComponent<Global_Topbar>();
    Image* bg = bar->addComponent<Image>();
    bg->color = Color(0.16f, 0.09f, 0.05f, 0.92f);
    GameObject* rim = bottomStrip(s, "Rim", bar->transform(), 6);
    rim->rect()->anchoredPosition = {0, 0};
    rim->rect()->anchorMin = {0, 1};
    rim->rect()->pivot = {0.5f, 1};
    rim->addComponent<Image>()->color = colour::gold;

    // Home form: the player's avatar, name and level.
    GameObject* home = stretched(s, "HomeOnly", bar->transform());
    // Global_Topbar keeps this group and the titled one as whole objects, so a change of form
    // means toggling two objects and not each label. The home form is the one left active here.
    tb->homeOnly = home;
    GameObject* av = element(s, "Avatar", home->transform(), {0, 0.5f}, {115, 0}, {160, 160});
    av->addComponent<Image>()->sprite = "ui/disc";
    av->getComponent<Image>()->color = colour::gold;
    tb->avatarProfile = image(s, "Picture", av->transform(), "avatars/1", {1, 1, 1, 1}, kCentre, {0, 0}, {146, 146});
    // Copied to a local so that the lambdas capture the pointer by value. Capturing `m` would tie
    // them to a reference that may be gone when a tap comes.
    DataManager* dm = m.dm;
    av->addComponent<ButtonBase>()->addListener([dm] { dm->showProfileView(); });
    // The text stays empty here and is filled in later through the pointer kept in Global_Topbar,
    // as are the title and the balance.
    tb->txt_Name = label(s, "Name", home->transform(), "", 52, colour::cream, {0, 0.5f}, {450, -32}, {460, 70},
                         TextAlign::Left, true);
    label(s, "LevelCaption", home->transform(), "Level", 40, colour::muted, {0, 0.5f}, {280, 38}, {160, 56},
          TextAlign::Left);
    tb->txt_levelOn = label(s, "Level", home->transform(), "0", 40, colour::goldLight, {0, 0.5f}, {440, 38}, {160, 56},
                            TextAlign::Left, true);

    // Titled form: back and the view's name.
    GameObject* titled = stretched(s, "Title", bar->transform());
    tb->noHomeTextObj = titled;
    button(s, "BackButton", titled->transform(), "", {0, 0.5f}, {100, 0}, {130, 130}, colour::gold,
           [dm] { dm->backButtonAction(); }, colour::ink, "icons/back");
    // A little above the middle: a long title clears the network mark under the balance.
    tb->noHomeText = label(s, "TitleText", titled->transform(), "", 66, colour::goldLight, kCentre, {-60, -16}, {560, 110},
                           TextAlign::Center, true);
    titled->setActive(false);

    // The balance, in both forms.
    Image* coins = box(s, "Coins", bar->transform(), colour::field, {1, 0.5f}, {-195, -25}, {330, 96}, 48, false);
    tb->buttonCoin = coins->gameObject();
    Image* coinIcon = image(s, "CoinIcon", coins->transform(), "icons/coin", {1, 1, 1, 1}, {0, 0.5f}, {52, 0}, {78, 78});
    coinIcon->gameObject()->addComponent<uiBobAnim>();
    tb->txt_CoinValue = label(s, "Value", coins->transform(), "", 50, colour::goldLight, kCentre, {34, 0}, {230, 80},
                              TextAlign::Center, true);
    // On the hub, which never hides: the figure stays true while the bar is away.
    tb->balanceCount = m.dm->gameObject()->addComponent<BalanceCount>();
    tb->balanceCount->text = tb->txt_CoinValue;
    // A function and not a number, so the balance is read from the progress service at the time it
    // is asked for instead of being frozen when the bar is built.
    tb->balanceCount->balance = [] { return ProgressService::instance().coins(); };
    // Shares the right end of the bar with the balance: the coins box spans -73 to 23 around the
    // bar's middle and this button 36 to 100, inside the bar's half height of 110. The popup
    // manager is copied into the lambda, so it has to be set in Menu before this point.
    auto* update = button(s, "UpdateButton", bar->transform(), "Update", {1, 0.5f}, {-195, 68}, {260, 64},
                          colour::green, [popups = m.popups] { popups->showUpdateAvailable(); },
                          colour::cream);
    tb->downloadUpdate = update->gameObject();
    // Hidden until something turns it on through the pointer kept in Global_Topbar.
    tb->downloadUpdate->setActive(false);

    // Beside the network's status (HomeSceneOnline.cpp puts it at -420): the record is behind.
    if (AuthDbManager* auth = ensureAccount().auth) {
        Image* mark = box(s, "SyncMark", bar->transform(), colour::field, {1, 0.5f}, {-510, 62}, {76, 76}, 38, false);
        // The icon lets taps through to the mark beneath it, which carries the button that opens
        // the note.
        image(s, "Icon", mark->transform(), "icons/cloudOff", colour::cream, kCentre, {0, 0}, {60, 60})->raycastTarget =
            false;
        // Its words, under the bar and clear of the network's own note.
        Image* note = box(s, "SyncNote", m.overlay->transform(), Color(0, 0, 0, 0.8f), kTop, {0, 420}, {1000, 150}, 50,
                          false);
        // The note hangs over the view below the bar, so it must not take the taps meant for the
        // widgets under it.
        note->raycastTarget = false;
        label(s, "Text", note->transform(), "Not synced yet: your progress is kept\non this device until the cloud answers",
              38, colour::cream, kCentre, {0, 0}, {960, 140});
        // The component sits on the bar and not on the mark, because the mark is the object that
        // gets hidden.
        auto* sync = bar->addComponent<SyncMark>();
        sync->mark = mark->gameObject();
        sync->note = note->gameObject();
        // Asks the database each time it is called, so the mark can follow the state of the
        // record. The lambda keeps the raw pointer, which ties its life to that of the account's
        // database.
        sync->unsynced = [auth] { return auth->unsynced(); };
        mark->gameObject()->addComponent<ButtonBase>()->addListener([sync] { sync->showNote(); });
        sync->mark->setActive(false);
    }

    // The hub gets the bar and also its coin and level labels directly, so both it and
    // Global_Topbar point at the same Text objects. Replacing a label means updating both places.
    m.dm->global_Topbar = tb;
    m.dm->txt_CoinValue = tb->txt_CoinValue;
    m.dm->txt_levelOn = tb->txt_levelOn;
}

// Lays the home page out in two columns of widgets, "Hero" above and "Play" below, both measured
// from the same top edge. Needs mainCanvas, ui and dm set in Menu.
void buildMainMenu(Scene& s, Menu& m) {
    GameObject* home = stretched(s, "MainMenu", m.mainCanvas->transform());
    m.ui->mainMenu = home;
    GameObject* col = column(s, "Column", home->transform());
    // Two bands: side by side on a wide screen, one above the other on a phone.
    Transform* t = column(s, "Hero", col->transform())->transform();
    Transform* play = column(s, "Play", col->transform())->transform();
    // Kept in Menu so that other builders can add their own rows to either band, as the rewards
    // and the level lists do.
    m.homeHero = t;
    m.homePlay = play;
    auto* wide = col->addComponent<WideLayout>();
    // Each block names its column and then the stretch of y it occupies. The hero's 240 to 790
    // takes in the emblem, whose top is at 245, and the subtitle, which ends at 775; the other's
    // 780 to 1665 runs from the variant caption to the help button, ending at 1653. A row placed
    // outside these ranges needs them widened.
    wide->blocks = {{t->gameObject()->rect(), 0, 240, 790, 1000}, {play->gameObject()->rect(), 1, 780, 1665, 1000}};
    wide->marginTop = kTopBar;
    wide->marginBottom = kBottomBar + 70;  // and the ticker
    UI_Manager* ui = m.ui;
    DataManager* dm = m.dm;
    // Looked up once, here, and captured by the buttons below. It may be null, and then the views
    // open without the slide; an animator added to the canvas after this line would not be
    // noticed.
    auto* slide = m.mainCanvas->getComponent<FullViewAnimator>();

    // Gives an object its entrance: a fade, joined by a vertical move for the lines of text or by
    // growth on both axes for round things and buttons.
    auto comeIn = [](GameObject* g, bool slideDown) {
        auto* a = g->addComponent<uiAnimator>();
        a->animAlpha = true;
        if (slideDown)
            a->animY = true;
        else
            a->animScaleX = a->animScaleY = true;
    };
    Image* emblem = image(s, "Emblem", t, "menu/board", {1, 1, 1, 1}, kTop, {0, 390}, {290, 290});
    comeIn(emblem->gameObject(), false);
    Text* title = label(s, "GameName", t, "Tivolan", 170, colour::gold, kTop, {0, 635}, {1000, 200}, TextAlign::Center,
                        true);
    comeIn(title->gameObject(), true);
    Text* sub = label(s, "Subtitle", t, "Carrom for everyone", 50, colour::muted, kTop, {0, 740}, {1000, 70});
    // The entrance is put on the row and the shaker on the button inside it, so the two effects
    // work on different objects and do not overwrite each other.
    comeIn(sub->gameObject(), true);
    // The rewards' round button, the shop's twin on the other side of the emblem.
    GameObject* rewardsRow = element(s, "RewardsRow", t, kTop, {-380, 430}, {210, 250});
    comeIn(rewardsRow, false);
    // A corner radius of 95 on a 190 unit square makes a full circle.
    Image* gift = box(s, "RewardsButton", rewardsRow->transform(), colour::green, kTop, {0, 95}, {190, 190}, 95);
    image(s, "Icon", gift->transform(), "icons/gift", colour::cream, kCentre, {0, -4}, {110, 110});
    label(s, "Caption", gift->transform(), "Rewards", 44, colour::goldLight, kCentre, {0, 129}, {230, 56}, TextAlign::Center,
          true);
    m.rewardsButton = gift->gameObject()->addComponent<ButtonBase>();  // the rewards wire it
    gift->gameObject()->addComponent<ButtonShaker>();

    t = play;
    // A separate element gives the row's VariantSwitch an object of its own. Anchor and pivot are
    // then moved to the top centre with no offset, so that 910 inside it is the same height as 910
    // in the play band.
    GameObject* variant = element(s, "Variant", t, kTop, {0, 0}, {1080, 1200});
    variant->rect()->anchorMin = {0.5f, 0};
    variant->rect()->anchorMax = {0.5f, 0};
    variant->rect()->pivot = {0.5f, 0};
    variantRow(s, variant->transform(), 910, ui);

    struct Entry {
        const char* name;
        const char* caption;
        float y;
        std::function<void()> go;
    };
    // The lambdas read dm->cpuView and dm->localView when tapped, not now, so this page can be
    // built before the views exist. Each shows its view first and then slides it in.
    const Entry entries[] = {
        {"CpuButton", "Play vs Computer", 1050,
         [dm, slide] {
             dm->showCpuView();
             if (slide) slide->animateViewTowardsScreen(dm->cpuView);
         }},
        {"LocalButton", "Local Match", 1195,
         [dm, slide] {
             dm->showLocalView();
             if (slide) slide->animateViewTowardsScreen(dm->localView);
         }},
    };
    // The animator sits on a wrapping row whose centre is the button's centre. The rows are 145
    // apart and 130 high, which leaves 15 units between them.
    for (const Entry& e : entries) {
        GameObject* row = element(s, std::string(e.name) + "Row", t, kTop, {0, e.y}, {800, 130});
        comeIn(row, false);
        button(s, e.name, row->transform(), e.caption, kCentre, {0, 0}, {800, 130}, colour::gold, e.go);
    }
    // Practice and the online rooms side by side, each in its own row so that each comes in
    // about its own centre; the rooms need the network.
    GameObject* practiceRow = element(s, "PracticeButtonRow", t, kTop, {-205, 1340}, {390, 130});
    comeIn(practiceRow, false);
    button(s, "PracticeButton", practiceRow->transform(), "Practice", kCentre, {0, 0}, {390, 130}, colour::gold,
           [ui] { ui->startPracticeMatch(); });
    GameObject* onlineRow = element(s, "OnlineButtonRow", t, kTop, {205, 1340}, {390, 130});
    comeIn(onlineRow, false);
    button(s, "OnlineButton", onlineRow->transform(), "Online", kCentre, {0, 0}, {390, 130}, colour::gold,
           [dm, slide] {
               dm->showMultiplayerView();
               if (slide) slide->animateViewTowardsScreen(dm->onlineRoomsView);
           })
        ->gameObject()
        ->addComponent<ButtonNeedsInternet>();
    // (The level lists' row sits at 1485, from HomeSceneLevels.cpp.)
    GameObject* helpRow = element(s, "HowToPlayRow", t, kTop, {0, 1605}, {540, 96});
    comeIn(helpRow, false);
    button(s, "HowToPlayButton", helpRow->transform(), "How to Play", kCentre, {0, 0}, {540, 96},
           colour::woodLight, [ui] { ui->howToPages->show(); }, colour::cream);

    // A line of tips running along the bottom.
    GameObject* strip = bottomStrip(s, "Ticker", home->transform(), 70, kBottomBar);
    strip->addComponent<Image>()->color = Color(0, 0, 0, 0.35f);
    // The escapes are the three UTF-8 bytes of a bullet. A hex escape in C++ swallows all hex
    // digits that follow, so the space after each \xA2 is needed: a letter such as C right behind
    // it would become part of the number.
    Text* tips = label(s, "Tips", strip->transform(),
                       "Pocket all your men before your rival does   \xE2\x80\xA2   Cover the queen with your very next man   "
                       "\xE2\x80\xA2   Freestyle: every man counts for whoever pockets it   \xE2\x80\xA2   "
                       "Black & White: each player owns one colour   \xE2\x80\xA2   ",
                       38, colour::muted, {0, 0.5f}, {0, 0}, {1000, 70}, TextAlign::Left);
    // With the pivot on the left edge, the position means where the line begins, and a change of
    // width moves only its right end.
    tips->gameObject()->rect()->pivot = {0, 0.5f};
    tips->gameObject()->addComponent<MarqueController>();
}

// Fills four hidden views under the main canvas. `c` is reused for the content of each in turn, so
// the widgets of one view must all be added before the next call to view(), and no lambda may
// capture it by reference.
void buildViews(Scene& s, Menu& m) {
    Transform* canvas = m.mainCanvas->transform();
    UI_Manager* ui = m.ui;
    DataManager* dm = m.dm;
    GameObject* c = nullptr;

    // Local: two players on this device, with their names.
    GameObject* local = view(s, "LocalView", canvas, &c);
    auto* ls = local->addComponent<LocalScript>();
    label(s, "Header", c->transform(), "Two players, one device", 58, colour::cream, kTop, {0, 330}, {1000, 80},
          TextAlign::Center, true);
    // The address of the script's field is passed, so the script has its avatar as soon as the
    // card is made.
    GameObject* p1 = playerCard(s, "Player1", c->transform(), -280, &ls->p1Img);
    GameObject* p2 = playerCard(s, "Player2", c->transform(), 280, &ls->p2Img);
    label(s, "Caption", p1->transform(), "Player 1", 40, colour::muted, kCentre, {0, 70}, {400, 60});
    label(s, "Caption", p2->transform(), "Player 2", 40, colour::muted, kCentre, {0, 70}, {400, 60});
    ui->input_p1 = nameField(s, "NameField", p1->transform(), "Player 1", kCentre, {0, 185}, {410, 110});
    ui->input_p2 = nameField(s, "NameField", p2->transform(), "Player 2", kCentre, {0, 185}, {410, 110});
    // Counts on nameField having put a NameFieldFit on the object; the result is not checked. The
    // cap of 44 keeps names within the narrow field of a card.
    for (InputField* f : {ui->input_p1, ui->input_p2}) f->gameObject()->getComponent<NameFieldFit>()->maxSize = 44;
    // Copies of the pointers filled in by playerCard above, so this has to come after both cards.
    ui->localP1Img = ls->p1Img;
    ui->localP2Img = ls->p2Img;
    label(s, "Versus", c->transform(), "VS", 72, colour::gold, kTop, {0, 730}, {140, 100}, TextAlign::Center, true);
    variantRow(s, c->transform(), 1210, ui);
    playButton(s, c->transform(), [ui] { ui->startLocalMultiplayer(); });
    label(s, "Hint", c->transform(), "Tap a name to change it", 38, colour::muted, kTop, {0, 1570}, {1000, 60});
    twoColumns(c, 1000);
    dm->localView = local;

    // Computer: the player against the computer.
    GameObject* cpu = view(s, "CpuView", canvas, &c);
    // Only the player's name label is kept in the script, as it changes; the opponent's is the
    // fixed word "CPU".
    auto* cs = cpu->addComponent<CpuScript>();
    label(s, "Header", c->transform(), "Beat the computer", 58, colour::cream, kTop, {0, 330}, {1000, 80},
          TextAlign::Center, true);
    GameObject* me = playerCard(s, "Player", c->transform(), -280, &cs->p1Img);
    GameObject* bot = playerCard(s, "Computer", c->transform(), 280, &cs->p2Img);
    cs->p1Name = label(s, "Name", me->transform(), "", 48, colour::cream, kCentre, {0, 130}, {420, 80}, TextAlign::Center,
                       true);
    label(s, "Name", bot->transform(), "CPU", 48, colour::cream, kCentre, {0, 130}, {420, 80}, TextAlign::Center, true);
    label(s, "Versus", c->transform(), "VS", 72, colour::gold, kTop, {0, 730}, {140, 100}, TextAlign::Center, true);
    variantRow(s, c->transform(), 1210, ui);
    computerLevelRow(s, c->transform(), 1400);
    playButton(s, c->transform(), [ui] { ui->startAiMatch(); }, 1600);
    twoColumns(c, 1000);
    dm->cpuView = cpu;

    // Settings: the three switches, the privacy policy and the version.
    GameObject* settings = view(s, "SettingsView", canvas, &c);
    Image* card = box(s, "Switches", c->transform(), colour::card, kTop, {0, 620}, {920, 640}, 50, false);
    // The switches know nothing of the menu's music. The menu hooks itself in here, so a tap on
    // the music switch reaches UI_Manager through this callback.
    buildSettingsSwitches(s, card->transform())->musicChanged = [ui] { ui->playMenuMusic(); };
    // What the consent panel asked, to change at any time.
    Image* choices = box(s, "Consent", c->transform(), colour::card, kTop, {0, 1100}, {920, 300}, 50, false);
    auto* consent = choices->gameObject()->addComponent<ConsentSettings>();
    // switchRow hands back the object for the off state, which ConsentSettings keeps, while the
    // tap calls back into the same component. The component is therefore created before its rows.
    consent->analyticsOff = switchRow(s, choices->transform(), "Usage log on this device", kTop, {0, 80}, {860, 130},
                                      [consent] { consent->toggleAnalytics(); });
    consent->personalAdsOff = switchRow(s, choices->transform(), "Personalised ads", kTop, {0, 220}, {860, 130},
                                        [consent] { consent->togglePersonalAds(); });
    // Passes the new choice on to the running service. The app controller is a pointer that may be
    // null, hence the check; the ads controller is reached through a function and needs none.
    consent->analyticsChanged = [](bool on) {
        if (AppController::Instance) AppController::Instance->setAnalyticsConsent(on);
    };
    consent->personalAdsChanged = [](bool on) { AdsController::Instance().setPersonalizedAds(on); };

    // Made without an action because its handler is a component on the button's own object, which
    // exists only once the button does. The listener is added afterwards; the support, rating and
    // share buttons follow the same order.
    auto* privacy = button(s, "PrivacyButton", c->transform(), "Privacy", kTop, {-300, 1340}, {280, 120},
                           colour::woodLight, nullptr, colour::cream);
    auto* pa = privacy->gameObject()->addComponent<Btn_PrivacyAction>();
    privacy->addListener([pa] { pa->openPrivacyPolicy(); });
    auto* support = button(s, "SupportButton", c->transform(), "Support", kTop, {0, 1340}, {280, 120},
                           colour::woodLight, nullptr, colour::cream);
    auto* mail = support->gameObject()->addComponent<Support>();
    support->addListener([mail] { mail->SendEmail(); });
    // A link button with no link of its own: the game's page in the store, to rate it.
    auto* rate = button(s, "RateButton", c->transform(), "Rate us", kTop, {300, 1340}, {280, 120},
                        colour::woodLight, nullptr, colour::cream);
    auto* link = rate->gameObject()->addComponent<OpenUrl>();
    rate->addListener([link] { link->openUrl(); });
    // Three to a row: their captions shrink to their buttons.
    for (ButtonBase* b : {privacy, support, rate}) {
        // The captions start from at most 48 and may shrink to 24, since a button here is only 280
        // wide. At -300, 0 and 300 the three leave gaps of 20.
        auto* fit = b->transform()->find("Text")->gameObject()->addComponent<FittedText>();
        fit->maxSize = 48.0f;
        fit->minSize = 24.0f;
    }
    auto* share = button(s, "ShareButton", c->transform(), "Share", kTop, {-230, 1480}, {440, 120}, colour::green, nullptr,
                         colour::cream);
    auto* sharer = share->gameObject()->addComponent<ShareDialogAndroid>();
    share->addListener([sharer] { sharer->ShareText(); });
    Image* shareToast = box(s, "ShareToast", c->transform(), colour::ink, kTop, {0, 1480}, {900, 110}, 40, false);
    // The toast lies on the same line as the share and sign-in buttons, so it and its text let
    // taps pass.
    shareToast->raycastTarget = false;
    sharer->toastView = shareToast->gameObject();
    sharer->toastText = label(s, "Text", shareToast->transform(), "", 38, colour::cream, {0.5f, 0.5f}, {0, 0},
                              {860, 100}, TextAlign::Center, true);
    sharer->toastText->raycastTarget = false;
    Text* version = label(s, "Version", c->transform(), "", 38, colour::muted, kTop, {0, 1670}, {800, 60});
    version->gameObject()->addComponent<Txt_VersionSync>()->label = version;
    // The social login: a name, a photo, and the record in the cloud.
    ButtonBase* signIn = button(s, "SignInButton", c->transform(), "Sign In", kTop, {230, 1480}, {440, 120}, colour::gold,
                                [dm] { dm->initiateFbLogin(); });
    // The hub keeps the caption itself, not the button, so it can change the wording when the
    // login state changes. It depends on the button's child being named "Text".
    dm->txt_SignInButton = signIn->transform()->find("Text")->gameObject()->getComponent<Text>();
    dm->txt_SignedIn = label(s, "SignedIn", c->transform(), "Playing as a guest", 38, colour::muted, kTop, {0, 1595},
                             {800, 60});
    twoColumns(c, 1000);
    dm->settingsView = settings;

    // Profile: the player, the equipment in use and the statistics.
    GameObject* profile = view(s, "ProfileView", canvas, &c);
    // The manager sits on the view's root and its row fields are filled in as the widgets are
    // made. The labels hold blanks or zeros until it writes the real values.
    auto* pm = profile->addComponent<ProfileManager>();
    Transform* r1 = box(s, "Row1", c->transform(), colour::card, kTop, {0, 430}, {920, 340}, 50, false)->transform();
    image(s, "Ring", r1, "ui/disc", colour::gold, {0, 0.5f}, {150, 0}, {250, 250});
    pm->row_1.profileImage = image(s, "Picture", r1, "avatars/1", {1, 1, 1, 1}, {0, 0.5f}, {150, 0}, {232, 232});
    pm->row_1.txt_Name = label(s, "Name", r1, "", 56, colour::cream, {0, 0.5f}, {505, -95}, {390, 80}, TextAlign::Left,
                               true);
    button(s, "EditButton", r1, "Edit", {1, 0.5f}, {-110, -95}, {180, 86}, colour::gold, [pm] { pm->showProfilePopup(); },
           colour::ink, "icons/edit");
    label(s, "LevelCaption", r1, "Level", 42, colour::muted, {0, 0.5f}, {370, -5}, {140, 60}, TextAlign::Left);
    pm->row_1.txt_levelOn = label(s, "Level", r1, "0", 42, colour::goldLight, {0, 0.5f}, {520, -5}, {140, 60},
                                  TextAlign::Left, true);
    box(s, "BarBack", r1, colour::field, {0, 0.5f}, {570, 70}, {540, 44}, 22, false);
    // Drawn over the empty bar with the same position and size. The horizontal fill reveals part
    // of it, from 0 for none to 1 for the full width, so progress changes fillAmount and not the
    // width.
    Image* fill = box(s, "BarFill", r1, colour::gold, {0, 0.5f}, {570, 70}, {540, 44}, 22, false);
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = 0;
    pm->row_1.progressMain = fill;
    pm->row_1.txt_currentXp = label(s, "Xp", r1, "", 36, colour::muted, {0, 0.5f}, {570, 125}, {540, 50});
    pm->row_1.uid = label(s, "Uid", r1, "", 30, colour::muted, {1, 0.5f}, {-110, 130}, {200, 40});

    Transform* r2 = box(s, "Row2", c->transform(), colour::card, kTop, {0, 780}, {920, 320}, 50, false)->transform();
    label(s, "StrikerCaption", r2, "Striker", 42, colour::muted, kCentre, {-230, -115}, {400, 60});
    pm->row_2A.strikerImage = image(s, "Striker", r2, "strikers/0", {1, 1, 1, 1}, kCentre, {-230, 30}, {180, 180});
    pm->row_2A.txt_Striker = label(s, "StrikerName", r2, "", 34, colour::cream, kCentre, {-230, 140}, {400, 44});
    pm->row_2A.txt_StrikerType = label(s, "StrikerType", r2, "", 30, colour::muted, kCentre, {-230, 140}, {400, 44});
    label(s, "PucksCaption", r2, "Pucks", 42, colour::muted, kCentre, {230, -115}, {400, 60});
    // The order of this list matters: the queen is at index 0 and the ring of six follows at 1 to
    // 6.
    pm->row_2B.coinsImageList.push_back(image(s, "Puck0", r2, "pucks/0/queen", {1, 1, 1, 1}, kCentre, {230, 30}, {66, 66}));
    for (int i = 0; i < 6; ++i) {
        // Steps of 60 degrees on a circle of radius 74 about the queen. For i = 0 the puck is at
        // (304, 30), for i = 1 at about (267, 94). On a ring of six, neighbours stand as far apart
        // as the radius, so pucks 64 wide leave gaps of 10. Even steps are black and odd ones
        // white.
        float a = float(i) * 3.14159265f / 3.0f;
        pm->row_2B.coinsImageList.push_back(image(s, "Puck" + std::to_string(i + 1), r2, i % 2 ? "pucks/0/white" : "pucks/0/black",
                                                  {1, 1, 1, 1}, kCentre, {230 + 74 * std::cos(a), 30 + 74 * std::sin(a)},
                                                  {64, 64}));
    }
    pm->row_2B.coinsColorName = label(s, "PucksName", r2, "", 30, colour::muted, kCentre, {230, 140}, {400, 44});

    Transform* r3 = box(s, "Stats", c->transform(), colour::card, kTop, {0, 1250}, {920, 580}, 50, false)->transform();
    // The value is a pointer to the manager's field, so the loop below can store each new label
    // where it belongs, though the fields are spread over two rows of the manager.
    struct Stat {
        const char* caption;
        Text** value;
    };
    const Stat stats[] = {{"Games Won", &pm->row_4.txt_gamesWon},
                          {"Win Rate", &pm->row_4.txt_winRate},
                          {"Win Streak", &pm->row_4.txt_winStreak},
                          {"Best Streak", &pm->row_4.txt_bestStreak},
                          {"Total Winnings", &pm->row_3.txt_totalWinnings},
                          {"Rating", &pm->row_4.txt_rating}};
    for (int i = 0; i < 6; ++i) {
        // Centres the six lines on the card: y runs from -235 for the first to 235 for the last,
        // 94 apart. The loop's bound has to match the length of the table.
        float y = -235.0f + 94.0f * float(i);
        label(s, stats[i].caption, r3, stats[i].caption, 46, colour::muted, {0, 0.5f}, {290, y}, {500, 80},
              TextAlign::Left);
        *stats[i].value = label(s, std::string(stats[i].caption) + " Value", r3, "0", 50, colour::cream, {1, 0.5f},
                                {-250, y}, {440, 80}, TextAlign::Right, true);
        // A thin rule half a step below the line, thus midway to the next one; the last line has
        // no next and gets none.
        if (i < 5) image(s, "Line", r3, "", Color(1, 1, 1, 0.08f), kCentre, {0, y + 47}, {840, 3});
    }
    // On a wide screen the player and the equipment on one side, the statistics on the other.
    auto* wideProfile = c->addComponent<WideLayout>();
    // The columns are named one by one here instead of being split by height as in the other
    // views: 0 for the player and the equipment, 1 for the statistics.
    wideProfile->blocks = {{r1->gameObject()->rect(), 0}, {r2->gameObject()->rect(), 0}, {r3->gameObject()->rect(), 1}};
    wideProfile->marginTop = kTopBar;
    wideProfile->marginBottom = kBottomBar;
    dm->profileView = profile;
    dm->profileManager = pm;
    pm->strikerSpriteList = {"strikers/0"};
    // Each entry holds three sprites in the order queen, black, white. The first entries match the
    // pictures the widgets were created with.
    pm->puckSpriteList = {{"pucks/0/queen", "pucks/0/black", "pucks/0/white"}};
}

// Builds three equal tabs from a table. A tap lights the tab through BottomUI and then runs its
// action on the hub.
void buildBottomBar(Scene& s, Menu& m) {
    GameObject* bar = bottomStrip(s, "BottomBar", m.mainCanvas->transform(), kBottomBar);
    bar->addComponent<Image>()->color = Color(0.16f, 0.09f, 0.05f, 0.95f);
    bar->addComponent<BottomBar>();
    auto* ui = bar->addComponent<BottomUI>();
    GameObject* rim = topStrip(s, "Rim", bar->transform(), 6);
    rim->addComponent<Image>()->color = colour::gold;
    DataManager* dm = m.dm;
    struct Tab {
        const char* name;
        const char* icon;
        std::function<void()> go;
    };
    const Tab tabs[] = {{"Home", "icons/home", [dm] { dm->backButtonAction(); }},
                        {"Profile", "icons/profile", [dm] { dm->showProfileView(); }},
                        {"Settings", "icons/settings", [dm] { dm->showSettingsView(); }}};
    for (int i = 0; i < 3; ++i) {
        GameObject* cell = s.createObject(std::string(tabs[i].name) + "Tab", bar->transform());
        RectTransform* r = cell->addComponent<RectTransform>();
        // Each cell takes a third of the bar by its anchors, so the tabs keep equal shares at any
        // width: the middle one runs from 1/3 to 2/3. The float divisor matters, as integer
        // division would give 0 for the first tabs.
        r->anchorMin = {i / 3.0f, 0};
        r->anchorMax = {(i + 1) / 3.0f, 1};
        r->sizeDelta = {0, 0};
        auto* item = cell->addComponent<ButtonItem>();
        item->activeColor = colour::gold;
        item->inactiveColor = colour::muted;
        item->itemIcon = image(s, "Icon", cell->transform(), tabs[i].icon, colour::muted, kCentre, {0, -22}, {92, 92});
        item->itemText = label(s, "Text", cell->transform(), tabs[i].name, 38, colour::muted, kCentre, {0, 58}, {340, 50},
                               TextAlign::Center, true);
        auto* b = cell->addComponent<ButtonBase>();
        b->isOtherTarget = true;
        // Copied out of the table, which is gone once this function returns, and captured by value
        // together with the index.
        auto go = tabs[i].go;
        b->addListener([ui, i, go] {
            ui->Click_ButtonForIndex(i);
            go();
        });
        // The position in this list is the index the listener passes to Click_ButtonForIndex, so
        // items must be added in the order of the table.
        ui->buttonList.push_back(item);
    }
    // Lights Home at the start without running its action. It has to wait until the loop has
    // filled the list.
    ui->Click_ButtonForIndex(0);
    // Lets the hub reach the tabs too, for views that open by other ways, such as the avatar in
    // the top bar.
    m.dm->bottomUI = ui;
}

}  // namespace menu

// Builds the four switches to fill whatever parent it is given and returns their manager, so that
// the caller can hook in its own reactions, as the settings view does with musicChanged.
SettingsManager* buildSettingsSwitches(Scene& s, Transform* parent) {
    using namespace menu;
    GameObject* root = stretched(s, "SettingsSwitches", parent);
    root->rect()->stretch(30, 30, 30, 30);
    auto* sm = root->addComponent<SettingsManager>();
    // One line per switch: the manager's field that receives the "off" object and the member
    // function a tap calls. A new switch needs a line here and both of those in SettingsManager;
    // the rows resize by themselves.
    struct Row {
        const char* caption;
        const char* icon;
        GameObject** off;
        void (SettingsManager::*toggle)();
    };
    const Row rows[] = {{"Music", "icons/music", &sm->musicOff, &SettingsManager::toggleMusic},
                        {"Sound", "icons/sound", &sm->sfxOff, &SettingsManager::toggleSfx},
                        {"Vibration", "icons/vibrate", &sm->vibrateOff, &SettingsManager::toggleVibrate},
                        {"Aim guide", "icons/aim", &sm->aimGuideOff, &SettingsManager::toggleAimGuide}};
    constexpr int n = int(std::size(rows));
    for (int i = 0; i < n; ++i) {
        GameObject* row = s.createObject(std::string(rows[i].caption) + "Row", root->transform());
        RectTransform* r = row->addComponent<RectTransform>();
        // Each row takes an equal share of the height, less 16 for the gap. In the settings card,
        // 640 high with 30 off at top and bottom, a quarter is 145 and a row 129, enough for the
        // 100 unit switch.
        r->anchorMin = {0, float(i) / n};
        r->anchorMax = {1, float(i + 1) / n};
        r->sizeDelta = {0, -16};
        Image* bg = row->addComponent<Image>();
        bg->color = Color(1, 1, 1, 0.06f);
        auto* b = row->addComponent<ButtonBase>();
        // The member pointer is copied so that the lambda does not refer to the local table.
        auto toggle = rows[i].toggle;
        b->addListener([sm, toggle] { (sm->*toggle)(); });
        // The caption comes first: scripts tap the row by it.
        // Between the icon and the switch, whatever the row's width.
        Text* caption = label(s, "Text", row->transform(), rows[i].caption, 56, colour::cream, {0, 0.5f}, {340, 0},
                              {380, 100}, TextAlign::Left, true);
        RectTransform* cr = caption->gameObject()->rect();
        // Replaces the fixed place given to label above with one that stretches with the row. The
        // left edge is at 150, 20 past the icon; the width is the row's less 405, so the right
        // edge stops 255 short of the row's end, 20 before the switch. A row 860 wide gives the
        // caption 455.
        cr->anchorMin = {0, 0.5f};
        cr->anchorMax = {1, 0.5f};
        cr->pivot = {0, 0.5f};
        cr->anchoredPosition = {150, 0};
        cr->sizeDelta = {-150 - 255, 100};
        caption->gameObject()->addComponent<FittedText>()->maxSize = 56;
        image(s, "Icon", row->transform(), rows[i].icon, colour::gold, {0, 0.5f}, {85, 0}, {90, 90});
        Image* on = box(s, "Switch", row->transform(), colour::green, {1, 0.5f}, {-130, 0}, {210, 100}, 50);
        image(s, "Knob", on->transform(), "ui/disc", colour::cream, {1, 0.5f}, {-50, 0}, {80, 80});
        label(s, "State", on->transform(), "ON", 40, colour::cream, {0, 0.5f}, {60, 0}, {100, 60}, TextAlign::Center, true);
        // The grey plate is exactly as large as the green switch and lies on top of it, so showing
        // it reads as OFF and hiding it uncovers ON. The knobs sit at opposite ends, and one
        // object per row is all the manager has to toggle.
        Image* off = box(s, "Off", on->transform(), Color::rgb8(110, 96, 86), kCentre, {0, 0}, {210, 100}, 50);
        // The plate covers the switch, so it must let the tap through for the row to be turned on
        // again.
        off->raycastTarget = false;
        image(s, "Knob", off->transform(), "ui/disc", Color::rgb8(210, 200, 190), {0, 0.5f}, {50, 0}, {80, 80});
        label(s, "State", off->transform(), "OFF", 40, colour::cream, {1, 0.5f}, {-62, 0}, {110, 60}, TextAlign::Center,
              true);
        *rows[i].off = off->gameObject();
    }
    return sm;
}

}  // namespace scenes
