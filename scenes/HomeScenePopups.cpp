// The overlay of the menu: popups, the loading cover, the exit dialog and the how-to-play pages.
#include "menus/widgets/ButtonBase.h"
#include "menus/popups/CoinsPopup.h"
#include "menus/popups/ExitManager.h"
#include "menus/popups/PopupManager.h"
#include "menus/profile/ProfileManager.h"
#include "menus/popups/TutorialManager.h"
#include "menus/home/UI_Manager.h"
#include "menus/widgets/blinkingText.h"
#include "progress/Constants.h"
#include "menus/home/DataManager.h"
#include "scenes/HomeScene.h"

using namespace engine;

namespace scenes::menu {

namespace {

const Vec2 kCentre{0.5f, 0.5f};

// The text is returned so that popups with changing titles can start with an empty one and fill it
// in later.
Text* title(Scene& s, Transform* card, const std::string& text, float y) {
    return label(s, "Title", card, text, 66, colour::goldLight, kCentre, {0, y}, {820, 100}, TextAlign::Center, true);
}

// The box is centred on y: a height of 140 at y = 0 covers -70 to 70. Give longer texts more
// height and move y with it, or they run into their neighbours.
Text* body(Scene& s, Transform* card, const std::string& text, float y, float height = 200) {
    return label(s, "Body", card, text, 44, colour::cream, kCentre, {0, y}, {820, height});
}

}  // namespace

// Builds the popups hidden behind their managers' calls. The overlay must already carry its
// PopupManager, and the DataManager its ProfileManager. What is made later is drawn on top, so the
// order of the sections is also the order of the layers.
void buildPopups(Scene& s, Menu& m) {
    Transform* overlay = m.overlay->transform();
    auto* pm = m.overlay->getComponent<PopupManager>();
    UI_Manager* ui = m.ui;
    DataManager* dm = m.dm;
    ProfileManager* me = dm->profileManager;
    GameObject* bg = nullptr;

    // The profile popup: a picture to choose and the name.
    GameObject* profile = popup(s, "ProfilePopup", overlay, {960, 1480}, &bg);
    // The names card and bg are reused for each popup in turn, so the callbacks capture the
    // managers and neither of these two.
    Transform* card = bg->transform();
    title(s, card, "Edit Profile", -640);
    button(s, "CloseButton", card, "", kCentre, {400, -640}, {110, 110}, colour::woodLight,
           [me] { me->hideProfilePopup(); }, colour::cream, "icons/close");
    image(s, "Ring", card, "ui/disc", colour::gold, kCentre, {0, -440}, {250, 250});
    me->profilePopupMainImg = image(s, "Picture", card, "avatars/1", {1, 1, 1, 1}, kCentre, {0, -440}, {232, 232});
    label(s, "NameCaption", card, "Your name", 40, colour::muted, kCentre, {0, -265}, {700, 56});
    me->profilePopupName = nameField(s, "NameField", card, "Your name", kCentre, {0, -185}, {640, 110});
    label(s, "NameHint", card, "More than 3 letters", 34, colour::muted, kCentre, {0, -105}, {700, 50});
    // The position is the avatar's number: 0 is the social photo, 1 to 9 the drawn faces and 10
    // the placeholder. The loop below makes buttons for 0 to 9 only, so the placeholder cannot be
    // chosen.
    dm->avatarsSpriteList = {"avatars/social"};
    for (int i = 1; i <= 9; ++i) dm->avatarsSpriteList.push_back("avatars/" + std::to_string(i));
    dm->avatarsSpriteList.push_back("avatars/placeholder");
    // The social photo (index 0) stands beside the picture: a login while there is none.
    me->avatarBtnsList.assign(10, nullptr);
    // Sized before the loop, which writes by index. Button, tick and avatar number share the same
    // index.
    me->avatarTicks.assign(10, nullptr);
    for (int i = 0; i <= 9; ++i) {
        // Avatars 1 to 9 fill a grid of three by three. Number 5 gives column 1 and row 1, so x =
        // -250 + 250 = 0 and y = 60 + 200 = 260. For number 0 the column comes out as -1, but its
        // fixed place is used instead.
        int col = (i - 1) % 3, row = (i - 1) / 3;
        Vec2 at = i == 0 ? Vec2{300, -440} : Vec2{-250.0f + 250.0f * float(col), 60.0f + 200.0f * float(row)};
        GameObject* b = element(s, "Avatar" + std::to_string(i), card, kCentre, at, {180, 180});
        Image* pic = b->addComponent<Image>();
        pic->sprite = i == 0 ? "avatars/social" : "avatars/" + std::to_string(i);
        pic->preserveAspect = true;
        b->addComponent<ButtonBase>()->addListener([me, i] { me->setAvatarTemp(i); });
        // Sits on the lower right corner and reaches 7 units past the picture's edge (62 + 35
        // against 90). It is made after the picture's own image and starts hidden.
        GameObject* tick = element(s, "Tick", b->transform(), kCentre, {62, 62}, {70, 70});
        tick->addComponent<Image>()->sprite = "ui/disc";
        tick->getComponent<Image>()->color = colour::green;
        image(s, "Mark", tick->transform(), "icons/tick", colour::cream, kCentre, {0, 0}, {46, 46});
        tick->setActive(false);
        me->avatarBtnsList[size_t(i)] = b;
        me->avatarTicks[size_t(i)] = tick;
    }
    button(s, "SaveButton", card, "Save", kCentre, {0, 640}, {520, 130}, colour::green,
           [me] { me->saveProfileAction(); }, colour::cream);
    me->profilePopup = profile;

    // Rate us.
    GameObject* rate = popup(s, "RateUsPopup", overlay, {900, 760}, &bg);
    card = bg->transform();
    title(s, card, "Enjoying Tivolan?", -280);
    // The stars are only decoration, 120 apart and centred on the card. The rating itself begins
    // with the button below.
    for (int i = 0; i < 5; ++i)
        image(s, "Star", card, "icons/goldStar", {1, 1, 1, 1}, kCentre, {-240.0f + 120.0f * float(i), -150}, {110, 110});
    body(s, card, "A rating in the store helps\nother players find the game.", 0, 140);
    button(s, "RateButton", card, "Rate Now", kCentre, {0, 150}, {560, 130}, colour::gold, [ui] { ui->rateUsAction(); });
    button(s, "LaterButton", card, "Later", kCentre, {0, 280}, {400, 100}, colour::woodLight, [ui] { ui->hideRateUs(); },
           colour::cream);
    pm->rateUsPop = rate;

    // A message with one button.
    GameObject* msg = popup(s, "MessagePopup", overlay, {900, 700}, &bg);
    card = bg->transform();
    // One popup serves different messages, so its texts start empty. The locked room, for example,
    // passes four strings: a title, a header, a footer and the caption for the button.
    auto* mp = msg->addComponent<MessagePopup>();
    mp->title = title(s, card, "", -250);
    mp->messageHeader = body(s, card, "", -110, 120);
    mp->messageFooter = label(s, "Footer", card, "", 40, colour::muted, kCentre, {0, 20}, {820, 120});
    auto* ok = button(s, "OkButton", card, "OK", kCentre, {0, 220}, {480, 130}, colour::gold,
                      [pm] { pm->hideMessagePopup(); });
    // The caption is looked up by the child name "Text" so that each message can set its own.
    // Renaming that child in the button helper would leave nothing to find here.
    mp->buttonText = ok->transform()->find("Text")->gameObject()->getComponent<Text>();
    pm->messagePopup = mp;

    // A tap that cannot pay: the coins missing and the way to the reward cards, or no video yet.
    GameObject* coins = popup(s, "CoinsPopup", overlay, {900, 760}, &bg);
    card = bg->transform();
    // The link goes both ways: the popup can reach the manager, and the manager keeps the popup.
    // Both buttons are stored as objects because the popup has two cases to show.
    auto* cp = coins->addComponent<CoinsPopup>();
    cp->popups = pm;
    cp->title = title(s, card, "", -260);
    image(s, "Coin", card, "icons/coinPile", {1, 1, 1, 1}, kCentre, {0, -130}, {150, 120})->raycastTarget = false;
    cp->message = body(s, card, "", 10, 120);
    cp->offerButton = button(s, "GetCoinsButton", card, "Free coins", kCentre, {0, 160}, {520, 130}, colour::green,
                             [cp] { cp->offerAction(); }, colour::cream, "icons/gift")
                          ->gameObject();
    cp->closeButton = button(s, "CloseButton", card, "Close", kCentre, {0, 300}, {400, 100}, colour::woodLight,
                             [cp] { cp->hide(); }, colour::cream)
                          ->gameObject();
    pm->coinsPopup = cp;

    // A newer version.
    GameObject* upd = popup(s, "UpdatePopup", overlay, {900, 760}, &bg);
    card = bg->transform();
    auto* ua = upd->addComponent<UpdateAvailable>();
    ua->title = title(s, card, "Update Available", -280);
    ua->version = label(s, "Version", card, "", 48, colour::gold, kCentre, {0, -170}, {820, 70}, TextAlign::Center, true);
    ua->desc = body(s, card, "", -30, 180);
    // A starting value, so that the update button has an address to open before a particular one
    // is set.
    ua->appUrl = Constants::DEFAULT_URL;
    button(s, "UpdateButton", card, "Update", kCentre, {0, 150}, {520, 130}, colour::green,
           [pm] { pm->updateApplicationAction(); }, colour::cream);
    button(s, "LaterButton", card, "Later", kCentre, {0, 280}, {400, 100}, colour::woodLight,
           [pm] { pm->hideUpdateAvailable(); }, colour::cream);
    pm->updateAvailable = ua;

    // Leaving the game.
    GameObject* exitDialog = popup(s, "ExitPopup", overlay, {880, 640}, &bg);
    card = bg->transform();
    // The dialog is handed to UI_Manager, whereas the popups above are kept by PopupManager.
    auto* em = exitDialog->addComponent<ExitManager>();
    em->popups = m.popups;
    title(s, card, "Leave Tivolan?", -200);
    body(s, card, "See you soon at the board!", -70, 100);
    button(s, "QuitButton", card, "Quit", kCentre, {-190, 150}, {340, 130}, colour::red, [em] { em->Click_Okay(); },
           colour::cream);
    button(s, "StayButton", card, "Stay", kCentre, {190, 150}, {340, 130}, colour::gold, [em] { em->Hide(); });
    ui->exitManager = em;

    // The loading cover, above everything but the tutorial.
    GameObject* loading = stretched(s, "LoadingPopup", overlay);
    // Almost opaque and stretched over the overlay. Its image also takes taps, so the menu beneath
    // cannot be used while something loads.
    loading->addComponent<Image>()->color = Color(0.08f, 0.05f, 0.03f, 0.96f);
    image(s, "Emblem", loading->transform(), "menu/board", {1, 1, 1, 1}, kCentre, {0, -140}, {300, 300});
    Text* wait = label(s, "Text", loading->transform(), "Loading...", 64, colour::goldLight, kCentre, {0, 110}, {800, 100},
                       TextAlign::Center, true);
    wait->gameObject()->addComponent<blinkingText>();
    loading->setActive(false);
    // Two managers hold the same object. Whichever hides it hides it for the other as well.
    pm->loadingPop = loading;
    ui->loadingView = loading;
}

// Run this after the popups, so that the tutorial lies above the loading cover, and before the
// level lists, which add launchTutorialLevel to the manager if they find one.
void buildTutorial(Scene& s, Menu& m) {
    GameObject* root = stretched(s, "Tutorial", m.overlay->transform());
    auto* tm = root->addComponent<TutorialManager>();
    tm->popups = m.popups;
    DataManager* dm = m.dm;
    UI_Manager* ui = m.ui;
    // The list is looked up at the moment of the call, because it may be built after the tutorial.
    // Until then the callback does nothing.
    tm->showLevels = [dm] {
        if (dm->challengeLevelsView) dm->showLevelView();
    };
    tm->startPractice = [ui] { ui->startPracticeMatch(); };
    tm->hideMenus = [dm, ui] {
        ui->hideMainCanvas();
        dm->hideBottomBar();
    };
    dm->tutorialManager = tm;
    GameObject* bg = nullptr;

    // Captures by reference, which holds because it is used only while this function runs. The
    // callbacks that stay behind on the buttons copy the manager's pointer instead.
    auto page = [&](const std::string& name, const std::string& head, const std::string& text,
                    const std::string& action, std::function<void()> go, bool withSkip) {
        GameObject* p = popup(s, name, root->transform(), {940, 1000}, &bg);
        Transform* card = bg->transform();
        image(s, "Emblem", card, "menu/board", {1, 1, 1, 1}, kCentre, {0, -330}, {240, 240});
        title(s, card, head, -150);
        body(s, card, text, 40, 260);
        button(s, "NextButton", card, action, kCentre, {0, 300}, {520, 130}, colour::gold, std::move(go));
        if (withSkip)
            button(s, "SkipButton", card, "Skip", kCentre, {0, 420}, {320, 90}, colour::woodLight,
                   [tm] { tm->skipTutorial(); }, colour::cream);
        return p;
    };
    tm->tutorialStartPage = page("StartPage", "Welcome to Tivolan!",
                                 "Learn carrom on the\nfirst level.", "Start",
                                 [tm] { tm->startPageNextAction(); }, true);
    tm->tutorialPage1 = page("Page1", "How to win",
                             "Pocket your men before your rival.\nThe red queen counts only when\nyou cover it with your next man.",
                             "Next", [tm] { tm->page1ButtonAction(); }, true);
    tm->tutorialPage2 = page("Page2", "Your first level",
                             "Level 1 starts now.\nThe tips on the board show\nyou the way.", "Play",
                             [tm] { tm->page2ButtonAction(); }, true);
    // Relies on the popup helper naming its card "Bg". At 175 and 90 high, the button ends at 220,
    // just above the top edge of "Play" at 235.
    button(s, "PracticeButton", tm->tutorialPage2->transform()->find("Bg"), "Practice board first", kCentre, {0, 175},
           {520, 90}, colour::woodLight, [tm] { tm->practiceBoardAction(); }, colour::cream);

    // Pages over the match: a card the match places clear of the board, with a pointer to the
    // striker and its slider (here over the far half of the board, for a match that places nothing).
    auto tip = [&](const std::string& name, const std::string& text, const std::string& action,
                   std::function<void()> go) {
        // Unlike the pages above, this one has no backdrop, so the match stays visible around the
        // card. The card takes the name "Bg" too, and covers -440 to -140 above the middle.
        GameObject* p = stretched(s, name, root->transform());
        Image* card = box(s, "Bg", p->transform(), colour::woodDark, {0.5f, 0.5f}, {0, -290}, {960, 300}, 50);
        label(s, "Body", card->transform(), text, 44, colour::cream, kCentre, {0, -45}, {880, 170});
        button(s, "NextButton", card->transform(), action, kCentre, {0, 85}, {360, 96}, colour::gold, std::move(go));
        // Starts hidden at the centre, with a nominal size. It lets taps through, since it points
        // at the striker that the player is being asked to touch.
        Image* pointer = image(s, "Pointer", p->transform(), "board/guide_arrow", colour::gold, kCentre, {0, 0}, {70, 150});
        pointer->raycastTarget = false;
        pointer->preserveAspect = false;  // the match stretches it to reach the striker
        pointer->gameObject()->setActive(false);
        // A tip shows only when both it and the tutorial's root are active.
        p->setActive(false);
        return p;
    };
    tm->tutorialPage3 = tip("Page3", "Slide the striker along\nthe baseline to place it.", "Got it",
                            [tm] { tm->page3Action(); });
    tm->tutorialPage4 = tip("Page4", "Touch the striker, pull back to aim\nand set the power, then let go.", "Done",
                            [tm] { tm->page4Action(); });
    // Switched off last, with the pages complete. The manager sits on this root but can still be
    // called through the DataManager's pointer while it is off.
    root->setActive(false);
}

}  // namespace scenes::menu
