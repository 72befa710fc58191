// The results scene "SceneOver": the outcome of the last offline match and the ways on.
#include "menus/ActiveSceneSetter.h"
#include "menus/ButtonBase.h"
#include "menus/Rotator.h"
#include "menus/SceneOverController.h"
#include "platform/Particles.h"
#include "scenes/HomeScene.h"
#include "scenes/Scenes.h"

using namespace engine;

namespace scenes {

namespace {

using namespace menu;
const Vec2 kTop{0.5f, 0.0f};
const Vec2 kCentre{0.5f, 0.5f};

GameObject* confetti(Scene& s, Transform* parent, const std::string& name) {
    GameObject* fx = stretched(s, name, parent);
    for (int i = 0; i < 3; ++i) {
        auto* ps = element(s, "Burst" + std::to_string(i), fx->transform(), kTop, {-300.0f + 300.0f * float(i), 420},
                           {10, 10})
                       ->addComponent<ParticleSystem>();
        ps->picture = "ui/panel";
        ps->randomHues = true;
        ps->burst = 26;
        ps->lifetime = 2.2f + 0.4f * float(i);
        ps->speed = 6.0f;
        ps->gravity = 7.0f;
        ps->size = 0.2f;
        ps->loop = true;
    }
    fx->setActive(false);
    return fx;
}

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
        ps->speed = 1.5f;
        ps->gravity = 14.0f;
        ps->size = 0.13f;
        ps->loop = true;
    }
    fx->setActive(false);
    return fx;
}

GameObject* resultCard(Scene& s, const std::string& name, Transform* parent) {
    Image* card = box(s, name, parent, colour::card, kTop, {0, 800}, {920, 820}, 60, false);
    card->gameObject()->setActive(false);
    return card->gameObject();
}

}  // namespace

void buildSceneOver(Scene& s) {
    menu::background(s);
    s.createObject("ActiveSceneSetter")->addComponent<ActiveSceneSetter>()->thisScene = SCENE_ON::GAMEOVER;
    menu::ensureMenus(s, false);

    GameObject* canvas = makeCanvas(s, "SceneOverCanvas", 5);
    // The failed level darkens the whole screen behind its card.
    GameObject* dimBg = stretched(s, "LoseBg", canvas->transform());
    dimBg->addComponent<Image>()->color = Color(0, 0, 0, 0.4f);
    dimBg->getComponent<Image>()->raycastTarget = false;
    dimBg->setActive(false);
    Transform* t = column(s, "Column", canvas->transform())->transform();
    auto* c = canvas->addComponent<SceneOverController>();
    label(s, "Header", t, "Match Over", 84, colour::gold, kTop, {0, 310}, {1000, 120}, TextAlign::Center, true);

    // A local or computer match: the winner, or the player's defeat.
    GameObject* won = resultCard(s, "PlayerWonPanel", t);
    Image* shine = image(s, "Shine", won->transform(), "ui/shine", {1, 1, 1, 0.8f}, kCentre, {0, -180}, {520, 520});
    auto* spin = shine->gameObject()->addComponent<Rotator>();
    spin->ForwardZ = true;
    spin->speed = 30;
    image(s, "Trophy", won->transform(), "icons/trophy", {1, 1, 1, 1}, kCentre, {0, -180}, {300, 330});
    label(s, "Caption", won->transform(), "Winner", 50, colour::muted, kCentre, {0, 70}, {800, 70});
    c->wonPanelName = label(s, "Name", won->transform(), "", 80, colour::goldLight, kCentre, {0, 170}, {860, 120},
                            TextAlign::Center, true);
    label(s, "Cheer", won->transform(), "Well played!", 46, colour::cream, kCentre, {0, 290}, {800, 70});
    c->playerWonPanel = won;

    GameObject* lost = resultCard(s, "PlayerLostPanel", t);
    image(s, "Cloud", lost->transform(), "icons/rainCloud", {1, 1, 1, 1}, kCentre, {0, -190}, {340, 306});
    label(s, "Caption", lost->transform(), "Defeat", 60, colour::red, kCentre, {0, 40}, {800, 90}, TextAlign::Center, true);
    c->lostPanelName = label(s, "Name", lost->transform(), "", 70, colour::cream, kCentre, {0, 160}, {860, 110},
                             TextAlign::Center, true);
    label(s, "Cheer", lost->transform(), "Better luck next time!", 46, colour::muted, kCentre, {0, 280}, {800, 70});
    c->playerLostPanel = lost;

    // A level: won with stars and coins, or failed.
    GameObject* lw = resultCard(s, "LevelWin", t);
    label(s, "Caption", lw->transform(), "Level Complete!", 66, colour::goldLight, kCentre, {0, -310}, {860, 100},
          TextAlign::Center, true);
    label(s, "LevelCaption", lw->transform(), "Level", 46, colour::muted, kCentre, {-110, -210}, {200, 70}, TextAlign::Right);
    c->levelValue = label(s, "LevelValue", lw->transform(), "", 50, colour::cream, kCentre, {110, -210}, {200, 70},
                          TextAlign::Left, true);
    c->crownImage = image(s, "Crown", lw->transform(), "icons/crown", {1, 1, 1, 1}, kCentre, {0, -110}, {170, 136})
                        ->gameObject();
    GameObject* stars[3];
    for (int i = 0; i < 3; ++i) {
        image(s, "StarSlot" + std::to_string(i + 1), lw->transform(), "icons/star", Color(0, 0, 0, 0.35f), kCentre,
              {-220.0f + 220.0f * float(i), i == 1 ? 20.0f : 50.0f}, {180, 180});
        stars[i] = image(s, "Star" + std::to_string(i + 1), lw->transform(), "icons/goldStar", {1, 1, 1, 1}, kCentre,
                         {-220.0f + 220.0f * float(i), i == 1 ? 20.0f : 50.0f}, {180, 180})
                       ->gameObject();
    }
    c->star1Main = stars[0];
    c->star2Main = stars[1];
    c->star3Main = stars[2];
    Image* holder = box(s, "ValueHolder", lw->transform(), colour::field, kCentre, {0, 195}, {380, 100}, 50, false);
    image(s, "Coin", holder->transform(), "icons/coin", {1, 1, 1, 1}, {0, 0.5f}, {55, 0}, {76, 76});
    c->coinsValue = label(s, "Coins", holder->transform(), "", 52, colour::goldLight, kCentre, {35, 0}, {280, 80},
                          TextAlign::Center, true);
    c->valueHolder = holder->gameObject();
    c->nextLevelBtn = button(s, "NextLevelButton", lw->transform(), "Next", kCentre, {0, 320}, {420, 120}, colour::green,
                             [c] { c->showGameScreen(); }, colour::cream)
                          ->gameObject();
    c->levelWin = lw;

    c->loseBg = dimBg;
    GameObject* ll = resultCard(s, "LevelLose", t);
    image(s, "Cloud", ll->transform(), "icons/rainCloud", {1, 1, 1, 1}, kCentre, {0, -180}, {340, 306});
    label(s, "Caption", ll->transform(), "Level Failed", 66, colour::red, kCentre, {0, 40}, {860, 100}, TextAlign::Center,
          true);
    c->levelFailedValue = label(s, "LevelValue", ll->transform(), "", 56, colour::cream, kCentre, {0, 150}, {860, 90},
                                TextAlign::Center, true);
    label(s, "Cheer", ll->transform(), "Try again to earn the stars.", 44, colour::muted, kCentre, {0, 260}, {860, 70});
    c->levelLose = ll;

    c->event01Win = confetti(s, t, "WinEffect");
    c->event02Lose = rain(s, t, "LoseEffect");

    button(s, "HomeButton", t, "Home", {0.5f, 1}, {-230, -230}, {400, 140}, colour::woodLight,
           [c] { c->showHomeScreen(); }, colour::cream, "icons/home");
    button(s, "PlayAgainButton", t, "Play Again", {0.5f, 1}, {230, -230}, {400, 140}, colour::gold,
           [c] { c->showGameScreen(); });
}

}  // namespace scenes
