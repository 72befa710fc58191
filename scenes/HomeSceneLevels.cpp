// The two level lists of the menu ("Levels" and "New Levels"): pages of cards, the level preview,
// the skill shots' explanation, and their buttons on the home view.
#include <cassert>
#include "levels/LevelCardBtn.h"
#include "levels/LevelCardHolder.h"
#include "levels/LevelManager.h"
#include "levels/LevelSet.h"
#include "levels/SkillShotManager.h"
#include "levels/WhichTargetView.h"
#include "menus/widgets/ButtonBase.h"
#include "menus/home/DataManager.h"
#include "menus/widgets/FullViewAnimator.h"
#include "menus/popups/TutorialManager.h"
#include "menus/widgets/uiAnimator.h"
#include "menus/widgets/uiTabAnimate.h"
#include "rules/BoardDimensions.h"
#include "menus/widgets/TextFit.h"
#include "menus/widgets/WideLayout.h"
#include "scenes/HomeScene.h"

using namespace engine;

namespace scenes::menu {

namespace {

// Anchors are fractions of the parent, and y grows downwards: {0, 300} from kTop lies 300 units
// below the top edge, while a negative y from kCentre lies above the middle.
const Vec2 kTop{0.5f, 0.0f};
const Vec2 kCentre{0.5f, 0.5f};

// A card is smaller than its step, which leaves gaps of 24 between columns (250 - 226) and 40
// between rows (330 - 290). Four steps of 250 make up the holder's width of 1000.
constexpr Vec2 kCardSize{226, 290};
constexpr float kCardStepX = 250;
constexpr float kCardStepY = 330;
// Measured to the middle of the holder. At 990 high it spans 355 to 1345, between the page texts,
// which end at 335, and the page buttons, which begin at 1375.
constexpr float kHolderY = 850;
// Comes to about 94.4 canvas units for one world unit (680 / 7.2).
constexpr float kPreviewBoard = 680;  // canvas units across the board picture (7.2 world units)
constexpr int kPreviewPieces = 48;    // more than any layout holds

// The CanvasGroup and the tab animation go on Content and not on the view, so they act on the
// items and leave the background alone. The caller gets the view back for its manager component,
// and Content through the out pointer.
GameObject* listView(Scene& s, const std::string& name, Transform* parent, GameObject** content) {
    GameObject* v = stretched(s, name, parent);
    v->addComponent<Image>()->sprite = "menu/background";
    *content = column(s, "Content", v->transform());
    (*content)->addComponent<CanvasGroup>();
    (*content)->addComponent<uiTabAnimate>()->forGroup = true;
    v->setActive(false);
    return v;
}

// Builds card i of a page, counted from 0, left to right and then down. A card belongs to a place
// on the page and not to a level, so its number stays empty here.
LevelCardBtn* card(Scene& s, Transform* holder, int i, LevelManager* lm) {
    // Integer division and remainder give row and column, then both are centred on the holder.
    // Card 6 is column 2, row 1: x = (2 - 1.5) * 250 = 125 and y = (1 - 1) * 330 = 0.
    const float x = (float(i % 4) - 1.5f) * kCardStepX, y = (float(i / 4) - 1.0f) * kCardStepY;
    Image* bg = box(s, "Card" + std::to_string(i + 1), holder, colour::wood, kCentre, {x, y}, kCardSize, 40);
    GameObject* g = bg->gameObject();
    auto* c = g->addComponent<LevelCardBtn>();
    auto* b = g->addComponent<ButtonBase>();
    c->button = b;
    b->addListener([lm, c] { lm->launchLevelBtnAction(c); });
    // The number comes first: scripts tap a card by it.
    c->levelNumber = label(s, "Number", g->transform(), "", 100, colour::cream, kCentre, {0, -30},
                           {kCardSize.x - 24, 130}, TextAlign::Center, true);
    // Four figures (level 1000 on) take a smaller size inside the card.
    c->levelNumber->gameObject()->addComponent<FittedText>()->maxSize = 100;
    // Addresses of the card's own fields, so that the loop below can fill star1 to star3 and their
    // holders by index.
    GameObject** stars[3] = {&c->star1, &c->star2, &c->star3};
    GameObject** holders[3] = {&c->star1Holder, &c->star2Holder, &c->star3Holder};
    for (int k = 0; k < 3; ++k) {
        // The stars stand at x = -62, 0 and 62, the middle one 8 units lower than its neighbours.
        // The dark slot is made before the gold star at the same spot, so the star covers it when
        // shown.
        const float sx = float(k - 1) * 62, sy = k == 1 ? 80.0f : 72.0f;
        *holders[k] = image(s, "StarSlot" + std::to_string(k + 1), g->transform(), "icons/star", Color(0, 0, 0, 0.3f),
                            kCentre, {sx, sy}, {58, 58})->gameObject();
        *stars[k] = image(s, "Star" + std::to_string(k + 1), g->transform(), "icons/goldStar", {1, 1, 1, 1}, kCentre,
                          {sx, sy}, {58, 58})->gameObject();
    }
    // The next level is the gold card.
    c->background = bg;
    // Two pairs of colours that must be changed together: cream text reads on wood, dark ink reads
    // on gold.
    c->idleColor = colour::wood;
    c->nextColor = colour::gold;
    c->idleTextColor = colour::cream;
    c->nextTextColor = colour::ink;
    // A locked card is darkened under a padlock.
    Image* lock = box(s, "Lock", g->transform(), Color(0.08f, 0.04f, 0.02f, 0.72f), kCentre, {0, 0}, kCardSize, 40, false);
    // The cover is as large as the card and lies over it. If it took taps, they would stop here
    // and not reach the card's button, and launchLevelBtnAction would not hear of a tap on a
    // locked card.
    lock->raycastTarget = false;
    image(s, "Padlock", lock->transform(), "icons/lock", colour::muted, kCentre, {0, 68}, {92, 92})->raycastTarget = false;
    c->lockImage = lock->gameObject();
    return c;
}

// Each list gets a preview of its own, tied to its manager by the two button callbacks. It hangs
// on the overlay, not in the list, so it is drawn over the whole menu. The view component sits on
// the popup's inner card, and that component is what the caller keeps.
WhichTargetView* preview(Scene& s, Menu& m, const std::string& name, LevelManager* lm) {
    GameObject* bg = nullptr;
    GameObject* root = popup(s, name, m.overlay->transform(), {900, 1380}, &bg);
    Transform* t = bg->transform();
    auto* v = bg->addComponent<WhichTargetView>();
    v->title = label(s, "Title", t, "", 74, colour::goldLight, kCentre, {0, -580}, {700, 100}, TextAlign::Center, true);
    button(s, "CloseButton", t, "", {1, 0}, {-80, 80}, {100, 100}, colour::woodLight, [lm] { lm->whichTargetCloseAction(); },
           colour::cream, "icons/close");

    Image* boardImg = image(s, "Board", t, "board/surface", {1, 1, 1, 1}, kCentre, {0, -130}, {kPreviewBoard, kPreviewBoard});
    boardImg->raycastTarget = false;
    v->board = boardImg->gameObject()->rect();
    // A pool made once, so showing a layout needs no new objects. The pieces are children of the
    // board picture and anchored to its centre, which makes their positions relative to the board.
    // Each waits hidden, with no sprite and a nominal size.
    for (int i = 0; i < kPreviewPieces; ++i) {
        Image* piece = image(s, "Piece", boardImg->transform(), "", {1, 1, 1, 1}, kCentre, {0, 0}, {10, 10});
        piece->raycastTarget = false;
        piece->gameObject()->setActive(false);
        v->pieceImages.push_back(piece);
    }
    // The order counts: 0 to 2 are black, white and queen, 3 to 5 share the round obstacle's
    // picture and 6 to 8 the square one's. Dropping a repeated entry would shift those after it.
    v->pieceSprites = {"board/man_black",       "board/man_white",       "board/queen",
                       "board/obstacle_round",  "board/obstacle_round",  "board/obstacle_round",
                       "board/obstacle_square", "board/obstacle_square", "board/obstacle_square"};

    // What to pocket, and the strikes to do it in.
    label(s, "TargetsCaption", t, "Pocket", 44, colour::muted, kCentre, {-180, 270}, {400, 60});
    // Makes an icon with a count beside it. The text comes back through the pointer and the group
    // as the result, so the pair can be switched on or off as one.
    auto target = [&](const std::string& n, const std::string& sprite, float x, Text** text) {
        GameObject* g = element(s, n, t, kCentre, {x, 350}, {190, 90});
        image(s, "Icon", g->transform(), sprite, {1, 1, 1, 1}, {0, 0.5f}, {45, 0}, {86, 86});
        *text = label(s, "Count", g->transform(), "", 60, colour::cream, {0, 0.5f}, {140, 0}, {100, 80},
                      TextAlign::Left, true);
        return g;
    };
    v->targetBlack = target("TargetBlack", "board/man_black", -270, &v->targetBlackText);
    v->targetWhite = target("TargetWhite", "board/man_white", -80, &v->targetWhiteText);
    GameObject* lives = element(s, "Lives", t, kCentre, {230, 310}, {300, 170});
    label(s, "Caption", lives->transform(), "Strikes", 44, colour::muted, kCentre, {0, -40}, {300, 60});
    v->livesText = label(s, "Value", lives->transform(), "", 70, colour::goldLight, kCentre, {0, 40}, {300, 90},
                         TextAlign::Center, true);
    v->lives = lives;
    button(s, "PlayButton", t, "Play", kCentre, {0, 520}, {520, 140}, colour::green, [lm] { lm->whichTargetReadyAction(); },
           colour::cream);
    (void)root;
    return v;
}

// One list: the page texts, the twelve cards, the page buttons.
void buildList(Scene& s, Menu& m, LevelManager* lm, GameObject* content, const std::string& prefix) {
    // Fills in the manager's fields with the widgets made here. The skill shots' manager comes
    // through the same LevelManager pointer, so both lists share this layout and differ only in
    // what the caller adds after it.
    Transform* c = content->transform();
    GameObject* pages = element(s, "Pages", c, kTop, {0, 300}, {1000, 70});
    lm->currentSetSelectedTxt = label(s, "CurrentPage", pages->transform(), "", 46, colour::cream, kCentre, {-250, 0},
                                      {500, 70}, TextAlign::Center, true);
    lm->currentSetOnTxt = label(s, "LastPage", pages->transform(), "", 46, colour::muted, kCentre, {250, 0}, {500, 70});
    GameObject* holder = element(s, "LevelCardHolder", c, kTop, {0, kHolderY}, {1000, 3 * kCardStepY});
    auto* h = holder->addComponent<LevelCardHolder>();
    auto* grid = holder->addComponent<CellGrid>();
    grid->step = {kCardStepX, kCardStepY};
    // The same card goes to the same index in levelCardsList and in the grid's cells, so keep the
    // two in step. The holder has room for three rows: a thirteenth card would land at y = 660,
    // past its half-height of 495.
    for (int i = 0; i < LevelManager::CARDS_PER_PAGE; ++i) {
        h->levelCardsList.push_back(card(s, holder->transform(), i, lm));
        grid->cells.push_back(h->levelCardsList.back()->gameObject()->rect());
    }
    lm->levelCardHolder = h;
    lm->prevBtn = button(s, "PrevButton", c, "Previous", kTop, {-250, 1440}, {380, 130}, colour::gold,
                         [lm] { lm->previousLevelAction(); })->gameObject();
    lm->nextBtn = button(s, "NextButton", c, "Next", kTop, {250, 1440}, {380, 130}, colour::gold,
                         [lm] { lm->nextLevelAction(); })->gameObject();
    // On a wide screen the cards stand six to a row between the page buttons.
    auto* wide = content->addComponent<WideLayout>();
    // Shares of the width, adding up to 1. The number beside each block is its column: the page
    // buttons take 0 and 2, the page texts and the cards share 1, and callers append more blocks
    // to column 1.
    wide->columns = {0.16f, 0.68f, 0.16f};
    wide->blocks = {{lm->prevBtn->rect(), 0}, {pages->rect(), 1}, {holder->rect(), 1}, {lm->nextBtn->rect(), 2}};
    wide->marginTop = 220;
    wide->marginBottom = 190;
    // The prefix keeps the two previews apart by name, as LevelPreview and SkillShotPreview are
    // both children of the overlay.
    lm->whichTargetView = preview(s, m, prefix + "Preview", lm);
}

}  // namespace

namespace {
// The menu's part in a level list: its sound, and stepping aside for the level's match.
void wireList(LevelManager* list, const Menu& m) {
    // The callbacks outlive this call, so they capture the DataManager pointer itself and not the
    // Menu reference.
    DataManager* dm = m.dm;
    list->popups = m.popups;
    list->clickSound = [dm] { dm->playOneShotAudio(dm->buttonClickClip, 1.0f); };
    list->leaveMenus = [dm] {
        dm->backButtonAction();
        dm->hideBottomBar();
    };
    list->levelStarts = [dm] { dm->playLevelStartClip(); };
}
}  // namespace

// Needs the canvas, the overlay, the popups and the home view in place. The tutorial should be
// built earlier too, because its manager is looked up here once, while the views are being made.
void buildLevelViews(Scene& s, Menu& m) {
    DataManager* dm = m.dm;
    Transform* canvas = m.mainCanvas->transform();
    // Reused for both lists: it points to the Content of the list built last, so what is added to
    // the first list must come before the second listView call.
    GameObject* c = nullptr;

    GameObject* levels = listView(s, "ChallengeLevelsView", canvas, &c);
    auto* lm = levels->addComponent<LevelManager>();
    wireList(lm, m);
    buildList(s, m, lm, c, "Level");
    if (TutorialManager* tm = dm->tutorialManager)
        tm->launchTutorialLevel = [lm] {
            // Returning false tells the tutorial that no level was started, and nothing has been
            // changed by then.
            if (!LevelSet::get(LEVEL_FROM::ORIGINAL).level(1)) return false;
            lm->launchTutorialLevel();
            return true;
        };
    Text* hint = label(s, "Hint", c->transform(), "Pocket every man before your strikes run out", 40, colour::muted, kTop,
                       {0, 1580}, {1000, 60});
    // The WideLayout exists only once buildList has run. Column 1 puts the hint with the cards in
    // the wide arrangement.
    c->getComponent<WideLayout>()->blocks.push_back({hint->gameObject()->rect(), 1});
    dm->challengeLevelsView = levels;

    GameObject* skill = listView(s, "SkillShotLevelsView", canvas, &c);
    auto* sm = skill->addComponent<SkillShotManager>();
    wireList(sm, m);
    buildList(s, m, sm, c, "SkillShot");
    ButtonBase* howItWorks = button(s, "InfoButton", c->transform(), "How it works", kTop, {0, 1590}, {480, 100},
                              colour::woodLight, [sm] { sm->showInfoView(); }, colour::cream);
    c->getComponent<WideLayout>()->blocks.push_back({howItWorks->gameObject()->rect(), 1});
    GameObject* bg = nullptr;
    GameObject* info = popup(s, "SkillShotInfo", m.overlay->transform(), {880, 900}, &bg);
    label(s, "Title", bg->transform(), "Skill Shots", 74, colour::goldLight, kCentre, {0, -330}, {760, 100},
          TextAlign::Center, true);
    label(s, "Text", bg->transform(),
          "Posts and blocks stand\namong the men. Play around\nthem, or off them, and pocket\nevery man before your\n"
          "strikes run out.\n\nThe first clear of a level\npays its reward.",
          44, colour::cream, kCentre, {0, 10}, {780, 500});
    button(s, "OkButton", bg->transform(), "Got it", kCentre, {0, 330}, {420, 130}, colour::gold, [sm] { sm->hideInfoView(); });
    // Set after the buttons that use it, which is fine: their callbacks hold the manager and look
    // at its fields only when tapped.
    sm->infoView = info;
    dm->skillShotLevelsView = skill;

    // The two buttons on the home view, side by side.
    Transform* home = m.homePlay;
    assert(home && "the home view is built first");
    // May be null, in which case the lists still open but without the slide.
    auto* slide = m.mainCanvas->getComponent<FullViewAnimator>();
    GameObject* row = element(s, "LevelsRow", home, kTop, {0, 1485}, {800, 130});
    auto* a = row->addComponent<uiAnimator>();
    a->animAlpha = a->animScaleX = a->animScaleY = true;
    // Two buttons of 390 at 205 either side of the middle leave a gap of 20 and fill the row's 800
    // exactly.
    button(s, "LevelsButton", row->transform(), "Levels", kCentre, {-205, 0}, {390, 130}, colour::gold, [dm, slide] {
        dm->showLevelView();
        if (slide) slide->animateViewTowardsScreen(dm->challengeLevelsView);
    });
    button(s, "NewLevelsButton", row->transform(), "New Levels", kCentre, {205, 0}, {390, 130}, colour::gold, [dm, slide] {
        dm->showSkillShotView();
        if (slide) slide->animateViewTowardsScreen(dm->skillShotLevelsView);
    });
}

}  // namespace scenes::menu
