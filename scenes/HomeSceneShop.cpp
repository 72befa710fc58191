// The shop view of the menu: three tabs over three dragged lists of tier cards (strikers, puck sets,
// boards), the board composer opened from the boards, and the shop's button on the home view.
#include <cassert>
#include <cmath>

#include "assets/Assets.h"
#include "assets/ShopCatalog.h"
#include "match/GameInfoBanner.h"
#include "menus/popups/CoinsPopup.h"
#include "menus/popups/PopupManager.h"
#include "menus/shop/BoardItem.h"
#include "menus/shop/BoardMaker.h"
#include "menus/shop/BoardRender.h"
#include "menus/shop/BoardsManager.h"
#include "menus/widgets/ButtonBase.h"
#include "menus/home/DataManager.h"
#include "menus/profile/ProfileManager.h"
#include "menus/shop/PuckItem.h"
#include "menus/shop/PuckSlot.h"
#include "menus/shop/QualitySlots.h"
#include "menus/widgets/ScrollList.h"
#include "menus/shop/ShopBoardCard.h"
#include "menus/shop/ShopManager.h"
#include "menus/shop/ShopPucksCard.h"
#include "menus/shop/ShopStrikerCard.h"
#include "menus/shop/StrikerItem.h"
#include "menus/widgets/uiAnimator.h"
#include "menus/widgets/uiTabAnimate.h"
#include "menus/widgets/WideLayout.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Tween.h"
#include "scenes/HomeScene.h"

using namespace engine;

namespace scenes::menu {

namespace {

// Anchors are fractions of the parent with y counted downward, so this is the middle of the top
// edge and a positive y offset moves a part down.
const Vec2 kTop{0.5f, 0.0f};
const Vec2 kCentre{0.5f, 0.5f};

// Where the shop's parts sit, in canvas units.
constexpr float kUnderTopBar = 220.0f;   // the menu's top bar above
// Used twice, for the lists' lower inset and for the top edge of the bottom cover. Both must
// agree, or cards would show between the list and the cover.
constexpr float kAboveBottomBar = 190.0f;
// Added to kUnderTopBar it gives the lists' top: 220 + 150 = 370 units below the top of the view.
constexpr float kTabsHeight = 150.0f;
constexpr float kCardWidth = 1000.0f;
constexpr float kCardGap = 40.0f;
// Items and the lock cover are placed from this height, so raising it pushes them down inside
// cards whose heights are fixed numbers in buildCards.
constexpr float kHeader = 104.0f;
constexpr int kQualitySlots = 5;  // the bars have room for the five striker tiers
// strikerItem makes kQualitySlots slots a bar whatever the tier, so a further striker tier must
// stop the build here until the bars are given room.
static_assert(kQualitySlots >= catalog::kStrikerTiers, "a striker of the top tier fills its bars");

const Color kItemBg = Color::rgb8(92, 58, 36);
const Color kTabActive = colour::gold;
const Color kTabIdle = Color::rgb8(150, 100, 60);
const Color kSlotOn = Color::rgb8(255, 204, 84);
const Color kSlotOff = Color(1, 1, 1, 0.12f);
const Color kCover = Color(0.07f, 0.04f, 0.02f, 0.74f);
// The same colour is written out again for the tab bar in buildShop; change both together or a
// seam shows where the cover meets the tabs.
const Color kListCover = Color(0.13f, 0.08f, 0.05f, 1);  // the tab bar's own

// A rectangle anchored to the top of its parent, stretched across it.
GameObject* band(Scene& s, const std::string& name, Transform* parent, float top, float height) {
    // Both anchors lie on the parent's top edge and the pivot is the band's own top, so `top` and
    // `height` count downward. A zero width in sizeDelta means exactly the parent's width.
    GameObject* g = s.createObject(name, parent);
    RectTransform* r = g->addComponent<RectTransform>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 0};
    r->pivot = {0.5f, 0};
    r->anchoredPosition = {0, top};
    r->sizeDelta = {0, height};
    return g;
}

// A dragged list between the tabs and the bottom bar; cards go into the returned content.
struct List {
    GameObject* root;
    RectTransform* content;
    // Starts at 30, the margin above the first card. card() advances it, and clearCards relies on
    // an untouched copy still holding the starting value.
    float height = 30;  // the content's height so far
};

List scrollList(Scene& s, const std::string& name, Transform* parent) {
    GameObject* root = stretched(s, name, parent);
    // The insets keep the list clear of the top bar and tabs above (370) and of the bottom bar
    // below (190).
    root->rect()->stretch(0, kUnderTopBar + kTabsHeight, 0, kAboveBottomBar);
    root->addComponent<Image>()->color = Color(0, 0, 0, 0);  // takes the drags between the cards
    // The height of 100 is only a start: card() overwrites it with the running height as cards are
    // added.
    GameObject* content = element(s, "Content", root->transform(), kTop, {0, 0}, {Canvas::kReferenceWidth, 100});
    // With the pivot on the top edge, a growing height extends the content downward and leaves the
    // first card where it is.
    content->rect()->pivot = {0.5f, 0};
    auto* group = content->addComponent<CanvasGroup>();
    // On a wide screen the tier cards stand side by side.
    auto* columns = content->addComponent<CardColumns>();
    columns->cardWidth = kCardWidth;
    columns->gap = kCardGap;
    auto* scroll = root->addComponent<ScrollList>();
    scroll->content = content->rect();
    scroll->contentGroup = group;
    // The height is left out, so each new list begins with the default margin of 30.
    return {root, content->rect()};
}

// A card of a tier in the list: its background, header and tier stars.
Transform* card(Scene& s, List& list, const std::string& name, float height, int tier, Text** header) {
    // A box is placed by its centre, hence the half height. In a fresh list a 640 high card is
    // centred at 30 + 320 = 350; the height then becomes 30 + 640 + 40 = 710, and the next such
    // card is centred at 1030.
    Image* bg = box(s, name, list.content->transform(), colour::card, kTop, {0, list.height + height / 2},
                    {kCardWidth, height}, 50, false);
    Transform* t = bg->transform();
    box(s, "HeaderBand", t, Color(1, 1, 1, 0.05f), kTop, {0, kHeader / 2}, {kCardWidth, kHeader}, 50, false);
    *header = label(s, "Header", t, "", 46, colour::goldLight, {0, 0}, {330, kHeader / 2}, {580, 80}, TextAlign::Left,
                    true);
    // Stars run leftward from the card's right edge, at -60, -114, -168 and so on. The tier counts
    // from 1 here, so the first tier has one star.
    for (int i = 0; i < tier; ++i)
        image(s, "TierStar", t, "icons/goldStar", {1, 1, 1, 1}, {1, 0}, {-60.0f - 54.0f * float(i), kHeader / 2}, {50, 50});
    // Advance only after the card is placed, since its position is taken from the old value. The
    // sum also leaves one gap below the last card.
    list.height += height + kCardGap;
    // Keeps the content as tall as its cards.
    list.content->sizeDelta.y = list.height;
    return t;
}

// The cover over a shut tier, below its header; a tap shakes the padlock.
GameObject* lockCover(Scene& s, Transform* cardT, float cardHeight) {
    // The cover fills the card from the header down, so the tier's name and stars stay readable.
    // For a 640 high card it is 536 high and centred at 104 + 268 = 372.
    GameObject* cover = element(s, "TierLocked", cardT, kTop, {0, kHeader + (cardHeight - kHeader) / 2},
                                {kCardWidth, cardHeight - kHeader});
    Image* img = cover->addComponent<Image>();
    img->sprite = assets::roundedBox(int(kCardWidth), int(cardHeight - kHeader), 50, false);
    img->color = kCover;
    Image* lock = image(s, "Padlock", cover->transform(), "shop/icon/lock", {1, 1, 1, 1}, kCentre, {0, -70}, {150, 150});
    label(s, "Text", cover->transform(), "Coming soon", 60, colour::goldLight, kCentre, {0, 70}, {800, 80},
          TextAlign::Center, true);
    label(s, "Hint", cover->transform(), "This tier opens in a later update", 38, colour::muted, kCentre, {0, 140},
          {860, 60});
    Transform* lt = lock->transform();
    cover->addComponent<ButtonBase>()->addListener([lt] {
        // Three full swings in half a second: the sine passes through 6 pi while the factor 1 - t
        // shrinks the 14 degrees to nothing. At t = 1/12 the angle is about 12.8 degrees, and at t
        // = 1 it is 0, so the padlock ends upright.
        Tweens::value(0, 1, 0.5f, [lt](float t) {
            lt->setLocalEulerAngles({0, 0, 14.0f * std::sin(t * 6 * kPi) * (1 - t)});
        })->setUnscaled();
    });
    return cover;
}

// The foot of an item: "Tap to use" under the in-use pill under the buy button and its price.
struct Foot {
    // The four parts are made at the same height of the item and in drawing order, so a later one
    // covers an earlier one when both are active.
    GameObject* tapToUse;
    GameObject* equipped;
    GameObject* buy;
    // A sibling of the buy button, not its child: hiding one leaves the other showing, so the two
    // have to be switched separately.
    GameObject* price;
    Text* priceText;
};

// `badge`: where the in-use tick sits, on the corner of the item's picture.
Foot itemFoot(Scene& s, Transform* item, Vec2 itemSize, float y, Vec2 badge) {
    Foot f{};
    // The label's object is kept rather than its Text, because the foot's parts are switched on
    // and off as whole objects.
    f.tapToUse = label(s, "TapToUse", item, "Tap to use", 32, colour::muted, kCentre, {0, y}, {itemSize.x - 20, 60})->gameObject();
    GameObject* eq = stretched(s, "InUse", item);
    Image* frame = eq->addComponent<Image>();
    frame->sprite = "shop/frame";
    frame->color = colour::gold;
    frame->sliceUV = 0.3f;
    frame->sliceBorder = 34;
    // The frame spans the whole item; as a raycast target it would lie over the item's button and
    // catch the taps meant for it.
    frame->raycastTarget = false;
    // Negative insets push the frame 8 units outside the item on each side, so a 236 by 500 item
    // gets a 252 by 516 frame.
    eq->rect()->stretch(-8, -8, -8, -8);
    image(s, "Badge", eq->transform(), "shop/icon/inUse", {1, 1, 1, 1}, kCentre, badge, {70, 70})->raycastTarget = false;
    Image* pill = box(s, "Pill", eq->transform(), colour::green, kCentre, {0, y}, {itemSize.x - 60, 64}, 32, false);
    pill->raycastTarget = false;
    label(s, "Text", pill->transform(), "IN USE", 34, colour::cream, kCentre, {0, 0}, {itemSize.x - 70, 60},
          TextAlign::Center, true);
    f.equipped = eq;
    Image* buy = box(s, "Buy", item, colour::green, kCentre, {0, y}, {itemSize.x - 40, 70}, 35);
    buy->raycastTarget = false;
    f.buy = buy->gameObject();
    // Has the same place and size as the buy button and is made after it, so the coin and the
    // number are drawn on top of the green.
    GameObject* price = element(s, "Price", item, kCentre, {0, y}, {itemSize.x - 40, 70});
    image(s, "Coin", price->transform(), "icons/coin", {1, 1, 1, 1}, {0, 0.5f}, {42, 0}, {50, 50});
    // The shift of 28 and the width less 122 keep the number clear of the coin at any item width.
    // For a 236 wide item the coin ends at x = -31 and the text box starts at 28 - 57 = -29.
    f.priceText = label(s, "Value", price->transform(), "0", 40, colour::cream, kCentre, {28, 0}, {itemSize.x - 122, 64},
                        TextAlign::Center, true);
    f.price = price;
    return f;
}

// An item's card: the whole of it is the button.
GameObject* itemBox(Scene& s, const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
    // `pos` is the item's centre, measured from the middle of the card's top edge; callers
    // therefore add half the item's height to the y of its top.
    Image* bg = box(s, name, parent, kItemBg, kTop, pos, size, 34);
    bg->gameObject()->addComponent<ButtonBase>();
    return bg->gameObject();
}

// The index goes only into the object's name. The item itself is not told which striker it stands
// for here; its fields are merely pointed at the parts made below.
StrikerItem* strikerItem(Scene& s, Transform* cardT, int index, Vec2 pos) {
    const Vec2 size{236, 500};
    GameObject* g = itemBox(s, "StrikerItem_" + std::to_string(index), cardT, pos, size);
    Transform* t = g->transform();
    auto* item = g->addComponent<StrikerItem>();
    item->txt_Striker = label(s, "Name", t, "", 40, colour::cream, kCentre, {0, -210}, {220, 56}, TextAlign::Center, true);
    item->txt_StrikerType = label(s, "Type", t, "", 28, colour::goldLight, kCentre, {0, -174}, {220, 40},
                                  TextAlign::Center, true);
    image(s, "Spot", t, "ui/disc", Color(1, 1, 1, 0.06f), kCentre, {0, -62}, {188, 188})->raycastTarget = false;
    item->strikerImage = image(s, "Striker", t, "", {1, 1, 1, 1}, kCentre, {0, -62}, {176, 176});
    item->strikerImage->preserveAspect = true;
    const char* icons[] = {"shop/icon/power", "shop/icon/aim", "shop/icon/time"};
    const char* names[] = {"Power", "Aim", "Time"};
    // The icons, names and bars share one order with the values of QUALITY, as q is cast to it
    // below. Reorder one without the others and a bar would show another quality's value.
    QualitySlots** bars[] = {&item->powerSlot, &item->aimSlot, &item->timeSlot};
    for (int q = 0; q < 3; ++q) {
        GameObject* row = element(s, names[q], t, kCentre, {0, 46.0f + 38.0f * float(q)}, {216, 34});
        image(s, "Icon", row->transform(), icons[q], colour::muted, {0, 0.5f}, {18, 0}, {30, 30});
        auto* bar = row->addComponent<QualitySlots>();
        // Valid only while QUALITY numbers power, aim and time as 0, 1 and 2.
        bar->quality = QUALITY(q);
        bar->addedColor = kSlotOn;
        bar->notAddedColor = kSlotOff;
        for (int k = 0; k < kQualitySlots; ++k) {
            // The 14 is half a slot's width, since slots are placed by their centre: 70, 104, 138,
            // 172 and 206 from the row's left edge. The fifth ends at 220, still inside the 236
            // wide item; a sixth would run past its edge.
            Image* slot = box(s, "Slot", row->transform(), kSlotOff, {0, 0.5f}, {56.0f + 34.0f * float(k) + 14, 0}, {28, 18}, 9,
                              false);
            slot->raycastTarget = false;
            // Added from left to right, so an index in the list is also the place in the bar.
            bar->slots.push_back(slot);
        }
        *bars[q] = bar;
    }
    // At y = 200 the 70 high buy button spans 165 to 235, inside the item's lower edge at 250. The
    // badge offset sets the tick on the lower right of the striker's picture.
    Foot f = itemFoot(s, t, size, 200, {70, 0});
    item->tapToUse = f.tapToUse;
    item->equipped = f.equipped;
    item->buy = f.buy;
    item->price = f.price;
    item->txt_StrikerPrice = f.priceText;
    return item;
}

// Built like a striker item, but its picture is a small layout of seven pieces held by a PuckSlot.
// Here too the index is used only for the object's name.
PuckItem* puckItem(Scene& s, Transform* cardT, int index, Vec2 pos) {
    const Vec2 size{300, 360};
    GameObject* g = itemBox(s, "PuckItem_" + std::to_string(index), cardT, pos, size);
    Transform* t = g->transform();
    auto* item = g->addComponent<PuckItem>();
    item->txt_Puck = label(s, "Name", t, "", 40, colour::cream, kCentre, {0, -150}, {280, 56}, TextAlign::Center, true);
    GameObject* slotObj = element(s, "PuckSlot", t, kCentre, {0, -26}, {220, 220});
    auto* slot = slotObj->addComponent<PuckSlot>();
    image(s, "Spot", slotObj->transform(), "ui/disc", Color(1, 1, 1, 0.06f), kCentre, {0, 0}, {200, 200})->raycastTarget = false;
    // Six men stand 60 degrees apart on a circle of radius 70, black and white in turn, starting
    // with black on the right. Neighbours are also 70 apart, which leaves 6 units between men 64
    // wide.
    for (int k = 0; k < 6; ++k) {
        float a = float(k) * kPi / 3;
        Image* man = image(s, k % 2 ? "White" : "Black", slotObj->transform(), "", {1, 1, 1, 1}, kCentre,
                           {70 * std::cos(a), 70 * std::sin(a)}, {64, 64});
        (k % 2 ? slot->whiteImageList : slot->blackImageList).push_back(man);
    }
    // The queen's radius of 37 and a man's 32 make 69, one less than the circle's 70, so enlarging
    // either piece makes them overlap.
    slot->queenImage = image(s, "Queen", slotObj->transform(), "", {1, 1, 1, 1}, kCentre, {0, 0}, {74, 74});
    item->puckSlot = slot;
    Foot f = itemFoot(s, t, size, 136, {92, 54});
    item->tapToUse = f.tapToUse;
    item->equipped = f.equipped;
    item->buy = f.buy;
    item->price = f.price;
    item->txt_PuckPrice = f.priceText;
    return item;
}

BoardItem* boardItem(Scene& s, Transform* cardT, int index, Vec2 pos) {
    const Vec2 size{300, 340};
    GameObject* g = itemBox(s, "BoardItem_" + std::to_string(index), cardT, pos, size);
    Transform* t = g->transform();
    auto* item = g->addComponent<BoardItem>();
    // Made before the board so that it lies beneath; it is the same size, and moved 5 right and 6
    // down only its lower right edge shows.
    image(s, "Shadow", t, "ui/panel", Color(0, 0, 0, 0.35f), kCentre, {5, -50}, {204, 204})->raycastTarget = false;
    item->boardImage = image(s, "Board", t, "", {1, 1, 1, 1}, kCentre, {0, -56}, {204, 204});
    item->txt_Board = label(s, "Name", t, "", 34, colour::cream, kCentre, {0, 70}, {280, 44}, TextAlign::Center, true);
    // The badge offset differs for each kind of item because the picture's size and position do;
    // here it sits near the lower right corner of the 204 wide board.
    Foot f = itemFoot(s, t, size, 128, {100, 26});
    item->tapToUse = f.tapToUse;
    item->equipped = f.equipped;
    item->buy = f.buy;
    item->price = f.price;
    item->txt_BoardPrice = f.priceText;
    return item;
}

// The composer: a large layered board on top, a page of six boards to pick from, paging below.
GameObject* boardComposer(Scene& s, Transform* parent, ShopManager* shop) {
    // The composer is a child of the shop view, so it can be seen only while the shop is active
    // too.
    GameObject* view = stretched(s, "BoardsManagerView", parent);
    Image* bg = view->addComponent<Image>();
    bg->sprite = "menu/background";
    Transform* c = column(s, "Content", view->transform())->transform();
    label(s, "Title", c, "Board Maker", 64, colour::goldLight, kTop, {0, 300}, {700, 90}, TextAlign::Center, true);
    button(s, "CloseButton", c, "", {1, 0}, {-100, 300}, {110, 110}, colour::woodLight, [shop] { shop->hideBoardManager(); },
           colour::cream, "icons/close");
    label(s, "Hint", c, "Tap a board to try it", 38, colour::muted, kTop, {0, 370}, {800, 56});

    image(s, "PreviewShadow", c, "ui/panel", Color(0, 0, 0, 0.4f), kTop, {8, 678}, {540, 540})->raycastTarget = false;
    GameObject* preview = element(s, "BoardRenderer", c, kTop, {0, 670}, {540, 540});
    auto* render = preview->addComponent<BoardRender>();
    // Listed from the bottom layer up, and drawn in that order: the holes must come last to stay
    // visible over the wood and the lines. layerNames and the cells' slots below follow the same
    // order.
    BoardRender::Layer* layers[] = {&render->boardBase, &render->boardDesign, &render->boardMandela, &render->boardHoles};
    const char* layerNames[] = {"Base", "Design", "Mandala", "Holes"};
    for (int i = 0; i < 4; ++i) layers[i]->image = image(s, layerNames[i], preview->transform(), "", {1, 1, 1, 1}, kCentre, {0, 0}, {540, 540});
    // Shows the first base, design and mandala, so the preview is complete before a cell is
    // tapped.
    render->boardBase.show(catalog::composerBase(0));
    render->boardDesign.show(catalog::composerDesign(0));
    render->boardMandela.show(catalog::composerMandala(0));
    render->boardHoles.show(catalog::kComposerHoles);

    auto* bm = view->addComponent<BoardsManager>();
    bm->render = render;
    bm->boardBase = catalog::names(catalog::kComposerBases, catalog::composerBase);
    bm->designs = catalog::names(catalog::kComposerDesigns, catalog::composerDesign);
    bm->mandelas = catalog::names(catalog::kComposerMandalas, catalog::composerMandala);
    bm->holes = {catalog::kComposerHoles};
    for (int m = 0; m < catalog::kComposerMakers; ++m) {
        // Three cells a row. Cell 4, for example, is in column 1 of row 1, at (0, 1410). Two rows
        // end at 1560, above the paging buttons, which begin at 1595; a third row would cover
        // them.
        Vec2 pos{-330.0f + 330.0f * float(m % 3), 1090.0f + 320.0f * float(m / 3)};
        Image* cell = box(s, "BoardMaker" + std::to_string(m + 1), c, kItemBg, kTop, pos, {300, 300}, 30);
        auto* maker = cell->gameObject()->addComponent<BoardMaker>();
        Image** slots[] = {&maker->boardBase, &maker->boardDesign, &maker->boardMandela, &maker->boardHole};
        // The cell's pictures take no taps, leaving them to the button on the cell itself.
        for (int i = 0; i < 4; ++i) {
            *slots[i] = image(s, layerNames[i], cell->transform(), "", {1, 1, 1, 1}, kCentre, {0, 0}, {264, 264});
            (*slots[i])->raycastTarget = false;
        }
        // The holes are the same on every board, so they are set once here; the other three layers
        // of the cell get no picture in this function.
        maker->boardHole->sprite = catalog::kComposerHoles;
        // `m` is the cell's place on the page, not the number of a board: the same six cells serve
        // every page. It matches the cell's index in boardsMakerList, which is filled in the same
        // order.
        cell->gameObject()->addComponent<ButtonBase>()->addListener([bm, m] { bm->boardSelectionAction(m); });
        bm->boardsMakerList.push_back(maker);
    }
    bm->prevButton = button(s, "PrevButton", c, "Previous", kTop, {-320, 1650}, {260, 110}, colour::gold, [bm] { bm->prevIndex(); });
    bm->nextButton = button(s, "NextButton", c, "Next", kTop, {320, 1650}, {260, 110}, colour::gold, [bm] { bm->nextAction(); });
    bm->pageText = label(s, "Page", c, "1 / 1", 48, colour::cream, kTop, {0, 1650}, {300, 80}, TextAlign::Center, true);
    view->setActive(false);
    return view;
}

// The shop's round button on the home view, beside the emblem.
void homeButton(Scene& s, Menu& m) {
    Transform* column = m.homeHero;
    assert(column && "the home view is built first");
    DataManager* dm = m.dm;
    GameObject* row = element(s, "ShopRow", column, kTop, {380, 430}, {210, 250});
    auto* a = row->addComponent<uiAnimator>();
    a->animAlpha = a->animScaleX = a->animScaleY = true;
    // A corner radius of 95, half the side of 190, turns the box into a circle; change both
    // together.
    Image* face = box(s, "ShopButton", row->transform(), colour::gold, kTop, {0, 95}, {190, 190}, 95);
    image(s, "Icon", face->transform(), "icons/shop", colour::ink, kCentre, {0, -4}, {110, 110});
    face->gameObject()->addComponent<ButtonBase>()->addListener([dm] { dm->showShopView(0); });
    label(s, "Caption", row->transform(), "Shop", 44, colour::goldLight, kTop, {0, 224}, {210, 56}, TextAlign::Center, true);
}

// The tier cards of the three lists and their items.
void buildCards(Scene& s, ShopManager& sm, List& strikers, List& pucks, List& boards) {
    // The Open button's listener copies this pointer, as it runs long after this call has
    // returned.
    ShopManager* shop = &sm;
    // Strikers: a card a tier, its strikers in a row.
    for (int c = 0; c < catalog::kStrikerTiers; ++c) {
        const float h = 640;
        Text* header = nullptr;
        Transform* t = card(s, strikers, "StrikerTier" + std::to_string(c + 1), h, c + 1, &header);
        auto* sc = t->gameObject()->addComponent<ShopStrikerCard>();
        sc->tierHeader = header;
        for (int k = 0; k < catalog::kStrikersPerTier; ++k) {
            // Centres the row on the card for any number of strikers. With four to a row, for
            // example, the centres are -372, -124, 124 and 372, leaving 12 units between items 236
            // wide.
            float x = (float(k) - (catalog::kStrikersPerTier - 1) / 2.0f) * 248.0f;
            // The index runs on across tiers. The y is the header, a gap of 8 and half the item's
            // height of 500, so 362; the item ends at 612 in a card 640 high.
            sc->strikerItemList.push_back(strikerItem(s, t, c * catalog::kStrikersPerTier + k, {x, kHeader + 8 + 250}));
        }
        // Made after the items so that it lies over them. Each tier gets a cover, open or shut,
        // and the card keeps the pointer to it.
        sc->strikerLockedButton = lockCover(s, t, h);
        sm.shopStrikerCards.push_back(sc);
    }

    // Puck sets: six a card, in two rows of three.
    for (int c = 0; c < catalog::kPuckTiers; ++c) {
        const float h = 880;
        Text* header = nullptr;
        Transform* t = card(s, pucks, "PuckTier" + std::to_string(c + 1), h, c + 1, &header);
        auto* pc = t->gameObject()->addComponent<ShopPucksCard>();
        pc->tierHeader = header;
        // Addresses of the card's six separate fields, so that the loop can fill them by index.
        // kItemsPerCard must not exceed six, or the loop would write past this array.
        PuckItem** slots[] = {&pc->puckItem1, &pc->puckItem2, &pc->puckItem3, &pc->puckItem4, &pc->puckItem5, &pc->puckItem6};
        // The rows are centred at 104 + 12 + 180 = 296 and at 676; the second ends at 856, within
        // the card's 880. Item 4, for example, is the middle one of the second row.
        for (int k = 0; k < catalog::kItemsPerCard; ++k)
            *slots[k] = puckItem(s, t, c * catalog::kItemsPerCard + k,
                                 {-320.0f + 320.0f * float(k % 3), kHeader + 12 + 180 + 380.0f * float(k / 3)});
        pc->puckLockedButton = lockCover(s, t, h);
        sm.shopPucksCards.push_back(pc);
    }

    // Boards: six a card, and the composer at the foot of the list.
    for (int c = 0; c < catalog::kBoardTiers; ++c) {
        const float h = 840;
        Text* header = nullptr;
        Transform* t = card(s, boards, "BoardTier" + std::to_string(c + 1), h, c + 1, &header);
        auto* bc = t->gameObject()->addComponent<ShopBoardCard>();
        bc->tierHeader = header;
        BoardItem** slots[] = {&bc->boardItem1, &bc->boardItem2, &bc->boardItem3, &bc->boardItem4, &bc->boardItem5, &bc->boardItem6};
        // Boards are 340 high, so the rows are centred at 286 and 646 and end at 816 in a card 840
        // high.
        for (int k = 0; k < catalog::kItemsPerCard; ++k)
            *slots[k] = boardItem(s, t, c * catalog::kItemsPerCard + k,
                                  {-320.0f + 320.0f * float(k % 3), kHeader + 12 + 170 + 360.0f * float(k / 3)});
        bc->boardLockedButton = lockCover(s, t, h);
        sm.shopBoardCards.push_back(bc);
    }
    {
        // This card has no tier, header or cover, so it is not made by card(); the placing and the
        // height bookkeeping are repeated by hand.
        const float h = 200;
        Image* maker = box(s, "BoardMakerCard", boards.content->transform(), colour::card, kTop, {0, boards.height + h / 2},
                           {kCardWidth, h}, 50, false);
        label(s, "Caption", maker->transform(), "Board Maker", 52, colour::goldLight, {0, 0.5f}, {330, -28}, {560, 70},
              TextAlign::Left, true);
        label(s, "Hint", maker->transform(), "Mix woods, lines and centres", 36, colour::muted, {0, 0.5f}, {330, 36},
              {560, 56}, TextAlign::Left);
        button(s, "BoardMakerButton", maker->transform(), "Open", {1, 0.5f}, {-160, 0}, {240, 110}, colour::gold,
               [shop] { shop->showBoardsManager(); });
        // Without this step the content would end above the composer's card, and the list could
        // not be sized to reach it.
        boards.height += h + kCardGap;
        boards.content->sizeDelta.y = boards.height;
    }
}

}  // namespace

// Builds the shop view once, hidden, and gives the ShopManager its parts and callbacks; the cards
// come later through buildCards. The data manager with its profile manager, the main canvas and
// the home view's hero column must already exist.
void buildShop(Scene& s, Menu& m) {
    DataManager* dm = m.dm;
    GameObject* view = stretched(s, "ShopView", m.mainCanvas->transform());
    view->addComponent<Image>()->sprite = "menu/background";
    auto* shop = view->addComponent<ShopManager>();
    shop->buttonActiveColor = kTabActive;
    shop->buttonDeactiveColor = kTabIdle;

    GameObject* lists = stretched(s, "Lists", view->transform());
    lists->addComponent<CanvasGroup>();
    lists->addComponent<uiTabAnimate>()->forGroup = true;

    // The three lists; their cards are made the first time the shop opens.
    List strikers = scrollList(s, "StrikerList", lists->transform());
    List pucks = scrollList(s, "PuckList", lists->transform());
    List boards = scrollList(s, "BoardList", lists->transform());
    // The lambda holds its own copies of the three lists, whose heights stay at 30.
    shop->buildCards = [strikers, pucks, boards](ShopManager& sm) {
        Scene& cs = *strikers.root->scene();  // the menu's own, which outlives every scene change
        // Captured values are const in this lambda, while card() must advance the height. Working
        // on fresh copies also makes each build start again at the top margin.
        List st = strikers, pu = pucks, bo = boards;
        buildCards(cs, sm, st, pu, bo);
    };
    // Undoes a build so that buildCards can run again. It destroys the card objects but ignores
    // its ShopManager argument, so the manager's own vectors of cards are not emptied here.
    shop->clearCards = [strikers, pucks, boards](ShopManager&) {
        for (const List& l : {strikers, pucks, boards}) {
            // A copy of the children, so that destroying a card cannot disturb the sequence being
            // walked.
            const std::vector<Transform*> cards = l.content->transform()->children();
            for (Transform* card : cards) GameObject::destroy(card->gameObject());
            // Back to the starting 30, the same height from which the next build begins.
            l.content->sizeDelta.y = l.height;
            if (auto* scroll = l.root->getComponent<ScrollList>()) scroll->scrollTo(0);
        }
    };
    shop->strikerScroll = strikers.root;
    shop->pucksScroll = pucks.root;
    shop->boardsScroll = boards.root;

    // The tabs, drawn over the lists so that a card dragged up slides under them.
    GameObject* tabs = band(s, "Tabs", view->transform(), kUnderTopBar, kTabsHeight);
    tabs->addComponent<Image>()->color = Color(0.13f, 0.08f, 0.05f, 1);
    // The last 5 units of the tab bar, from 145 to 150, as a thin line along its lower edge.
    GameObject* rim = band(s, "Rim", tabs->transform(), kTabsHeight - 5, 5);
    rim->addComponent<Image>()->color = Color(colour::gold.r, colour::gold.g, colour::gold.b, 0.5f);
    Transform* tabRow = column(s, "Row", tabs->transform())->transform();
    tabRow->gameObject()->rect()->sizeDelta = {Canvas::kReferenceWidth, kTabsHeight};
    struct Tab {
        const char* name;
        const char* caption;
        std::string icon;
        // The address of the manager's own field, which the loop below fills once the tab's button
        // exists.
        Image** image;
        void (ShopManager::*open)();
    };
    const Tab tabList[] = {
        {"StrikersTab", "Strikers", catalog::strikerPicture(0), &shop->strikerBtn, &ShopManager::showStrikers},
        {"PucksTab", "Pucks", catalog::puckPicture(0, catalog::Piece::QUEEN), &shop->pucksBtn, &ShopManager::showPucks},
        {"BoardsTab", "Boards", catalog::boardThumbnail(0), &shop->boardsBtn, &ShopManager::showBoards},
    };
    for (int i = 0; i < 3; ++i) {
        const Tab& tab = tabList[i];
        // Copied out because `tab` refers to a local array that is gone by the time the button is
        // pressed; the listener may hold only values.
        auto open = tab.open;
        ButtonBase* b = button(s, tab.name, tabRow, tab.caption, kCentre, {-340.0f + 340.0f * float(i), 0}, {320, 110}, kTabIdle,
                               [dm, shop, open] {
                                   dm->playOneShotAudio(dm->buttonClickClip, 1.0f);
                                   (shop->*open)();
                               },
                               colour::ink, tab.icon);
        // Item pictures keep their own colours.
        if (Transform* icon = b->transform()->find("Icon")) icon->gameObject()->getComponent<Image>()->color = {1, 1, 1, 1};
        *tab.image = b->getComponent<Image>();
    }
    // Comes after the list roots and the tab images have been handed to the manager. Nothing above
    // has made a card yet.
    shop->showStrikers();

    // Opaque from the lists' ends to the screen's: a card dragged past them slides under the
    // menu's top and bottom bars instead of showing through them.
    GameObject* topCover = band(s, "ListTopCover", view->transform(), 0, kUnderTopBar);
    GameObject* bottomCover = s.createObject("ListBottomCover", view->transform());
    RectTransform* br = bottomCover->addComponent<RectTransform>();
    br->anchorMin = {0, 1};
    br->anchorMax = {1, 1};
    // On past the view's foot too: the cards below the list never peep out above a banner.
    br->pivot = {0.5f, 0};
    br->anchoredPosition = {0, -kAboveBottomBar};
    // The 190 units over the bottom bar plus one whole reference height below the view's foot.
    br->sizeDelta = {0, kAboveBottomBar + Canvas::kReferenceHeight};
    for (GameObject* cover : {topCover, bottomCover}) {
        Image* img = cover->addComponent<Image>();
        img->color = kListCover;
        // The covers only hide; touches on them go on to whatever else is there.
        img->raycastTarget = false;
    }
    // The covers were made after the tabs and would otherwise be drawn over them.
    tabs->transform()->setAsLastSibling();

    // Made after the tabs are raised, so the composer lies above the lists, the covers and the
    // tabs.
    GameObject* composer = boardComposer(s, view->transform(), shop);
    view->setActive(false);

    dm->shopView = view;
    dm->shopManager = shop;
    shop->boardsManagerView = composer;
    shop->clickSound = [dm] { dm->playOneShotAudio(dm->buttonClickClip, 1.0f); };
    PopupManager* pm = m.popups;
    // The popup is looked up when coins run short, not now, so it may be made after the shop. Only
    // the popup manager's pointer is fixed here.
    shop->shortOfCoins = [pm](std::int64_t missing) {
        Debug::require(pm->coinsPopup, "the shop without the coins popup");
        pm->coinsPopup->showShortBy(missing);
    };
    // Looks the banner up at the time of the call as well; buildRewards makes it if there is none,
    // and may therefore run after this function.
    shop->notSaved = [dm](const std::string& text) {
        Debug::require(dm->alertBanner, "the shop without the alert banner");
        dm->alertBanner->showInfoBannerWithText(text);
    };
    // The name and picture lists of a kind belong together by index, so they must keep the same
    // order in the catalogue.
    shop->strikerNames = catalog::strikerNames();
    shop->puckNames = catalog::puckNames();
    shop->boardNames = catalog::boardNames();
    shop->strikerSprites = catalog::strikerPictures();
    shop->pucksQueenSprites = catalog::puckPictures(catalog::Piece::QUEEN);
    shop->pucksBlackSprites = catalog::puckPictures(catalog::Piece::BLACK);
    shop->pucksWhiteSprites = catalog::puckPictures(catalog::Piece::WHITE);
    shop->boardSprites = catalog::boardThumbnails();
    // The profile shows the striker and puck set in use from the same pictures.
    ProfileManager* me = dm->profileManager;
    me->strikerSpriteList = shop->strikerSprites;
    // Emptied first, so that building the shop again does not append the same sets twice.
    me->puckSpriteList.clear();
    // Reads the three puck picture lists filled just above, so it must stay below them, and each
    // must hold at least kPuckSets entries. The order inside an entry is queen, black, white.
    for (int i = 0; i < catalog::kPuckSets; ++i)
        me->puckSpriteList.push_back({shop->pucksQueenSprites[size_t(i)], shop->pucksBlackSprites[size_t(i)],
                                      shop->pucksWhiteSprites[size_t(i)]});
    homeButton(s, m);
}

}  // namespace scenes::menu
