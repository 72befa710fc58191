// The how-to-play pages of the menu: the controls and the rules, a card at a time.
#include <cmath>

#include "menus/widgets/ButtonBase.h"
#include "menus/popups/HowToPages.h"
#include "menus/popups/PopupManager.h"
#include "menus/home/UI_Manager.h"
#include "scenes/HomeScene.h"
#include "scenes/Scenes.h"
#include "striker/PowerGauge.h"

using namespace engine;

namespace scenes::menu {

namespace {

const Vec2 kCentre{0.5f, 0.5f};
constexpr float kPi = 3.14159265f;

// The picture of a page, drawn from the game's own pieces; `draw` lays them round (0, 0).
using Drawing = std::function<void(Scene&, Transform*)>;

// Places one square picture with its centre at `at`, measured from the middle of the picture area;
// y grows downwards, so a negative y lies above the middle.
void piece(Scene& s, Transform* t, const std::string& name, const std::string& pic, Vec2 at, float size,
           Color c = {1, 1, 1, 1}) {
    image(s, name, t, pic, c, kCentre, at, {size, size});
}

}  // namespace

// Builds every page once, hidden, on one shared popup card, and hands them to HowToPages in order.
// The counter and the two buttons hang on the card itself and not on a page, so they stay in place
// while pages change.
void buildHowToPages(Scene& s, Menu& m) {
    GameObject* bg = nullptr;
    GameObject* root = popup(s, "HowToPages", m.overlay->transform(), {940, 1300}, &bg);
    // Woken while shown for a moment, so that it hears its own end and forgets itself then.
    root->setActive(true);
    auto* pages = root->addComponent<HowToPages>();
    root->setActive(false);
    pages->popups = m.popups;
    m.ui->howToPages = pages;
    Transform* card = bg->transform();

    // One entry per page; draw runs a single time, while the page is being built, and its pieces
    // then remain as children of the page.
    struct Page {
        const char* name;
        const char* title;
        const char* text;
        Drawing draw;
    };
    const Page list[] = {
        {"AimPage", "Place and aim",
         "Drag the knob under the board to slide\nyour striker along your baseline. Then\ntouch the striker "
         "and pull back, away\nfrom where it should go.",
         [](Scene& s, Transform* t) {
             piece(s, t, "Striker", "board/striker", {-200, 90}, 120);
             // Five dots climb from the striker towards the ghost, from (-120, 50) to (72, -78),
             // each step 48 right and 32 up.
             for (int i = 0; i < 5; ++i) piece(s, t, "Dot", "board/guide_dot", {-120.0f + 48 * i, 50.0f - 32 * i}, 22);
             piece(s, t, "Ghost", "board/ghost", {150, -90}, 120);
             // The man sits about 112 units from the ghost's centre, while their radii add up to
             // 60 + 46 = 106, so the two look about to touch.
             piece(s, t, "Man", "board/man_white", {245, -150}, 92);
         }},
        {"PowerPage", "Set the power",
         "The longer the pull, the harder the shot:\nthe ring round the striker fills and\nwarms from blue to red. "
         "The dotted line\nshows what the striker meets first.",
         [](Scene& s, Transform* t) {
             piece(s, t, "Striker", "board/striker", {0, 0}, 130);
             constexpr int n = 20;
             for (int i = 0; i < n; ++i) {
                 // Angles are divided by n and heat by n - 1. The last tick, i = 19, then stands
                 // at 342 degrees without landing on the first, yet its f is exactly 1, the full
                 // heat.
                 float a = 2 * kPi * float(i) / n;
                 float f = float(i) / (n - 1);
                 // With y growing downwards, a = 0 is the top of the ring and the ticks run
                 // clockwise: i = 5 gives 90 degrees and the point (130, 0).
                 GameObject* tick = element(s, "Tick", t, kCentre, {130 * std::sin(a), -130 * std::cos(a)}, {20, 40});
                 Image* img = tick->addComponent<Image>();
                 img->sprite = "board/power_tick";
                 img->color = PowerGauge::heat(f);
                 // Turning each tick by its own angle, converted to degrees, keeps its long side
                 // pointing along the radius.
                 tick->transform()->setLocalEulerAngles({0, 0, a * 180 / kPi});
             }
         }},
        {"MenPage", "Pocket your men",
         "Freestyle: every man counts for whoever\npockets it. Black & White: pocket your\nown colour; your panel "
         "shows which.\nA pocketed man earns another shot.",
         [](Scene& s, Transform* t) {
             piece(s, t, "Pocket", "ui/disc", {0, 0}, 130, Color::rgb8(12, 10, 10));
             piece(s, t, "White", "board/man_white", {-190, 20}, 110);
             piece(s, t, "Black", "board/man_black", {190, 20}, 110);
         }},
        {"QueenPage", "The queen",
         "The red queen counts only when you\ncover it: pocket one of your men on\nthe very next shot, or it goes "
         "back\nto the centre of the board.",
         [](Scene& s, Transform* t) {
             piece(s, t, "Queen", "board/queen", {-90, 0}, 130);
             piece(s, t, "Cover", "board/man_white", {90, 0}, 110);
         }},
        {"FoulPage", "Fouls",
         "Pocketing the striker is a foul: the men\nit took go back and the turn passes.\nIn Black & White, pocketing "
         "the other\ncolour is a foul and gives it away.",
         [](Scene& s, Transform* t) {
             piece(s, t, "Pocket", "ui/disc", {0, 0}, 150, Color::rgb8(12, 10, 10));
             piece(s, t, "Striker", "board/striker", {20, -10}, 110, Color::rgb8(110, 110, 120));
             // Pieces made later cover earlier ones, so the ring must come after the striker, and
             // the striker after the pocket.
             piece(s, t, "Ring", "board/blocked", {20, -10}, 170);
         }},
    };
    // Each page has the size of the card, so positions count from the card's centre. From top to
    // bottom the picture takes -560 to -200, the title -180 to -80 and the body -55 to 275, which
    // leaves the space below for the counter at 350 and the buttons at 480.
    for (const Page& p : list) {
        GameObject* page = element(s, p.name, card, kCentre, {0, 0}, {940, 1300});
        GameObject* art = element(s, "Picture", page->transform(), kCentre, {0, -380}, {600, 360});
        p.draw(s, art->transform());
        label(s, "Title", page->transform(), p.title, 66, colour::goldLight, kCentre, {0, -130}, {860, 100},
              TextAlign::Center, true);
        label(s, "Body", page->transform(), p.text, 44, colour::cream, kCentre, {0, 110}, {860, 330});
        page->setActive(false);
        // The order of the list is the order of the pages, and all of them start hidden.
        pages->pages.push_back(page);
    }
    // The starting text is written by hand for the five entries above and needs changing with
    // their number.
    pages->counter = label(s, "Counter", card, "1 / 5", 40, colour::muted, kCentre, {0, 350}, {300, 60});
    pages->backButton = button(s, "BackPageButton", card, "Back", kCentre, {-220, 480}, {340, 120}, colour::woodLight,
                               [pages] { pages->back(); }, colour::cream)
                            ->gameObject();
    ButtonBase* next = button(s, "NextPageButton", card, "Next", kCentre, {220, 480}, {340, 120}, colour::gold,
                              [pages] { pages->next(); });
    // The button helper names its caption "Text"; keeping that Text lets the wording change with
    // the page. Renaming the child would leave nextText unset.
    if (Transform* t = next->gameObject()->transform()->find("Text"))
        pages->nextText = t->gameObject()->getComponent<Text>();
}

}  // namespace scenes::menu
