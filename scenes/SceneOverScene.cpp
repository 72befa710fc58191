// The results scene "SceneOver": the outcome of the last offline match and the ways on.
#include "menus/home/ActiveSceneSetter.h"
#include "menus/widgets/ButtonBase.h"
#include "menus/widgets/Global_Topbar.h"
#include "menus/widgets/Rotator.h"
#include "menus/widgets/WideLayout.h"
#include "menus/home/DataManager.h"
#include "menus/home/SceneOverController.h"
#include "platform/Particles.h"
#include "platform/Resources.h"
#include "progress/SoundSettings.h"
#include "scenes/HomeScene.h"
#include "scenes/Scenes.h"
#include "scenes/Services.h"

using namespace engine;

namespace scenes {

namespace {

// Handed to play() along with the results loop, a fifth of full volume.
constexpr float kResultsMusicVolume = 0.2f;


using namespace menu;
// Anchors are fractions of the parent with y counted from its top, so offsets from kTop run down
// the screen and those from a bottom anchor are negative.
const Vec2 kTop{0.5f, 0.0f};
const Vec2 kCentre{0.5f, 0.5f};

// Three emitters stand at x -300, 0 and 300 under one parent, so switching that parent on or off
// governs them all.
GameObject* confetti(Scene& s, Transform* parent, const std::string& name) {
    GameObject* fx = stretched(s, name, parent);
    for (int i = 0; i < 3; ++i) {
        auto* ps = element(s, "Burst" + std::to_string(i), fx->transform(), kTop, {-300.0f + 300.0f * float(i), 420},
                           {10, 10})
                       ->addComponent<ParticleSystem>();
        ps->picture = "ui/panel";
        ps->randomHues = true;
        ps->burst = 26;
        // Lifetimes of 2.2, 2.6 and 3.0 keep the looping bursts from repeating in step.
        ps->lifetime = 2.2f + 0.4f * float(i);
        ps->speed = 6.0f;
        ps->gravity = 7.0f;
        ps->size = 0.2f;
        ps->loop = true;
    }
    // Made inactive, so nothing bursts until the outcome is known and the effect is switched on.
    fx->setActive(false);
    return fx;
}

// Built like the confetti but with five emitters, 220 apart from -440 to 440, to spread the drops
// over the column's width.
GameObject* rain(Scene& s, Transform* parent, const std::string& name) {
    GameObject* fx = stretched(s, name, parent);
    for (int i = 0; i < 5; ++i) {
        auto* ps = element(s, "Drops" + std::to_string(i), fx->transform(), kTop, {-440.0f + 220.0f * float(i), 300},
                           {10, 10})
                       ->addComponent<ParticleSystem>();
        ps->picture = "ui/disc";
        ps->startColor = Color::rgb8(130, 180, 250, 230);
        ps->burst = 12;
        // Lifetimes apart, so the showers drift out of step and the rain never pauses.
        ps->lifetime = 1.1f + 0.23f * float(i);
        // A low starting speed with twice the confetti's gravity makes the drops fall rather than
        // fly outward.
        ps->speed = 1.5f;
        ps->gravity = 14.0f;
        ps->size = 0.13f;
        ps->loop = true;
    }
    fx->setActive(false);
    return fx;
}

// The common frame of the outcome cards. Each starts hidden, so cards may share a place as long as
// one is shown at a time. The defaults suit the two level cards; the match cards pass a smaller
// size.
GameObject* resultCard(Scene& s, const std::string& name, Transform* parent, float y = 800, Vec2 size = {920, 820}) {
    Image* card = box(s, name, parent, colour::card, kTop, {0, y}, size, 60, false);
    card->gameObject()->setActive(false);
    return card->gameObject();
}

// A man's picture with its count beside it.
GameObject* tally(Scene& s, const std::string& name, Transform* parent, const std::string& picture, Vec2 at, Text** count) {
    // The count is made a child of the picture, so hiding the returned object hides both. The text
    // itself goes back through count for later changes.
    Image* img = image(s, name, parent, picture, {1, 1, 1, 1}, kCentre, at, {64, 64});
    *count = label(s, "Count", img->transform(), "0", 50, colour::cream, kCentre, {70, 0}, {80, 70}, TextAlign::Left, true);
    return img->gameObject();
}

// Both players side by side: avatar and name on top, then men, queen, fouls and shots.
GameObject* scoreBoard(Scene& s, Transform* parent, SceneOverController* c) {
    Image* card = box(s, "ScoreBoard", parent, colour::card, kTop, {0, 1080}, {920, 520}, 50, false);
    Transform* t = card->transform();
    // Heights are offsets from the card's centre, so on a card 520 high they must stay within -260
    // and 260. Captions and both players' figures use the same array, which keeps the rows level.
    const float rows[] = {-20, 70, 145, 215};
    const char* captions[] = {"Men", "Queen", "Fouls", "Shots"};
    Text* shownCaptions[4];
    for (int i = 0; i < 4; ++i)
        shownCaptions[i] = label(s, std::string(captions[i]) + "Caption", t, captions[i], 40, colour::muted, kCentre,
                                 {0, rows[i]}, {220, 60});
    // Only the first two captions are handed over, because their rows can carry other figures:
    // boards lies on the men's row and points on the queen's.
    c->menCaption = shownCaptions[0];
    c->queenCaption = shownCaptions[1];
    // Fills one player's column around the middle line x. The prefix keeps the two players' object
    // names apart, and col is taken by reference so the widgets land in the controller itself.
    auto column = [&](SceneOverController::ScoreColumn& col, float x, const std::string& prefix) {
        // The gold disc is made before the avatar and lies under it; 118 against 106 leaves a rim
        // of 6 all round.
        image(s, prefix + "Ring", t, "ui/disc", colour::gold, kCentre, {x, -185}, {118, 118});
        col.avatar = image(s, prefix + "Avatar", t, "avatars/1", {1, 1, 1, 1}, kCentre, {x, -185}, {106, 106});
        col.name = label(s, prefix + "Name", t, "", 50, colour::cream, kCentre, {x, -100}, {330, 64}, TextAlign::Center,
                         true);
        col.blacks = tally(s, prefix + "Blacks", t, "board/man_black", {x - 95, rows[0]}, &col.blacksCount);
        col.whites = tally(s, prefix + "Whites", t, "board/man_white", {x + 45, rows[0]}, &col.whitesCount);
        col.queen = label(s, prefix + "Queen", t, "-", 46, colour::cream, kCentre, {x, rows[1]}, {300, 60},
                          TextAlign::Center, true);
        col.boards = label(s, prefix + "Boards", t, "-", 46, colour::cream, kCentre, {x, rows[0]}, {330, 60},
                           TextAlign::Center, true);
        col.points = label(s, prefix + "Points", t, "0", 46, colour::goldLight, kCentre, {x, rows[1]}, {300, 60},
                           TextAlign::Center, true);
        // These two would overprint the men and the queen in the same rows, so they start hidden;
        // whoever shows them must hide the others.
        col.boards->gameObject()->setActive(false);
        col.points->gameObject()->setActive(false);
        col.fouls = label(s, prefix + "Fouls", t, "0", 46, colour::cream, kCentre, {x, rows[2]}, {300, 60},
                          TextAlign::Center, true);
        col.shots = label(s, prefix + "Shots", t, "0", 46, colour::cream, kCentre, {x, rows[3]}, {300, 60},
                          TextAlign::Center, true);
    };
    // The columns stand 270 either side of the centre, leaving the middle to the captions.
    column(c->column1, -270, "P1");
    column(c->column2, 270, "P2");
    card->gameObject()->setActive(false);
    return card->gameObject();
}

// The coins the match brought, the balance they make and the player's level.
GameObject* rewardCard(Scene& s, Transform* parent, SceneOverController* c) {
    // Three groups share the card, anchored to its left edge, its centre and its right edge, each
    // with a caption at -38 above its figure at 22.
    Image* card = box(s, "RewardCard", parent, colour::card, kTop, {0, 1460}, {920, 170}, 50, false);
    Transform* t = card->transform();
    image(s, "Coin", t, "icons/coin", {1, 1, 1, 1}, {0, 0.5f}, {80, 0}, {84, 84});
    label(s, "RewardCaption", t, "Reward", 36, colour::muted, {0, 0.5f}, {230, -38}, {180, 50}, TextAlign::Left);
    c->rewardValue = label(s, "Reward", t, "+0", 56, colour::goldLight, {0, 0.5f}, {230, 22}, {180, 70},
                           TextAlign::Left, true);
    label(s, "BalanceCaption", t, "Balance", 36, colour::muted, kCentre, {60, -38}, {260, 50});
    c->balanceValue = label(s, "Balance", t, "0", 56, colour::cream, kCentre, {60, 22}, {260, 70}, TextAlign::Center,
                            true);
    // The caption is kept as well as the figure, so the level can be hidden or changed as a pair;
    // the other two captions stay fixed.
    c->playerLevelCaption =
        label(s, "PlayerLevelCaption", t, "Your level", 36, colour::muted, {1, 0.5f}, {-150, -38}, {240, 50});
    c->playerLevelValue = label(s, "PlayerLevel", t, "1", 56, colour::cream, {1, 0.5f}, {-150, 22}, {240, 70},
                                TextAlign::Center, true);
    card->gameObject()->setActive(false);
    return card->gameObject();
}

}  // namespace

// Builds the scene from the back forward: background, menus, dimming, then the column with its
// cards, effects and buttons. The controller is made before the cards because their builders write
// widgets into it, and the layout comes last because it needs every card's rect.
void buildSceneOver(Scene& s) {
    menu::background(s);
    auto* setter = s.createObject("ActiveSceneSetter")->addComponent<ActiveSceneSetter>();
    setter->thisScene = SCENE_ON::GAMEOVER;
    // Must come before anything that uses the hub, which the callbacks below capture as a plain
    // pointer; it therefore has to outlive them.
    const menu::MenuHandles menus = menu::ensureMenus(s, false);
    DataManager* hub = menus.hub;
    setter->tell = [hub](SCENE_ON scene) { hub->currentActiveScene = scene; };

    GameObject* canvas = makeCanvas(s, "SceneOverCanvas", 5);
    // The failed level darkens the whole screen behind its card.
    GameObject* dimBg = stretched(s, "LoseBg", canvas->transform());
    // Made before the column so that it lies behind the cards, and translucent so the background
    // still shows through.
    dimBg->addComponent<Image>()->color = Color(0, 0, 0, 0.4f);
    // A picture over the whole screen could otherwise take touches meant for what lies beneath it.
    dimBg->getComponent<Image>()->raycastTarget = false;
    dimBg->setActive(false);
    Transform* t = column(s, "Column", canvas->transform())->transform();
    auto* c = canvas->addComponent<SceneOverController>();
    // The results' own loop takes over from the match's.
    if (SoundSettings::musicOn())
        ensureMusic(s)->play(Resources::instance().loadClip("Sounds/music_results"), kResultsMusicVolume);
    c->popups = menus.popups;
    // A pointer into the hub, not a copy: the controller works on the live player record.
    c->record = &hub->playerData;
    c->avatarPicture = [hub](int index) { return hub->getAvatarImageForIndex(index); };
    // The callbacks are filled in by position, so their order must follow the members of menu.
    // They keep the controller from needing the hub itself.
    c->menu = {[hub] { hub->showGameoverTop(); }, [hub] { hub->resetTopBar(); }, [hub] { hub->hideBottomBar(); },
               [hub](std::int64_t from, float seconds) {
                   // A hub without menus (a match from the command line) has no top bar.
                   if (hub->global_Topbar && hub->global_Topbar->balanceCount)
                       hub->global_Topbar->balanceCount->countFrom(from, seconds);
               }};
    // Sits above the cards and is not hidden here, unlike them.
    c->headline = label(s, "Header", t, "Match Over", 84, colour::gold, kTop, {0, 300}, {1000, 120},
                        TextAlign::Center, true);

    // A local or computer match: the winner, or the player's defeat.
    GameObject* won = resultCard(s, "PlayerWonPanel", t, 600, {920, 400});
    // Shares its centre with the trophy and is made first, so its rays, 400 wide, show around the
    // picture in front.
    Image* shine = image(s, "Shine", won->transform(), "ui/shine", {1, 1, 1, 0.8f}, {0, 0.5f}, {200, 0}, {400, 400});
    // Only the shine turns: the trophy is its sibling, not its child, and so stays upright.
    auto* spin = shine->gameObject()->addComponent<Rotator>();
    spin->ForwardZ = true;
    spin->speed = 30;
    image(s, "Trophy", won->transform(), "icons/trophy", {1, 1, 1, 1}, {0, 0.5f}, {200, 0}, {230, 253});
    label(s, "Caption", won->transform(), "Winner", 46, colour::muted, kCentre, {150, -90}, {560, 64});
    c->wonPanelName = label(s, "Name", won->transform(), "", 72, colour::goldLight, kCentre, {150, 0}, {560, 100},
                            TextAlign::Center, true);
    label(s, "Cheer", won->transform(), "Well played!", 44, colour::cream, kCentre, {150, 95}, {560, 64});
    c->playerWonPanel = won;

    // Takes the very place and size of the winner's card, so the two must not be shown together.
    GameObject* lost = resultCard(s, "PlayerLostPanel", t, 600, {920, 400});
    image(s, "Cloud", lost->transform(), "icons/rainCloud", {1, 1, 1, 1}, {0, 0.5f}, {200, 0}, {260, 234});
    label(s, "Caption", lost->transform(), "Defeat", 56, colour::red, kCentre, {150, -90}, {560, 80}, TextAlign::Center,
          true);
    c->lostPanelName = label(s, "Name", lost->transform(), "", 64, colour::cream, kCentre, {150, 5}, {560, 90},
                             TextAlign::Center, true);
    label(s, "Cheer", lost->transform(), "Better luck next time!", 42, colour::muted, kCentre, {150, 95}, {560, 64});
    c->playerLostPanel = lost;

    // Both builders return hidden cards, having already stored the inner texts in the controller;
    // only the cards themselves are stored here.
    c->scoreBoard = scoreBoard(s, t, c);
    c->rewardCard = rewardCard(s, t, c);

    // A level: won with stars and coins, or failed.
    GameObject* lw = resultCard(s, "LevelWin", t);
    label(s, "Caption", lw->transform(), "Level Complete!", 66, colour::goldLight, kCentre, {0, -310}, {860, 100},
          TextAlign::Center, true);
    // Aligned right, with the number beside it aligned left, so the two meet in the middle and
    // read as one line however many digits the level has.
    label(s, "LevelCaption", lw->transform(), "Level", 46, colour::muted, kCentre, {-110, -210}, {200, 70}, TextAlign::Right);
    c->levelValue = label(s, "LevelValue", lw->transform(), "", 50, colour::cream, kCentre, {110, -210}, {200, 70},
                          TextAlign::Left, true);
    c->crownImage = image(s, "Crown", lw->transform(), "icons/crown", {1, 1, 1, 1}, kCentre, {0, -110}, {170, 136})
                        ->gameObject();
    GameObject* stars[3];
    // Each gold star lies exactly over a dark slot, so hiding a star leaves its empty slot in
    // view. The middle one, at y 20 against 50, stands 30 higher than its neighbours.
    for (int i = 0; i < 3; ++i) {
        image(s, "StarSlot" + std::to_string(i + 1), lw->transform(), "icons/star", Color(0, 0, 0, 0.35f), kCentre,
              {-220.0f + 220.0f * float(i), i == 1 ? 20.0f : 50.0f}, {180, 180});
        stars[i] = image(s, "Star" + std::to_string(i + 1), lw->transform(), "icons/goldStar", {1, 1, 1, 1}, kCentre,
                         {-220.0f + 220.0f * float(i), i == 1 ? 20.0f : 50.0f}, {180, 180})
                       ->gameObject();
    }
    // The order matters: index 0 is the leftmost star, at x -220, and index 2 the rightmost.
    c->star1Main = stars[0];
    c->star2Main = stars[1];
    c->star3Main = stars[2];
    Image* holder = box(s, "ValueHolder", lw->transform(), colour::field, kCentre, {0, 195}, {380, 100}, 50, false);
    image(s, "Coin", holder->transform(), "icons/coin", {1, 1, 1, 1}, {0, 0.5f}, {55, 0}, {76, 76});
    c->coinsValue = label(s, "Coins", holder->transform(), "", 52, colour::goldLight, kCentre, {35, 0}, {280, 80},
                          TextAlign::Center, true);
    // The holder carries both the coin and the amount, so one switch shows or hides the pair.
    c->valueHolder = holder->gameObject();
    // A child of the winning card, so it cannot appear while that card is hidden.
    c->nextLevelBtn = button(s, "NextLevelButton", lw->transform(), "Next level", kCentre, {0, 320}, {420, 120}, colour::green,
                             [c] { c->showNextLevel(); }, colour::cream)
                          ->gameObject();
    c->levelWin = lw;

    // The dimming hangs from the canvas rather than the card, to cover the whole screen, so
    // showing the failed card does not bring it up: it has to be switched separately.
    c->loseBg = dimBg;
    GameObject* ll = resultCard(s, "LevelLose", t);
    image(s, "Cloud", ll->transform(), "icons/rainCloud", {1, 1, 1, 1}, kCentre, {0, -180}, {340, 306});
    label(s, "Caption", ll->transform(), "Level Failed", 66, colour::red, kCentre, {0, 40}, {860, 100}, TextAlign::Center,
          true);
    // Starts empty and spans nearly the whole card, leaving room for a full phrase rather than a
    // bare number.
    c->levelFailedValue = label(s, "LevelValue", ll->transform(), "", 56, colour::cream, kCentre, {0, 150}, {860, 90},
                                TextAlign::Center, true);
    label(s, "Cheer", ll->transform(), "Try again to earn the stars.", 44, colour::muted, kCentre, {0, 260}, {860, 70});
    c->levelLose = ll;

    c->event01Win = confetti(s, t, "WinEffect");
    c->event02Lose = rain(s, t, "LoseEffect");

    // Both buttons hang from the column's bottom edge, 230 up and 230 to either side; at 400 wide
    // they stand 60 apart.
    ButtonBase* home = button(s, "HomeButton", t, "Home", {0.5f, 1}, {-230, -230}, {400, 140}, colour::woodLight,
                              [c] { c->showHomeScreen(); }, colour::cream, "icons/home");
    ButtonBase* again = button(s, "PlayAgainButton", t, "Play again", {0.5f, 1}, {230, -230}, {400, 140}, colour::gold,
                               [c] { c->showGameScreen(); });

    // On a landscape screen the outcome on one side, the figures, the coins and the ways on on
    // the other.
    auto* wide = t->gameObject()->addComponent<WideLayout>();
    // Gets the rect of a widget held by its component; the cards, already game objects, give
    // theirs directly.
    auto rectOf = [](Component* k) { return k->gameObject()->rect(); };
    // The second value is the side: 0 for the headline and the four outcome cards, 1 for the
    // figures, coins and buttons. Hidden cards are listed too, so whichever is shown later has its
    // place. A new block for the column belongs here as well.
    wide->blocks = {{rectOf(c->headline), 0},
                    {won->rect(), 0},
                    {lost->rect(), 0},
                    {lw->rect(), 0},
                    {ll->rect(), 0},
                    {c->scoreBoard->rect(), 1},
                    {c->rewardCard->rect(), 1},
                    {rectOf(home), 1},
                    {rectOf(again), 1, 0, 0, 0, true}};
    wide->marginTop = 220;  // the top bar; the bottom bar is hidden here
    wide->marginBottom = 40;
    // A function rather than a number, because the layout is only being set up here; the scale is
    // asked for when needed. The card's rect is copied into the closure as a pointer, since the
    // local lw is gone by then.
    c->levelWinScale = [wide, card = lw->rect()] { return wide->restingScale(card); };
}

}  // namespace scenes
