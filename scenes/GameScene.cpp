// The game scene "Game2": the board, its men, pockets and strikers, and the game screen around it.
#include <algorithm>
#include <array>
#include <cmath>

#include "levels/ChallengeTopBar.h"
#include "match/CameraBound.h"
#include "match/CheersManager.h"
#include "match/CoinController.h"
#include "match/GameInfoBanner.h"
#include "match/GameManager.h"
#include "match/GameScreenHandler.h"
#include "match/PlayerManager.h"
#include "match/PocketController.h"
#include "menus/popups/PopupManager.h"
#include "menus/profile/SettingsManager.h"
#include "menus/popups/MessageQueue.h"
#include "menus/popups/ToastController.h"
#include "menus/popups/TutorialManager.h"
#include "menus/home/UI_Manager.h"
#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Particles.h"
#include "platform/UI.h"
#include "menus/home/DataManager.h"
#include "progress/LocalStorage.h"
#include "progress/ProgressService.h"
#include "services/AdsController.h"
#include "services/AppController.h"
#include "board/BoardDescription.h"
#include "board/BoardGeometry.h"
#include "scenes/BoardPieces.h"
#include "scenes/GameLayout.h"
#include "scenes/GameSceneOptions.h"
#include "scenes/GameSceneLevel.h"
#include "scenes/GameSceneTheme.h"
#include "scenes/PieceLight.h"
#include "scenes/SceneHelpers.h"
#include "scenes/TrayFlights.h"
#include "scenes/Scenes.h"
#include "scenes/Services.h"
#include "menus/home/ActiveSceneSetter.h"
#include "online/MultiplayerUiController.h"
#include "striker/AimGuide.h"
#include "striker/ComputerStriker.h"
#include "striker/EditModeManager.h"
#include "striker/PowerGauge.h"
#include "striker/StrikerBaseMover.h"
#include "striker/StrikerController.h"
#include "striker/StrikerTouch.h"
#include "striker/StrikerTriggerController.h"

namespace scenes {

using namespace engine;

namespace {

const Color kGold = Color::rgb8(240, 200, 110);
// The fourth number of rgb8 is the alpha out of 255, so both panel colours let a little of the
// board through: 235 is about 0.92 opaque.
const Color kPanel = Color::rgb8(58, 34, 22, 235);
const Color kPanelLight = Color::rgb8(92, 58, 36, 240);
const Color kCream = Color::rgb8(250, 236, 210);
// A popup's card: nothing of the board shows through it.
const Color kPopupCard = Color::rgb8(92, 58, 36);


// Makes a child of parent with a RectTransform and an Image. Anchors run from {0, 0} at the
// parent's top left to {1, 1} at its bottom right and y grows downward, as throughout this scene:
// a popup's title sits at anchor y 0 with +80, the advert strip at anchor y 1. The sprite is
// tinted by c, so the white default shows it in its own colours.
Image* image(Scene& s, const std::string& name, Transform* parent, const std::string& pic, Vec2 anchor, Vec2 pos, Vec2 size,
             Color c = {1, 1, 1, 1}) {
    GameObject* g = s.createObject(name, parent);
    g->addComponent<RectTransform>()->place(anchor, pos, size);
    Image* img = g->addComponent<Image>();
    img->sprite = pic;
    img->color = c;
    return img;
}

Text* label(Scene& s, const std::string& name, Transform* parent, const std::string& text, Vec2 anchor, Vec2 pos, Vec2 size,
            float fontSize, Color c = {1, 1, 1, 1}, bool bold = false, TextAlign align = TextAlign::Center) {
    // makeText takes the size and colour alone, so the rectangle, weight and alignment are set on
    // the finished object. Callers that want the text to follow its parent's size call stretch()
    // on the result, which replaces the fixed rectangle given here.
    Text* t = makeText(s, name, parent, text, fontSize, c);
    t->gameObject()->rect()->place(anchor, pos, size);
    t->bold = bold;
    t->alignment = align;
    return t;
}

// A popup: a dimmed full-screen holder with its animated part "Bg".
GameObject* popup(Scene& s, const std::string& name, Transform* parent, Vec2 size, const std::string& title) {
    // The holder is what gets shown and hidden, and it is returned hidden. Callers reach the card
    // with find("Bg") to hang their buttons on it, so that child's name is part of the contract.
    GameObject* root = makePanel(s, name, parent, {0, 0, 0, 0.55f});
    GameObject* bg = s.createObject("Bg", root->transform());
    bg->addComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, size);
    Image* img = bg->addComponent<Image>();
    img->sprite = "ui/panel";
    img->color = kPopupCard;
    roundCorners(img, 60);
    label(s, "Title", bg->transform(), title, {0.5f, 0.0f}, {0, 80}, {size.x - 60, 100}, 64, kGold, true);
    root->setActive(false);
    return root;
}

// The chat of an online match: two buttons on the player's panel, a bubble beside each panel, and
// the two pickers over the board.
MultiplayerUiController* buildChat(Scene& s, Transform* canvas, PlayerPanelView& p1, Transform* p2Panel, bool online) {
    Transform* p1Panel = p1.holder->transform();
    GameObject* root = s.createObject("MatchChat", canvas);
    root->addComponent<RectTransform>()->stretch();
    auto* chat = root->addComponent<MultiplayerUiController>();
    // The position in smileyList is the smiley's number: the picker buttons below send the same 0
    // to 5 through sendChatButtonAction, so the two loops must keep the same count and order.
    for (int i = 0; i < 6; ++i) chat->smileyList.push_back("smileys/" + std::to_string(i));
    // GameLayout puts the two buttons at the right end of the player's panel.
    Button* smileys = makeButton(s, "ChatButton", p1Panel, "", {1.0f, 0.5f}, {-190, 0}, {110, 110}, kPanelLight);
    // The icon lies over its own button, so it is taken out of the pointer's raycast; otherwise it
    // could catch the press meant for the button under it.
    image(s, "Icon", smileys->transform(), "smileys/0", {0.5f, 0.5f}, {0, 0}, {80, 80})->raycastTarget = false;
    smileys->addListener([chat] { chat->chatButtonAction(); });
    Button* lines = makeButton(s, "ChatLinesButton", p1Panel, "Aa", {1.0f, 0.5f}, {-70, 0}, {110, 110}, kPanelLight);
    lines->addListener([chat] { chat->openChatTextBox(); });
    // The buttons stand on the player's panel, outside the chat's own object.
    smileys->gameObject()->setActive(online);
    lines->gameObject()->setActive(online);
    // Written back into the caller's view, which is why p1 comes in by reference. GameLayout
    // receives a copy of that view later, so the chat has to be built before the copy is made or
    // the layout would not know of these buttons.
    p1.endButtons = {smileys->gameObject(), lines->gameObject()};
    // The bubbles: the player's above its panel, the opponent's below its own, clear of both
    // however the layout turns the panels.
    auto bubble = [&](const std::string& name, Transform* panel, float edge, float y, Image** main, Text** text,
                      GameObject** textBox) {
        // edge is the panel's side the bubble hangs from, 0 for the top and 1 for the bottom, and
        // y is the distance from it. With -100 at the top, a box 170 high spans 185 to 15 units
        // above the panel, leaving 15 clear.
        Image* box = image(s, name, panel, "ui/panel", {0.75f, edge}, {0, y}, {170, 170}, kCream);
        roundCorners(box, 40);
        box->raycastTarget = false;
        *main = image(s, "Smiley", box->transform(), "smileys/0", {0.5f, 0.5f}, {0, 0}, {130, 130});
        Image* tb = image(s, name + "Text", panel, "ui/panel", {0.5f, edge}, {0, y}, {560, 110}, kCream);
        roundCorners(tb, 40);
        tb->raycastTarget = false;
        *text = label(s, "Text", tb->transform(), "", {0.5f, 0.5f}, {0, 0}, {520, 90}, 44, Color::rgb8(52, 30, 16), true);
        *textBox = tb->gameObject();
        // The smiley's box is the return value; the picture, the text and the text's own box go
        // out through the three pointers, so one call fills four fields of the chat.
        return box->gameObject();
    };
    chat->chatboxP1 = bubble("ChatBubbleP1", p1Panel, 0.0f, -100, &chat->chatboxP1Main, &chat->chatTextP1,
                             &chat->chatTextBoxP1);
    chat->chatboxP2 = bubble("ChatBubbleP2", p2Panel, 1.0f, 100, &chat->chatboxP2Main, &chat->chatTextP2,
                             &chat->chatTextBoxP2);
    // Hidden until something is said; they stand on the panels, outside the chat's own object.
    for (GameObject* g : {chat->chatboxP1, chat->chatboxP2, chat->chatTextBoxP1, chat->chatTextBoxP2}) g->setActive(false);
    // The smiley picker: a row of six.
    Image* box = image(s, "SmileyPicker", root->transform(), "ui/panel", {0.5f, 0.5f}, {0, 0}, {880, 200}, kPanelLight);
    roundCorners(box, 50);
    // Six buttons 130 wide at a pitch of 140: centres run from -350 to +350, with 10 units between
    // neighbours, and the outer edges at 415 stay inside the box's half width of 440.
    for (int i = 0; i < 6; ++i) {
        Button* b = makeButton(s, "Smiley" + std::to_string(i), box->transform(), "", {0.5f, 0.5f},
                               {-350.0f + 140.0f * float(i), 0}, {130, 130}, {1, 1, 1, 0});
        // The button is made with a transparent colour and then its own Image is turned white to
        // carry the smiley. No sprite is set here; the Image is handed to the chat through
        // chatItems, in the same order as the number i that the listener sends.
        Image* pic = b->gameObject()->getComponent<Image>();
        pic->color = {1, 1, 1, 1};
        chat->chatItems.push_back(pic);
        b->addListener([chat, i] { chat->sendChatButtonAction(i); });
    }
    chat->chatBox = box->gameObject();
    // The line picker: the 26 lines in two columns.
    Image* lineBox = image(s, "LinePicker", root->transform(), "ui/panel", {0.5f, 0.5f}, {0, 0}, {900, 1320}, kPanelLight);
    roundCorners(lineBox, 50);
    chat->chatTextBox = lineBox->gameObject();
    chat->chatItemHolder = lineBox->transform();
    // Copied into the closure below, which is mutable, so the count lives on inside chatItem from
    // one call to the next and places each new line after the last. A copy of chatItem would count
    // on its own. The closure also refers to the scene, so it may be called only while the scene
    // exists.
    int made = 0;
    chat->chatItem = [&s, made](Transform* holder, const std::string& text) mutable {
        // Lines fill left to right, then down. The 26th has made = 25, so column 1 and row 12: x =
        // 215, y = 70 + 98 * 12 = 1246. Its lower edge at 1289 is still inside the box's 1320; a
        // 27th would start row 13 at y = 1344, outside it.
        const int col = made % 2, row = made / 2;
        ++made;
        Button* b = makeButton(s, "Line", holder, text, {0.5f, 0.0f}, {-215.0f + 430.0f * float(col), 70.0f + 98.0f * float(row)},
                               {410, 86}, kPanel);
        if (Transform* t = b->transform()->find("Text")) t->gameObject()->getComponent<Text>()->fontSize = 36;
        return b;
    };
    return chat;
}

// A piece's soft shadow below it and its lacquer gloss above, kept in the light by PieceLight.
void lightPiece(Scene& s, GameObject* piece, float radius, int order) {
    // The shadow is a quarter wider than the piece so that it shows round the rim, while the gloss
    // matches the piece's diameter. The gloss order comes from the caller because the other
    // sprites differ: 2 puts it under a man's highlight at 3, and 4 puts it between a striker's
    // glow at 3 and its power ring at 5.
    GameObject* shadow = makeSprite(s, "Shadow", piece->transform(), "board/shadow", {2.5f * radius, 2.5f * radius}, 1);
    GameObject* gloss = makeSprite(s, "Gloss", piece->transform(), "board/gloss", {2 * radius, 2 * radius}, order);
    auto* light = piece->addComponent<PieceLight>();
    light->shadow = shadow;
    light->gloss = gloss;
    light->radius = radius;
}

// A player's panel: avatar inside the turn clock's ring, the name, the tallies and, in
// black-and-white, the colour the player owns. GameLayout arranges the parts for the window.
PlayerPanelView playerPanel(Scene& s, Transform* parent, const std::string& prefix) {
    // The parts are made at the panel's centre with provisional places. What counts here is the
    // order of creation, because later siblings are drawn over earlier ones, and the child names,
    // which carry the prefix so the two panels stay distinct.
    PlayerPanelView p{};
    GameObject* holder = s.createObject(prefix + "Panel", parent);
    holder->addComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {1000, 230});
    holder->addComponent<CanvasGroup>();
    Image* bg = holder->addComponent<Image>();
    bg->sprite = "ui/panel";
    bg->color = kPanel;
    roundCorners(bg, 50);
    p.holder = holder;
    // Five units larger than the panel on each side. It starts hidden and is handed to the match
    // as this player's turnGlow.
    Image* glow = image(s, prefix + "Complete", holder->transform(), "ui/panel", {0.5f, 0.5f}, {0, 0}, {1010, 240},
                        {1.0f, 0.85f, 0.35f, 0.35f});
    roundCorners(glow, 50);
    p.complete = glow->gameObject();
    p.complete->setActive(false);
    // Ring, disc and picture share one centre and are drawn in this order. The disc of 170 covers
    // the middle of the 200 ring and leaves a border 15 wide for the clock; the picture of 160
    // leaves 5 of the disc round it. A fill of 0 shows no clock until PlayerManager's progress
    // image is filled.
    Image* ring = image(s, prefix + "Clock", holder->transform(), "ui/ring", {0.5f, 0.5f}, {0, 0}, {200, 200}, kGold);
    ring->fillMethod = FillMethod::Radial360;
    ring->fillAmount = 0;
    p.ring = ring->gameObject();
    p.avatarBack = image(s, prefix + "AvatarBack", holder->transform(), "ui/disc", {0.5f, 0.5f}, {0, 0}, {170, 170},
                         Color::rgb8(30, 20, 14))->gameObject();
    p.avatar = image(s, prefix + "Avatar", holder->transform(), "avatars/1", {0.5f, 0.5f}, {0, 0}, {160, 160})->gameObject();
    p.name = label(s, prefix + "Name", holder->transform(), "", {0.5f, 0.5f}, {0, 0}, {540, 80}, 52, kCream, true,
                   TextAlign::Left);
    // A tally is a man's picture with its number in a child named "Count". The returned object
    // does double duty: PlayerManager receives it as the score, and the men receive it as their
    // place to go to.
    auto tally = [&](const std::string& n, const std::string& pic) {
        GameObject* t = s.createObject(n, holder->transform());
        t->addComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {76, 76});
        t->addComponent<Image>()->sprite = pic;
        Text* count = label(s, "Count", t->transform(), "0", {0.5f, 0.5f}, {46, 0}, {80, 70}, 46, kCream, true,
                            TextAlign::Left);
        // With the pivot on the left edge, x = 46 becomes where the number starts, 8 units past
        // the picture's half width of 38. A second digit then extends to the right instead of
        // moving the first one over the picture.
        count->gameObject()->rect()->pivot = {0.0f, 0.5f};
        return t;
    };
    p.black = tally(prefix + "Black", "board/man_black");
    p.white = tally(prefix + "White", "board/man_white");
    // Which colour is this player's: a chip in the colour itself.
    GameObject* badge = s.createObject(prefix + "Colour", holder->transform());
    badge->addComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {230, 64});
    // Both chips fill the whole badge and start hidden, as does the badge itself. To show a
    // colour, the badge and one of its chips must be active; with both chips on, the black one,
    // made later, would cover the white.
    auto chip = [&](const std::string& n, Color bgc, Color fg, const std::string& text) {
        GameObject* c = s.createObject(n, badge->transform());
        c->addComponent<RectTransform>()->stretch();
        Image* img = c->addComponent<Image>();
        img->sprite = "ui/panel";
        img->color = bgc;
        img->raycastTarget = false;
        roundCorners(img, 30);
        Text* t = makeText(s, "Text", c->transform(), text, 34, fg);
        t->gameObject()->rect()->stretch();
        t->bold = true;
        c->setActive(false);
        return c;
    };
    p.asWhite = chip("AsWhite", Color::rgb8(246, 236, 212), Color::rgb8(60, 38, 22), "Plays white");
    p.asBlack = chip("AsBlack", Color::rgb8(26, 24, 24), Color::rgb8(246, 236, 212), "Plays black");
    badge->setActive(false);
    p.badge = badge;
    // Unlike the two tallies the queen has no number, since there is one queen: the picture being
    // shown or hidden is the whole message.
    p.queen = s.createObject(prefix + "Queen", holder->transform());
    p.queen->addComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {76, 76});
    p.queen->addComponent<Image>()->sprite = "board/queen";
    p.queen->setActive(false);
    return p;
}

Slider* baselineSlider(Scene& s, Transform* parent, const std::string& name) {
    // The slider's own rectangle spans exactly the striker's travel; the track drawn around it
    // reaches a striker's radius further on each side. GameLayout keeps it under its baseline.
    GameObject* g = s.createObject(name, parent);
    g->addComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {600, 90});
    Slider* sl = g->addComponent<Slider>();
    // The slider's range is given in board coordinates, the striker's x, not as 0 to 1. Its value
    // can therefore be used as a position on the baseline, and 0 is the middle of the board.
    sl->minValue = board::kPlayerSliderMinX;
    sl->maxValue = board::kPlayerSliderMaxX;
    GameObject* trackObj = s.createObject("Track", g->transform());
    trackObj->addComponent<RectTransform>()->stretch();
    Image* track = trackObj->addComponent<Image>();
    track->sprite = "ui/panel";
    track->color = Color::rgb8(40, 24, 16, 230);
    roundCorners(track, 40);
    GameObject* groove = s.createObject("Groove", trackObj->transform());
    // stretch() sets the anchors on both axes, so the vertical ones are changed after it. Once
    // both y anchors meet at 0.5, sizeDelta.y is the groove's own height of 10; with stretched
    // anchors it would be added to the track's height instead.
    groove->addComponent<RectTransform>()->stretch(34, 0, 34, 0);
    groove->rect()->anchorMin.y = groove->rect()->anchorMax.y = 0.5f;
    groove->rect()->sizeDelta.y = 10;
    groove->addComponent<Image>()->color = Color::rgb8(150, 104, 64);
    GameObject* handle = s.createObject("Handle", g->transform());
    handle->addComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {110, 110});
    Image* hi = handle->addComponent<Image>();
    hi->sprite = "board/striker";
    hi->raycastTarget = false;
    sl->handleRect = handle->rect();
    // Centres the handle without telling the slider's listeners, so building the scene does not
    // count as a person moving the striker.
    sl->setValueWithoutNotify(0);
    return sl;
}

// The match settings and the player record, as the match is launched with them.
MatchLaunch launchOf(const LocalStorage& settings, const DataManager& hub) {
    MatchLaunch launch = settings.matchLaunch();
    const DataManager::PlayerData& record = hub.playerData;
    // A name in the match settings wins and the player's record fills in only an empty one. The
    // avatar is taken from the record in either case. The second seat gets the guest kept in the
    // same record, until the online branch replaces it.
    if (launch.player1.name.empty()) launch.player1.name = record.playerName;
    launch.player1.avatar = record.playerAvatar;
    launch.player2 = {record.guestName, record.guestAvatar};
    // Online, the opponent is the one the search found: its name and face.
    if (launch.online) {
        // An opponent found without a name is shown as "Player". The avatar text is left empty
        // because the face comes from opponentPicture instead.
        launch.player2 = {hub.onlinePlayerName.empty() ? std::string("Player") : hub.onlinePlayerName, ""};
        // The cast makes one comparison cover both ends: an index of -1 turns into a huge unsigned
        // number and fails the test just as one past the end does. In both cases, and with an
        // empty list, opponentPicture keeps its default.
        if (size_t(hub.foundPlayerIndex) < hub.usersList.size())
            launch.opponentPicture = hub.usersList[size_t(hub.foundPlayerIndex)];
    }
    return launch;
}

// Reads a stored avatar number from text. std::stoi takes leading digits, so "7" gives 7 and "7x"
// also gives 7; it throws on empty text, on text with no number and on a number too large for int,
// and those cases become avatar 1. The number's range is not checked here.
int avatarIndex(const std::string& text) {
    try {
        return std::stoi(text);
    } catch (...) {
        return 1;
    }
}

// A tutorial tip card clear of the board and its men: under the player's slider, beside the board
// or above it, whichever holds it best, with its pointer at the striker on its baseline.
void placeTip(GameObject* page, Camera* camera, RectTransform* slider, RectTransform* adSlot, Vec3 striker) {
    Transform* bg = page ? page->transform()->find("Bg") : nullptr;
    Transform* pointerT = page ? page->transform()->find("Pointer") : nullptr;
    if (!bg || !pointerT) return;
    RectTransform* card = bg->gameObject()->rect();
    Engine& e = Engine::current();
    const float W = float(e.screenWidth());
    // The slot's top edge is the lowest line a card may reach. An empty slot lies on the bottom
    // edge of the screen and so takes nothing away; a top edge at 0 or above is ignored and the
    // full height is used.
    const float bottom = adSlot->screenRect().y > 0 ? std::min(float(e.screenHeight()), adSlot->screenRect().y)
                                                    : float(e.screenHeight());
    const float k = card->canvasScale();
    // The card's full size in pixels, taken from sizeDelta rather than from its rectangle on
    // screen. The tip may be placed again after an earlier call has scaled the card, and this way
    // the old scale does not shrink it a second time.
    const Vec2 size{card->sizeDelta.x * k, card->sizeDelta.y * k};
    float left = W, right = 0, top = bottom, under = 0;
    // The four corners of the board are projected and their bounding box kept, since the view may
    // be turned and a different corner can then be the leftmost or the lowest. The starting values
    // are the opposite extremes, so the first corner already replaces them.
    for (float x : {-GameLayout::kBoardHalf, GameLayout::kBoardHalf})
        for (float z : {-GameLayout::kBoardHalf, GameLayout::kBoardHalf}) {
            Vec2 p = camera->worldToScreenPoint({x, 0, z});
            left = std::min(left, p.x), right = std::max(right, p.x), top = std::min(top, p.y), under = std::max(under, p.y);
        }
    const ScreenRect sl = slider->screenRect();
    const float gap = 8;
    // Candidate areas in order of preference. Each keeps the gap from the board and, on most
    // sides, from the screen's edge. Where the board fills the width, the side areas come out very
    // narrow or even negative; their fit is then tiny or negative and they lose by themselves.
    const ScreenRect spots[] = {
        {0, std::max(under, sl.y + sl.h) + gap, W, bottom - std::max(under, sl.y + sl.h) - 2 * gap},  // under the slider
        {right + gap, 0, W - right - 2 * gap, bottom},                                                   // beside the board
        {0, 0, left - gap, bottom},
        {0, gap, W, top - 2 * gap},                                                                      // above it
    };
    const ScreenRect* best = &spots[0];
    float bestScale = 0;
    // fit is the scale at which the card would go into the area, capped at 1 so that extra room
    // earns nothing. A later area must be better by more than 0.05: if the first gives 0.90, one
    // with 0.93 does not replace it but one with 1.0 does. That keeps the preferred place when the
    // choice is close.
    for (const ScreenRect& r : spots) {
        const float fit = std::min({1.0f, r.w / size.x, r.h / size.y});
        if (fit > bestScale + 0.05f) best = &r, bestScale = fit;
    }
    // The text has to stay readable, so the card is not shrunk below half size even if the best
    // area would ask for less. If no area fits at all, bestScale is still 0 and the card stands at
    // half size in the first one.
    const float scale = std::max(bestScale, 0.5f);
    card->transform()->setLocalScale({scale, scale, 1});
    card->setPivotOnScreen(best->center());

    // The pointer leaves the card's edge toward the striker.
    const ScreenRect c = card->screenRect();
    const Vec2 target = camera->worldToScreenPoint(striker);
    // Clamping the striker's position to the card's rectangle gives the card's nearest point to
    // it. If the striker lies under the card, both points are the same and the distance below is
    // 0.
    const Vec2 from{std::clamp(target.x, c.x, c.x + c.w), std::clamp(target.y, c.y, c.y + c.h)};
    Vec2 d{target.x - from.x, target.y - from.y};
    const float n = std::sqrt(d.x * d.x + d.y * d.y);
    RectTransform* pointer = pointerT->gameObject()->rect();
    // With less than a pixel to go there is no direction to point in, and the division that
    // follows would be by nearly zero. The pointer is hidden, and a later call that finds room
    // shows it again at the end.
    if (n < 1) {
        pointer->gameObject()->setActive(false);
        return;
    }
    d = {d.x / n, d.y / n};
    // Its own length where the striker is near, stretched to stop just short of it where it is far.
    constexpr float kPointerLength = 150;  // canvas units, as the page is built
    const float own = kPointerLength * pointer->canvasScale();
    // The pointer stops 0.6 of its own length short of the striker, but is no shorter than its own
    // length unless the distance itself is. With own = 150: a distance of 400 gives 310, 200 gives
    // 150 rather than 110, and 100 gives 100.
    const float length = std::clamp(n - 0.6f * own, std::min(own, n), n);
    pointer->sizeDelta.y = length / pointer->canvasScale();
    // Screen y grows downward, hence -d.y. A striker straight above the card gives an angle of 0
    // and one directly to the right gives 90, so the picture is expected to point up when it is
    // not turned.
    pointer->transform()->setLocalEulerAngles({0, 0, std::atan2(d.x, -d.y) * 180.0f / 3.14159265f});
    pointer->setPivotOnScreen({from.x + d.x * length / 2, from.y + d.y * length / 2});
    pointer->gameObject()->setActive(true);
}

// Fills the match's services with links to the objects that outlive this scene, so the match can
// report and leave without knowing the menus. The closures hold the hub's plain pointer and read
// its fields when called, not now; the statistics stay owned by the hub, which must therefore
// outlive the match.
void wireServices(MatchServices& services, DataManager* hub, AdsController* ads) {
    services.progress = &ProgressService::instance();
    services.ads = ads;
    services.stats = hub->playerStats.get();
    services.settings = &LocalStorage::getInstance();
    services.exits.toResults = [] { UI_Manager::showGameOverScreen(); };
    services.exits.toHome = [] { UI_Manager::showHomeScreen(); };
    // After an online match the menu's finding-opponent screen shows the result.
    services.exits.toOnlineRoom = [hub](int room) {
        UI_Manager::showHomeScreen();
        hub->showFindingOpponent(room);
    };
    // After a first clear's results: the cheapest room's search, once the home menu stands.
    services.openOnlineRooms = [hub] { hub->roomsAfterResults = true; };
    // The flag is raised before the home screen is asked for, so that it is already set when the
    // menu comes up. toOnlineRoom works the other way round: there the search is opened on a home
    // screen that has been asked for first.
    services.exits.toOnlineResult = [hub] {
        hub->onlineResultWaiting = true;
        UI_Manager::showHomeScreen();
    };
    // The tutorial's pages come with the menus; a match started from the command line has none.
    services.tutorial.showTips = [hub] {
        if (TutorialManager* t = hub->tutorialManager) t->showPage3();
    };
    services.tutorial.showHowToPlay = [hub] {
        if (TutorialManager* t = hub->tutorialManager) {
            t->showHowToPlay();
            t->showPage3();
        }
    };
    // Avatars travel as text in the match; avatarIndex turns the text into a number, so an
    // unreadable one shows picture 1 instead of throwing in the middle of a match.
    services.avatarPicture = [hub](const std::string& index) { return hub->getAvatarImageForIndex(avatarIndex(index)); };
    services.drawGuestAvatar = [hub](const std::string&) { return hub->playerData.GetGuestAvatar(); };
    // The menus keep the opponent the opening chose, as they keep the one they chose themselves.
    services.guestSeated = [hub](const MatchPlayer& guest) {
        hub->playerData.guestName = guest.name;
        hub->playerData.guestAvatar = guest.avatar;
    };
    // The run's start-up services, made with the first scene.
    services.analytics = [](const std::string& event, const std::string& parameter, const std::string& value) {
        // The instance is looked up at each event. If there is none, the event is dropped and the
        // match goes on.
        if (AppController::Instance) AppController::Instance->analytics_logStringEvent(event, parameter, value);
    };
}

// The tutorial's tips hear of the slider and of the shot while they show.
std::function<void()> tutorialSliderMoved(DataManager* hub) {
    // The manager is looked up on each move rather than captured, because it may be null now or
    // later. The closure is called by the striker's mover for as long as the scene lives, whether
    // or not a tip is showing.
    return [hub] {
        if (TutorialManager* t = hub->tutorialManager) t->sliderMoved();
    };
}
// Handed to StrikerTouch, the person's hand, and not to the shared striker controller, so a shot
// by the computer does not move the tutorial on.
std::function<void()> tutorialShotPlayed(DataManager* hub) {
    return [hub] {
        if (TutorialManager* t = hub->tutorialManager) t->shotPlayed();
    };
}

}  // namespace

// Builds the scene from the board upward: services, board, screen, men, strikers, messages and
// popups, and last the layout. The parts are gathered in one MatchContext along the way and handed
// to GameManager in a single step near the end. Much of the order is fixed, because later blocks
// take pointers made by earlier ones.
void buildGameScene(Scene& s) {
    const GameSceneOptions& opt = gameSceneOptions();
    const BoardMaterials materials = makeBoardMaterials(s);
    const MaterialId strikerMat = materials.striker, manMat = materials.man, boardMat = materials.board,
                     cushionMat = materials.cushion;

    // The long-lived hub, made here for a match started straight from the command line.
    DataManager* hub = ensureHub(s, true);
    AdsController* ads = ensureServices(s);
    // The connection watch reads where the player is.
    auto* setter = s.createObject("ActiveSceneSetter")->addComponent<ActiveSceneSetter>();
    setter->thisScene = SCENE_ON::GAME;
    setter->tell = [hub](SCENE_ON scene) { hub->currentActiveScene = scene; };
    // The match is launched with what the launcher left in the match settings, copied once here.
    MatchContext match;
    match.launch = launchOf(LocalStorage::getInstance(), *hub);
    // A two-player match under autoplay gets a fixed seating in place of the one in the settings.
    // It has to happen here, before launch is read by the rest of the build.
    if (opt.autoplay && match.launch.mode == GAME_MODE::LOCAL) match.launch.seating = SITTING_TYPE::OPPOSITE_NO_ROTATION;
    // A reference into match, not a copy. It may be read up to the point where match is moved into
    // GameManager, and not after it.
    const MatchLaunch& launch = match.launch;
    // Sets the default tutorial callbacks as well. Two of them, showTips and showHowToPlay, are
    // replaced further down once the strikers and sliders exist to point at.
    wireServices(match.services, hub, ads);
    match.services.music = ensureMusic(s);

    // Camera, looking down on the board, fitting it to any window.
    const BoardCamera view = makeBoardCamera(s);
    Camera* camera = view.camera;
    CameraBound* bound = view.bound;

    // makeBoardFrame builds the pockets and calls back with a pocket's object and its controller,
    // so the effects can be attached as children and appear where the pocket is. The effects share
    // speed, size and lifetime; the queen's has a larger burst, and the one for an extra striker
    // loops.
    const BoardPockets frame = makeBoardFrame(s, materials, [&](GameObject* g, PocketController* pc) {
        auto effect = [&](const std::string& n, Color c, bool hues) {
            GameObject* e = s.createObject(n, g->transform());
            auto* ps = e->addComponent<ParticleSystem>();
            ps->startColor = c;
            ps->randomHues = hues;
            ps->speed = 0.9f;
            ps->size = 0.07f;
            ps->lifetime = 0.7f;
            return ps;
        };
        pc->pStars = effect("Stars", {1.0f, 0.9f, 0.5f, 1}, false);
        pc->pQ = effect("QueenStars", {1.0f, 0.35f, 0.4f, 1}, false);
        pc->pQ->burst = 40;
        pc->pStriker = effect("ExtraStriker", {0.5f, 0.8f, 1.0f, 1}, false);
        pc->pStriker->loop = true;
        pc->pGlove = effect("Glove", {1, 1, 1, 1}, false);
    });
    const std::array<PocketController*, 4>& pockets = frame.controllers;

    // ---- screen ----
    GameObject* canvas = makeCanvas(s, "GameCanvas");
    // The strip along the bottom that a banner advert may take: empty (no height) unless one
    // does; the layout keeps the board, the sliders and the panels above whatever height it has.
    GameObject* adSlot = s.createObject("AdBannerSlot", canvas->transform());
    adSlot->addComponent<RectTransform>()->stretch();
    // stretch() comes first and the anchors are then drawn together onto the bottom edge. With the
    // pivot on that edge too, a height in sizeDelta.y grows upward: 100 would cover the lowest 100
    // units and move the slot's top edge up by as much.
    adSlot->rect()->anchorMin = {0, 1};
    adSlot->rect()->anchorMax = {1, 1};
    adSlot->rect()->pivot = {0.5f, 1};
    adSlot->rect()->sizeDelta = {0, 0};
    adSlot->rect()->anchoredPosition = {0, 0};
    GameObject* slider1Parent = s.createObject("Slider1Parent", canvas->transform());
    slider1Parent->addComponent<RectTransform>()->stretch();
    GameObject* slider2Parent = s.createObject("Slider2Parent", canvas->transform());
    slider2Parent->addComponent<RectTransform>()->stretch();
    Slider* slider1 = baselineSlider(s, slider1Parent->transform(), "Slider1");
    Slider* slider2 = baselineSlider(s, slider2Parent->transform(), "Slider2");

    // Made after the sliders and before the popups, and siblings are drawn in that order: panels
    // and banners lie over the sliders, and an open popup covers them all.
    GameObject* mainPanel = s.createObject("MainPanel", canvas->transform());
    mainPanel->addComponent<RectTransform>()->stretch();
    PlayerPanelView p1 = playerPanel(s, mainPanel->transform(), "Player1");
    PlayerPanelView p2 = playerPanel(s, mainPanel->transform(), "Player2");
    // Men flying to the trays are drawn here, over the panels.
    GameObject* flights = s.createObject("TrayFlights", mainPanel->transform());
    flights->addComponent<RectTransform>()->stretch();
    auto* trayFlights = flights->addComponent<TrayFlights>();

    // ---- men ----
    std::vector<int> layoutSlot(19, -1);  // man -> layout entry
    if (opt.layout) {
        std::vector<bool> used(19, false);
        // Pairs the entries of a given layout with the men. An entry takes the first man of its
        // type not yet used, so two entries of one type get the first two such men in opening
        // order. A man keeps his index whatever his place, and an entry for which no man of its
        // type is left is skipped.
        for (size_t e = 0; e < opt.layout->size(); ++e)
            for (int m = 0; m < 19; ++m)
                if (!used[size_t(m)] && board::kOpeningTypes[m] == (*opt.layout)[e].type) {
                    used[size_t(m)] = true;
                    layoutSlot[size_t(m)] = int(e);
                    break;
                }
    }
    for (int m = 0; m < 19; ++m) {
        int type = board::kOpeningTypes[m];
        Vec3 at = board::kOpeningLayout[m];
        bool inPlay = true;
        if (opt.layout) {
            int e = layoutSlot[size_t(m)];
            if (e >= 0) {
                Vec3 lp = (*opt.layout)[size_t(e)].pos;
                at = {lp.x, board::kPieceY, lp.z};  // pieces sit on the board whatever height is written
            } else {
                // One unit apart along z, from -20 for man 0 to -38 for man 18, so the men left
                // out touch neither the board nor one another. They are still built, which keeps
                // the indices complete.
                at = {0, board::kPieceY, -20.0f - m};  // off the board, out of play
                inPlay = false;
            }
        }
        GameObject* g = makeManBody(s, m, type, at, manMat, inPlay);
        GameObject* highlight = makeSprite(s, "CoinHighLight", g->transform(), "board/highlight", {0.42f, 0.42f}, 3);
        lightPiece(s, g, board::kManRadius, 2);
        CoinController* cc = g->addComponent<CoinController>();
        cc->coinHighLight = highlight;
        // TrayFlights gets the whole set of 19, while the match's own list below gets only the men
        // in play. Rules and counts that run over views.men therefore do not see those set aside.
        trayFlights->men.push_back(cc);
        cc->coinType = type;
        cc->coinIndex = m;
        if (inPlay) match.views.men.push_back(cc);
        // A man is given both players' trays because either player may pocket him. These are the
        // same panel objects that PlayerManager shows the scores on.
        cc->p1_GotoB = p1.black;
        cc->p1_GotoW = p1.white;
        cc->p2_GotoB = p2.black;
        cc->p2_GotoW = p2.white;
        cc->p1_GotoQ = p1.queen;
        cc->p2_GotoQ = p2.queen;
    }

    // ---- strikers ----
    GameObject* gmObj = s.createObject("GameManager");
    // Created before the strikers and the buttons so that they can hold its pointer, but it has
    // nothing to work with until wire() is called at the end of the build.
    GameManager* gm = gmObj->addComponent<GameManager>();
    std::array<GameObject*, 2> controllers{}, bodies{};
    std::array<Slider*, 2> sliders{slider1, slider2};
    for (int i = 0; i < 2; ++i) {
        // The two strikers are built alike and differ by the sign of their side: player 2 sits on
        // the far baseline, turned by 180 degrees to face player 1.
        float z = i == 0 ? board::kPlayer1BaselineZ : board::kPlayer2BaselineZ;
        float facing = i == 0 ? 0.0f : 180.0f;
        std::string n = std::to_string(i + 1);
        GameObject* body = makeStrikerBody(s, "Striker" + n, z, facing, strikerMat);
        lightPiece(s, body, board::kStrikerRadius, 4);
        GameObject* glow = makeSprite(s, "Glow", body->transform(), "board/glow", {0.62f, 0.62f}, 3);
        GameObject* power = makeSprite(s, "PowerCircle", body->transform(), "board/power", {0.4f, 0.4f}, 5);
        power->setActive(false);
        // Two signs with the same picture and different owners: this one goes to
        // StrikerController, and the larger, fainter marker below goes to the body's
        // StrikerTriggerController. Both start hidden.
        GameObject* blocked = makeSprite(s, "Blocked", body->transform(), "board/blocked", {0.6f, 0.6f}, 5);
        blocked->setActive(false);
        GameObject* marker = makeSprite(s, "BlockedMarker", body->transform(), "board/blocked", {0.9f, 0.9f}, 5, {1, 1, 1, 0.6f});
        marker->setActive(false);

        // The controller is an object of its own and not a child of the body. The body is switched
        // off between turns, and the components here, the touch area among them, have to keep
        // running when it is.
        GameObject* ctrl = s.createObject("StrikerController" + n);
        ctrl->transform()->setPosition({0, board::kPieceY, z});
        ctrl->addComponent<TouchArea>()->radius = 0.55f;
        auto* mover = ctrl->addComponent<StrikerBaseMover>();
        mover->strikerController = ctrl;
        mover->strikerVisual = body;
        mover->baseMoverSlider = sliders[size_t(i)];
        mover->moved = tutorialSliderMoved(hub);
        // A person's hand and the computer's turn run their frames before the shot's own.
        auto* hand = ctrl->addComponent<StrikerTouch>();
        auto* computer = ctrl->addComponent<ComputerStriker>();
        StrikerController* sc = ctrl->addComponent<StrikerController>();
        hand->striker = sc;
        hand->mainCameraRef = camera;
        hand->shotByPerson = tutorialShotPlayed(hub);
        hand->computerAims = [computer] { return computer->isAiFinalPhase; };
        computer->striker = sc;
        // StrikerController asks for a computer's turn, drops a half-made aim and learns whether
        // somebody is aiming through these three callbacks alone. Dropping cancels both the hand
        // and the computer, so the caller need not know which of them had the striker.
        sc->players.computerTurn = [computer] { computer->isAIWorking(); };
        sc->players.drop = [hand, computer] {
            hand->cancel();
            computer->cancel();
        };
        sc->players.holding = [hand, computer] { return hand->isMouseDown || computer->isAiFinalPhase; };
        match.views.hands[size_t(i)] = hand;
        match.views.computers[size_t(i)] = computer;
        sc->strikerBaseMover = mover;
        sc->thisPlayer = i == 0 ? TURN::PLAYER_1 : TURN::PLAYER_2;
        sc->visualObject = body;
        sc->glowCircleObject = glow;
        sc->powerCircleObject = power;
        sc->strikerBlockedGlowObject = blocked;
        GameObject* spawn = s.createObject("SpawnOuter" + n);
        // 4.4 lies outside the frame, whose half width is 3.6, on the player's own side, and the
        // point is turned the same way as the striker.
        spawn->transform()->setPosition({0, board::kPieceY, i == 0 ? -4.4f : 4.4f});
        spawn->transform()->setEulerAngles({0, facing, 0});
        sc->spawnOuterRef = spawn;

        // Sits on the body, not on the controller object, because contacts are reported to the
        // object that carries the collider.
        auto* trig = body->addComponent<StrikerTriggerController>();
        trig->strikerController = sc;
        trig->strikerBlocked = marker;
        controllers[size_t(i)] = ctrl;
        match.views.strikers[size_t(i)] = sc;
        match.views.sliders[size_t(i)] = sliders[size_t(i)]->gameObject();
        bodies[size_t(i)] = body;
        // Only the striker on turn is on the board; each comes on when its first turn is handed
        // out (in practice the second never does).
        body->setActive(false);
    }
    sliders[1]->gameObject()->setActive(false);
    // The tips of the first turn stand clear of the board and point at the striker and its slider.
    {
        GameObject* strikerBody = bodies[0];
        RectTransform* slider = sliders[0]->gameObject()->rect();
        RectTransform* slot = adSlot->rect();
        // Captures pointers and reads positions when it runs, so the tip follows a striker that
        // has since moved and a window that has since been resized. Page 4 is placed together with
        // page 3, ready for when the tutorial turns to it; placeTip ignores a page that does not
        // exist.
        auto place = [hub, camera, slider, slot, strikerBody] {
            TutorialManager* t = hub->tutorialManager;
            if (!t) return;
            for (GameObject* page : {t->tutorialPage3, t->tutorialPage4})
                placeTip(page, camera, slider, slot, strikerBody->transform()->position());
        };
        // Replaces the callback set by wireServices with one that also places the cards. The page
        // is shown first and placed in the same call, so it is not drawn at its old position in
        // between. Without a tutorial both steps do nothing.
        match.services.tutorial.showTips = [hub, place] {
            if (TutorialManager* t = hub->tutorialManager) t->showPage3();
            place();
        };
        match.services.tutorial.showHowToPlay = [hub, place] {
            if (TutorialManager* t = hub->tutorialManager) {
                t->showHowToPlay();
                t->showPage3();
            }
            place();
        };
    }
    // The computer plans on a copy of this board.
    auto model = board::describeBoard(s.engine().physicsFactory());
    // One description serves both computer players, although at most one of them is on turn.
    for (ComputerStriker* computer : match.views.computers) computer->boardModel = model;

    // The aim guide and the power ring, laid on the board while a person pulls a striker back.
    GameObject* guideRoot = s.createObject("AimGuide");
    auto* guide = guideRoot->addComponent<AimGuide>();
    // The guide is on offer in practice and against the computer; a two-player match on one device
    // and an online match go without it. The power gauge below has no such limit.
    guide->offered = launch.mode == GAME_MODE::PRACTICE || launch.mode == GAME_MODE::CPU;
    GameObject* gaugeRoot = s.createObject("PowerGauge");
    auto* gauge = gaugeRoot->addComponent<PowerGauge>();
    for (StrikerTouch* hand : match.views.hands) {
        guide->hands.push_back(hand);
        gauge->hands.push_back(hand);
    }
    // The dots here and the ticks below are made once, and the guide and the gauge arrange them
    // from then on. Order 6 puts them over the striker's own sprites, the highest of which is at
    // 5. The ghost is exactly as wide as a striker, so it shows the true place of contact.
    for (int d = 0; d < 48; ++d)
        guide->dots.push_back(makeSprite(s, "Dot", guideRoot->transform(), "board/guide_dot", {0.085f, 0.085f}, 6));
    guide->ghost = makeSprite(s, "Ghost", guideRoot->transform(), "board/ghost",
                          {2 * board::kStrikerRadius, 2 * board::kStrikerRadius}, 6);
    guide->arrow = makeSprite(s, "Onward", guideRoot->transform(), "board/guide_arrow", {0.2f, AimGuide::kArrowLength}, 6);
    for (int t = 0; t < 32; ++t)
        gauge->ticks.push_back(makeSprite(s, "Tick", gaugeRoot->transform(), "board/power_tick", {0.062f, 0.13f}, 6));

    // ---- banners, toast, cheers: one queue under them all ----
    GameObject* messagesObj = s.createObject("Messages", mainPanel->transform());
    auto* messages = messagesObj->addComponent<MessageQueue>();
    // The y given here is a starting place; GameLayout receives the three banners and sets them
    // over the board for the window at hand. They, the toast and the cheers share one queue, so
    // messages can wait for each other instead of overlapping.
    auto banner = [&](const std::string& name, float y, Color bg, Color fg) {
        GameObject* g = s.createObject(name, mainPanel->transform());
        g->addComponent<RectTransform>()->place({0.5f, 0.5f}, {0, y}, {900, 110});
        Image* img = g->addComponent<Image>();
        img->sprite = "ui/panel";
        img->color = bg;
        img->raycastTarget = false;
        roundCorners(img, 40);
        auto* b = g->addComponent<GameInfoBanner>();
        b->msgText = label(s, "Text", g->transform(), "", {0.5f, 0.5f}, {0, 0}, {860, 100}, 50, fg, true);
        // Takes the place of the fixed 860 by 100 rectangle: the text now keeps its margins of 20
        // and 5 when the layout changes the banner's size.
        b->msgText->gameObject()->rect()->stretch(20, 5, 20, 5);
        g->setActive(false);
        b->queue = messages;
        return b;
    };
    GameInfoBanner* turnBanner = banner("GameInfoBanner", -250, {0.12f, 0.08f, 0.05f, 0.85f}, kCream);
    GameInfoBanner* errorBanner = banner("ErrorInfoBanner", 250, {0.45f, 0.08f, 0.06f, 0.9f}, {1, 0.92f, 0.88f, 1});
    GameInfoBanner* tipBanner = banner("TipInfoBanner", -120, {0.1f, 0.25f, 0.45f, 0.9f}, {0.9f, 0.96f, 1, 1});
    // The turn banner keeps the class's default priority; the other two are ranked by name so the
    // queue can tell a foul from a tip.
    errorBanner->priority = MessagePriority::FOUL;
    tipBanner->priority = MessagePriority::TIP;

    GameObject* toastObj = s.createObject("Toast", mainPanel->transform());
    toastObj->addComponent<RectTransform>()->stretch();
    ToastController* toast = toastObj->addComponent<ToastController>();
    toast->queue = messages;
    // The visible card is a child of the toast's object. Hiding the card leaves the controller
    // running, and the confetti, which hangs on the outer object, is not cut off with it.
    GameObject* toastBg = s.createObject("ToastBg", toastObj->transform());
    toastBg->addComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {960, 150});
    Image* tbi = toastBg->addComponent<Image>();
    tbi->sprite = "ui/panel";
    tbi->color = {0, 0, 0, 0.7f};
    tbi->raycastTarget = false;
    roundCorners(tbi, 50);
    toast->bgImg = toastBg;
    toast->textValue = label(s, "ToastText", toastBg->transform(), "", {0.5f, 0.5f}, {0, 0}, {920, 140}, 60, {1, 1, 1, 1}, true);
    toast->textValue->gameObject()->rect()->stretch(20, 5, 20, 5);
    toastBg->setActive(false);
    auto confetti = [&](const std::string& n, int count) {
        GameObject* c = s.createObject(n, toastObj->transform());
        c->addComponent<RectTransform>()->place({0.5f, 0.5f}, {0, 0}, {10, 10});
        auto* ps = c->addComponent<ParticleSystem>();
        ps->randomHues = true;
        ps->burst = count;
        ps->speed = 5.0f;
        ps->size = 0.22f;
        ps->gravity = 6.0f;
        ps->lifetime = 1.2f;
        return ps;
    };
    toast->confettieSmall = confetti("ConfettiSmall", 30);
    toast->confettiePlaced = confetti("ConfettiPlaced", 60);

    GameObject* cheersObj = s.createObject("Cheers", mainPanel->transform());
    cheersObj->addComponent<RectTransform>()->stretch();
    CheersManager* cheers = cheersObj->addComponent<CheersManager>();
    cheers->queue = messages;
    // anchor and pivot agree for each cheer, so the foul stands against the left edge, the praise
    // in the middle and the combo against the right edge, until the layout places them. The pair
    // returned gives CheersManager both the object to move and the text to fill.
    auto cheer = [&](const std::string& n, Vec2 anchor, Vec2 pivot, float y, Color bg, Color fg, float size) {
        GameObject* g = s.createObject(n, cheersObj->transform());
        g->addComponent<RectTransform>()->place(anchor, {0, y}, {560, 150}, pivot);
        Image* img = g->addComponent<Image>();
        img->sprite = "ui/panel";
        img->color = bg;
        img->raycastTarget = false;
        roundCorners(img, 50);
        Text* t = label(s, "Text", g->transform(), "", {0.5f, 0.5f}, {0, 0}, {540, 140}, size, fg, true);
        g->setActive(false);
        return std::pair<GameObject*, Text*>{g, t};
    };
    auto [foulObj, foulText] = cheer("Foul", {0.0f, 0.5f}, {0.0f, 0.5f}, -420, {0.75f, 0.12f, 0.1f, 0.95f}, {1, 1, 1, 1}, 80);
    auto [happyObj, happyText] = cheer("HappyWord", {0.5f, 0.5f}, {0.5f, 0.5f}, -420, {0.95f, 0.7f, 0.15f, 0.95f}, Color::rgb8(60, 30, 10), 72);
    auto [comboObj, comboTextEl] = cheer("Combo", {1.0f, 0.5f}, {1.0f, 0.5f}, 420, {0.15f, 0.35f, 0.8f, 0.95f}, {1, 1, 1, 1}, 90);
    cheers->foul = foulObj;
    cheers->foulText = foulText;
    cheers->happyWord = happyObj;
    cheers->happyWordText = happyText;
    cheers->combo = comboObj;
    cheers->comboText = comboTextEl;

    // ---- controls ----
    Button* pause = makeButton(s, "PauseButton", mainPanel->transform(), "II", {0.5f, 0.5f}, {0, 0}, {120, 104}, kPanelLight);
    Button* undo = makeButton(s, "UndoButton", mainPanel->transform(), "Undo", {0.5f, 0.5f}, {0, 0}, {120, 96}, kPanelLight);
    if (Transform* t = undo->transform()->find("Text")) t->gameObject()->getComponent<Text>()->fontSize = 34;
    // Taking a shot back is offered where no opponent is wronged by it unasked: two people at one
    // device, or practice alone. In the other modes the button exists but is hidden.
    undo->gameObject()->setActive(launch.mode == GAME_MODE::LOCAL || launch.mode == GAME_MODE::PRACTICE);

    GameObject* popups = s.createObject("PopupManager", canvas->transform());
    popups->addComponent<RectTransform>()->stretch();
    PopupManager* pm = popups->addComponent<PopupManager>();

    GameObject* pausePanel = popup(s, "GamePausedPanel", popups->transform(), {820, 1300}, "Paused");
    Transform* pbg = pausePanel->transform()->find("Bg");
    Button* resume = makeButton(s, "ResumeButton", pbg, "Resume", {0.5f, 0.0f}, {0, 260}, {560, 120}, Color::rgb8(70, 140, 70));
    Button* help = makeButton(s, "HelpButton", pbg, "How to play", {0.5f, 0.0f}, {0, 420}, {560, 120}, kPanel);
    Button* home = makeButton(s, "HomeButton", pbg, "Leave match", {0.5f, 0.0f}, {0, 580}, {560, 120}, Color::rgb8(150, 60, 40));
    GameObject* switches = s.createObject("Settings", pbg);
    switches->addComponent<RectTransform>()->place({0.5f, 0.0f}, {0, 960}, {760, 540});
    SettingsManager* pauseSwitches = buildSettingsSwitches(s, switches->transform());
    // One switch governs two players of music: the match's own, through GameManager, and the
    // menu's, if a UI_Manager exists. Both are told, so the menu does not come back with the old
    // setting.
    pauseSwitches->musicChanged = [gm] {
        gm->playGameMusic();
        if (UI_Manager* ui = UI_Manager::instance) ui->playMenuMusic();
    };

    GameObject* sidePopup = popup(s, "WhichSidePopup", popups->transform(), {900, 900}, "How do you sit?");
    Transform* sbg = sidePopup->transform()->find("Bg");
    label(s, "Hint", sbg, "Two players, one device", {0.5f, 0.0f}, {0, 170}, {800, 70}, 44, kCream);
    Button* same = makeButton(s, "SameSideButton", sbg, "Same side", {0.5f, 0.0f}, {0, 330}, {700, 130}, kPanel);
    Button* opposite = makeButton(s, "OppositeSideButton", sbg, "Opposite sides", {0.5f, 0.0f}, {0, 500}, {700, 130}, kPanel);
    Button* noRot = makeButton(s, "NoRotationButton", sbg, "Opposite, no turning", {0.5f, 0.0f}, {0, 670}, {700, 130}, kPanel);

    // The revive offer of a failed level: a countdown ring and two choices.
    GameObject* revive = makePanel(s, "LoseReviveBg", popups->transform(), {0, 0, 0, 0.7f});
    label(s, "Title", revive->transform(), "Out of strikes!", {0.5f, 0.5f}, {0, -420}, {900, 120}, 80, kGold, true);
    // The ring and the number share the centre at y = -120, so the seconds stand inside the ring.
    // The "6" is a placeholder shown until the countdown writes to it through views.end.
    Image* reviveRing = image(s, "ReviveRing", revive->transform(), "ui/ring", {0.5f, 0.5f}, {0, -120}, {320, 320}, kGold);
    reviveRing->fillMethod = FillMethod::Radial360;
    Text* reviveCount = label(s, "ReviveTimer", revive->transform(), "6", {0.5f, 0.5f}, {0, -120}, {300, 200}, 120, kCream, true);
    Button* reviveYes = makeButton(s, "ReviveButton", revive->transform(), "Revive: 2 more strikes", {0.5f, 0.5f}, {0, 150},
                                   {760, 130}, Color::rgb8(70, 140, 70));
    Button* reviveNo = makeButton(s, "ReviveNoButton", revive->transform(), "No thanks", {0.5f, 0.5f}, {0, 320}, {420, 110}, kPanel);
    revive->setActive(false);

    GameObject* online = popup(s, "PlayOnlinePopup", popups->transform(), {880, 700}, "Play online?");
    Transform* obg = online->transform()->find("Bg");
    label(s, "Hint", obg, "Try a match against a player online", {0.5f, 0.0f}, {0, 200}, {800, 80}, 44, kCream);
    Button* onlineYes = makeButton(s, "PlayOnlineYes", obg, "Yes", {0.5f, 0.0f}, {-180, 420}, {300, 120}, Color::rgb8(70, 140, 70));
    Button* onlineNo = makeButton(s, "PlayOnlineNo", obg, "Later", {0.5f, 0.0f}, {180, 420}, {300, 120}, kPanel);

    // Opaque, and the one panel here that starts shown, so the player does not see the scene
    // before it is ready. It is made after the other popups, and therefore lies over them;
    // PopupManager gets it to take it away.
    GameObject* loading = makePanel(s, "LoadingCover", popups->transform(), {0.08f, 0.05f, 0.03f, 1});
    label(s, "Text", loading->transform(), "Loading...", {0.5f, 0.5f}, {0, 0}, {800, 120}, 70, kGold, true);
    loading->setActive(true);
    pm->loadingPop = loading;

    // The physics tuning panel, for testers only: F2, in a game started with --tuning.
    GameObject* edit = s.createObject("EditModeManager", canvas->transform());
    edit->addComponent<RectTransform>()->stretch();
    EditModeManager* em = edit->addComponent<EditModeManager>();
    // These are the same material handles the pieces and the board were built with, so a value
    // changed in the panel acts on the bodies already in the scene. The list of men holds those in
    // play, not the ones set aside.
    em->strikerPhysics = strikerMat;
    em->coinPhysics = manMat;
    em->groundPhysics = boardMat;
    em->boundaryPhyrics = cushionMat;
    for (CoinController* man : match.views.men) em->coinList.push_back(man->gameObject());
    em->striker1Obj = bodies[0];
    em->striker2Obj = bodies[1];
    buildEditPanel(s, edit->transform(), em);
    edit->setActive(opt.tuning);

    // ---- the match controller's views ----
    MatchViews& views = match.views;
    views.pockets = pockets;
    views.turnGlow = {p1.complete, p2.complete};
    views.opponentPanel = p2.holder;  // the opponent's panel: practice has none
    views.popups = pm;
    views.turnBanner = turnBanner;
    views.foulBanner = errorBanner;
    views.tipBanner = tipBanner;
    views.toast = toast;
    views.cheers = cheers;
    views.pausePanel = pausePanel;
    views.pauseSwitches = pauseSwitches;
    views.undoButton = undo;
    // Relies on makeButton having given the button a child named "Text"; the label is kept so the
    // match can rewrite it without searching again.
    views.undoLabel = undo->transform()->find("Text")->gameObject()->getComponent<Text>();
    // Filled by position, here and on the next line, so the values must stay in the order of the
    // struct's fields. The two slider parents are the easiest to swap unnoticed, being of the same
    // type.
    views.seating = {sidePopup, mainPanel, camera->gameObject(), slider1Parent, slider2Parent};
    views.end = {revive, reviveCount, reviveRing, online};
    // Online only: the chat with the opponent found.
    views.chat = buildChat(s, canvas->transform(), p1, p2.holder->transform(), launch.online);
    // (It goes with the game scene, so the menu keeps no link to it.)
    views.chat->gameObject()->setActive(launch.online);

    // The challenge levels' top bar: lives and men to go.
    GameObject* challengeBar = s.createObject("ChallengeTopBar", mainPanel->transform());
    challengeBar->addComponent<RectTransform>()->place({0.5f, 0.0f}, {0, 150}, {1000, 230});
    Image* cbg = challengeBar->addComponent<Image>();
    cbg->sprite = "ui/panel";
    cbg->color = kPanel;
    roundCorners(cbg, 50);
    auto* ctb = challengeBar->addComponent<ChallengeTopBar>();
    label(s, "LivesCaption", challengeBar->transform(), "Strikes", {0.0f, 0.5f}, {200, -40}, {300, 70}, 44, kCream);
    ctb->livesText = label(s, "Lives", challengeBar->transform(), "0", {0.0f, 0.5f}, {200, 40}, {300, 90}, 70, kGold, true);
    label(s, "TargetCaption", challengeBar->transform(), "Men to go", {1.0f, 0.5f}, {-220, -40}, {360, 70}, 44, kCream);
    ctb->targetText = label(s, "Target", challengeBar->transform(), "0", {1.0f, 0.5f}, {-220, 40}, {300, 90}, 70, kGold, true);
    // Hidden by a scale of zero rather than by switching it off, so its component stays active and
    // the bar can grow into view from here.
    challengeBar->transform()->setLocalScale({0, 0, 0});
    views.level.topBar = ctb;
    views.level.topBarObject = challengeBar;

    GameObject* pmObj = s.createObject("PlayerManager");
    PlayerManager* players = pmObj->addComponent<PlayerManager>();
    // PlayerManager shares the panels' objects with the layout: it decides what they show, and
    // GameLayout decides where they stand. The badge takes its three parts in the order badge,
    // white chip, black chip.
    players->profileHolder1 = p1.holder;
    players->profileHolder2 = p2.holder;
    players->profileAvatar1 = p1.avatar->getComponent<Image>();
    players->profileAvatar2 = p2.avatar->getComponent<Image>();
    players->profileProgress1 = p1.ring->getComponent<Image>();
    players->profileProgress2 = p2.ring->getComponent<Image>();
    players->colourBadge1 = {p1.badge, p1.asWhite, p1.asBlack};
    players->colourBadge2 = {p2.badge, p2.asWhite, p2.asBlack};
    players->blackCoinScore1 = p1.black;
    players->whiteCoinScore1 = p1.white;
    players->queenCoinScore1 = p1.queen;
    players->blackCoinScore2 = p2.black;
    players->whiteCoinScore2 = p2.white;
    players->queenCoinScore2 = p2.queen;
    players->p1Name = p1.name;
    players->p2Name = p2.name;
    views.players = players;

    GameObject* screen = s.createObject("GameScreenHandler");
    auto* gsh = screen->addComponent<GameScreenHandler>();
    gsh->cameraObj = camera->gameObject();
    gsh->mainCanvas = canvas;
    gsh->player1 = p1.holder;
    gsh->player2 = p2.holder;

    // The listeners hold GameManager's pointer and run on a press, so they may be attached here
    // although the manager is wired only at the end of the build.
    pause->addListener([gm] { gm->showGamePaused(); });
    undo->addListener([gm] { gm->undoLastMove(); });
    resume->addListener([gm] { gm->hideGamePaused(); });
    help->addListener([gm] { gm->showTutorialView(); });
    home->addListener([gm] { gm->showHomeScene(); });
    same->addListener([gm] { gm->setSameSide(); });
    opposite->addListener([gm] { gm->setOppositeSide(); });
    noRot->addListener([gm] { gm->setOppositeNoRotation(); });
    reviveYes->addListener([gm] { gm->clickedRevive(); });
    reviveNo->addListener([gm] { gm->reviveFailedGameover(); });
    onlineYes->addListener([gm] { gm->playOnlineYesAction(); });
    onlineNo->addListener([gm] { gm->playOnlineNoAction(); });

    // The theme comes first because the level's pieces are built with it. buildLevelPieces in turn
    // fills views.level, and the layout reads the reward pile from there, so both calls must stay
    // ahead of the layout block.
    views.theme = buildMatchTheme(s, {bodies, {slider1->gameObject(), slider2->gameObject()}, players, challengeBar});
    buildLevelPieces(s, views.level, views.theme, mainPanel->transform());

    // ---- the layout, for whatever window ----
    auto* layout = canvas->addComponent<GameLayout>();
    layout->camera = camera;
    layout->bound = bound;
    layout->bannerSlot = adSlot->rect();
    layout->slider1Parent = slider1Parent->rect();
    layout->slider2Parent = slider2Parent->rect();
    layout->mainPanel = mainPanel->rect();
    layout->slider1 = slider1;
    layout->slider2 = slider2;
    // The panel views are copied into the layout. Anything added to p1 or p2 after this point,
    // such as another end button, would not be arranged.
    layout->player1 = p1;
    layout->player2 = p2;
    layout->pauseButton = pause->gameObject()->rect();
    layout->undoButton = undo->gameObject()->rect();
    layout->turnBanner = turnBanner->gameObject()->rect();
    layout->foulBanner = errorBanner->gameObject()->rect();
    layout->tipBanner = tipBanner->gameObject()->rect();
    layout->toast = toastBg->rect();
    layout->foulCheer = foulObj->rect();
    layout->happyCheer = happyObj->rect();
    layout->comboCheer = comboObj->rect();
    layout->challengeBar = challengeBar->rect();
    layout->rewardPile = views.level.rewardPile->rect();
    // This decides between a slider on each side and one for the player alone, and it reads
    // launch, so it has to stand before the move below.
    layout->bothSliders = launch.mode == GAME_MODE::LOCAL;

    // Hands the finished context over. match is moved from here, and launch, which refers into it,
    // must not be read any more. Views added to match after this line would not reach the manager.
    gm->wire(std::move(match));
    if (opt.autoplay) {
        // Added after wire(), so the automatic player starts with a manager that already has its
        // strikers, men and popups.
        auto* autop = gmObj->addComponent<AutoPlay>();
        autop->gameManager = gm;
    }
}

}  // namespace scenes
