// The rewards view of the home menu (the hourly and the four daily cards), the reward wheel and
// the colour wheel popup, and the alert banner of the data hub.
#include <cmath>
#include <memory>

#include "assets/Assets.h"
#include "match/GameInfoBanner.h"
#include "menus/widgets/ButtonBase.h"
#include "menus/home/DataManager.h"
#include "menus/widgets/Global_Topbar.h"
#include "menus/popups/CoinsPopup.h"
#include "menus/popups/PopupManager.h"
#include "menus/rewards/RewardManager.h"
#include "menus/rewards/SpinWheel.h"
#include "menus/rewards/SpinWheelPopup.h"
#include "menus/rewards/SpinWheelWidget.h"
#include "menus/rewards/TimerMasterController.h"
#include "menus/home/UI_Manager.h"
#include "menus/rewards/WheelAnimator.h"
#include "menus/rewards/WheelMenuController.h"
#include "menus/widgets/TextFit.h"
#include "menus/widgets/WideLayout.h"
#include "platform/Debug.h"
#include "platform/Tween.h"
#include "scenes/HomeScene.h"
#include "scenes/Scenes.h"

using namespace engine;

namespace scenes::menu {

namespace {

// Builds the free coins view with its five reward cards, two wheels that pay nothing, and the
// helpers the reward manager needs for alerts and flying coins. buildRewards creates the manager
// and its clock on an object that outlives scene changes, then adds the cards in the order of the
// indexes that their buttons report. The prize wheel is built once and shown again each time,
// while the colour wheel is made on each opening and destroyed after closing. Both open through
// the popup manager. A back step closes whichever of these is open, wheels first.
const Vec2 kCentre{0.5f, 0.5f};
constexpr float kPi = 3.14159265f;

// A popup on the menu canvas, under the top bar, so the balance stays in sight.
GameObject* menuPopup(Scene& s, const std::string& name, Transform* parent, Vec2 size, Transform** card) {
    GameObject* bg = nullptr;
    GameObject* root = popup(s, name, parent, size, &bg);
    *card = bg->transform();
    return root;
}

// A popup's card and its face of another size on a landscape screen; the whole popup is scaled up
// there so that the card fills the height between the bars.
ShapePlacement* wideCard(Transform* card, Vec2 size) {
    GameObject* root = card->parent()->gameObject();
    auto* place = root->addComponent<ShapePlacement>();
    place->places.push_back({card->gameObject()->rect(), {0, 0}, size});
    place->pictures.push_back({card->gameObject()->getComponent<Image>(), assets::roundedBox(int(size.x), int(size.y), 60)});
    if (Transform* face = card->find("Face")) {
        place->places.push_back({face->gameObject()->rect(), {0, 0}, {size.x - 36, size.y - 36}});
        place->pictures.push_back(
            {face->gameObject()->getComponent<Image>(), assets::roundedBox(int(size.x - 36), int(size.y - 36), 48, false)});
    }
    place->fit = root->rect();
    place->fitSize = size;
    place->marginTop = 220;
    place->marginBottom = 190;
    return place;
}
void widePlace(ShapePlacement* place, Component* c, Vec2 at) { place->places.push_back({c->gameObject()->rect(), at, {}}); }

Text* heading(Scene& s, Transform* card, const std::string& text, float y) {
    return label(s, "Title", card, text, 66, colour::goldLight, kCentre, {0, y}, {760, 100}, TextAlign::Center, true);
}

// One card: its number, the coins, the take button and the taken mark.
RewardItem card(Scene& s, Transform* parent, int index, Vec2 at, Vec2 size, RewardManager* rm, bool hourly) {
    RewardItem item;
    Image* face = box(s, "Card" + std::to_string(index + 1), parent, colour::card, kCentre, at, size, 40, false);
    Transform* t = face->transform();
    const float top = -size.y / 2;
    Image* badge = image(s, "Badge", t, "ui/disc", colour::gold, {0, 0}, {56, 56}, {76, 76});
    item.txtNumber = label(s, "Number", badge->transform(), std::to_string(index + 1), 42, colour::ink, kCentre, {0, 0},
                           {76, 76}, TextAlign::Center, true);
    const std::string caption = hourly ? "Hourly Bonus" : "Day Bonus " + std::to_string(index);
    if (hourly) {
        label(s, "Caption", t, caption, 48, colour::cream, {0, 0.5f}, {330, -50}, {420, 70}, TextAlign::Left, true);
        item.imgCoins = image(s, "Coins", t, "icons/coinPile", {1, 1, 1, 1}, {0, 0.5f}, {200, 40}, {150, 120});
        item.txtCoinValue = label(s, "Amount", t, "", 54, colour::goldLight, {0, 0.5f}, {412, 40}, {260, 80},
                                  TextAlign::Left, true);
    } else {
        // Between the number's badge and the card's edge.
        label(s, "Caption", t, caption, 40, colour::muted, kCentre, {12, top + 50}, {size.x - 170, 60}, TextAlign::Center);
        item.imgCoins = image(s, "Coins", t, "icons/coinPile", {1, 1, 1, 1}, kCentre, {0, top + 132}, {130, 104});
        item.txtCoinValue = label(s, "Amount", t, "", 54, colour::goldLight, kCentre, {0, top + 218}, {size.x - 40, 70},
                                  TextAlign::Center, true);
    }
    const Vec2 btnAt = hourly ? Vec2{size.x / 2 - 170, 0} : Vec2{0, size.y / 2 - 64};
    const Vec2 btnSize = hourly ? Vec2{280, 120} : Vec2{size.x - 50, 96};
    ButtonBase* take = button(s, "CollectButton", t, hourly ? "Collect" : "Watch", kCentre, btnAt, btnSize,
                              hourly ? colour::green : colour::gold, [rm, index] { rm->rewardCardAction(index); },
                              hourly ? colour::cream : colour::ink, hourly ? "" : "icons/video");
    take->gameObject()->addComponent<CanvasGroup>();
    item.collectBtn = take;
    Image* done = box(s, "CollectedMark", t, Color::rgb8(70, 46, 30), kCentre, btnAt, btnSize, 40, false);
    image(s, "Tick", done->transform(), "icons/tick", colour::green, {0, 0.5f}, {48, 0}, {52, 52});
    item.txtCollected = label(s, "Text", done->transform(), hourly ? "" : "Collected", hourly ? 46 : 38, colour::cream,
                              kCentre, {24, 0}, {btnSize.x - 90, btnSize.y}, TextAlign::Center, true);
    item.collectedBtn = done->gameObject();
    done->gameObject()->setActive(false);
    return item;
}

// The reward wheel's view: the wheel with eight prizes, the pointer, the spin and close buttons,
// and the popup that shows the prize.
GameObject* rewardWheel(Scene& s, Transform* parent, PopupManager* pm) {
    Transform* c = nullptr;
    GameObject* root = menuPopup(s, "RewardWheelView", parent, {1000, 1460}, &c);
    auto* w = root->addComponent<WheelMenuController>();
    // On a landscape screen the wheel on the left, its title and button on the right.
    ShapePlacement* wide = wideCard(c, {2200, 1000});
    widePlace(wide, heading(s, c, "Lucky Wheel", -650), {540, -330});
    widePlace(wide,
              label(s, "ForFun", c, "Just for fun: prizes are shown, not paid", 34, colour::muted, kCentre, {0, -580},
                    {900, 50}),
              {540, -250});
    w->Circle = element(s, "Circle", c, kCentre, {0, -60}, {840, 840});
    wide->places.push_back({w->Circle->rect(), {-540, 30}, {}});
    w->Circle->addComponent<Image>()->sprite = "wheel/prizes";
    const char* prizes[] = {"icons/coin", "icons/goldStar", "strikers/0", "icons/crown",
                            "pucks/0/queen", "icons/trophy", "menu/board", "icons/gift"};
    const float step = 360.0f / 8;
    for (int k = 0; k < 8; ++k) {
        // Prize k sits k steps anticlockwise from the top: a clockwise turn of k steps brings it up.
        const float a = -step * float(k) * kPi / 180.0f;
        Image* img = image(s, "Prize" + std::to_string(k), w->Circle->transform(), prizes[k], {1, 1, 1, 1}, kCentre,
                           {290 * std::sin(a), -290 * std::cos(a)}, {150, 150});
        img->gameObject()->transform()->setLocalEulerAngles({0, 0, -step * float(k)});
        w->_imgRewards.push_back(img);
    }
    w->_imgFocusLine = image(s, "FocusLine", c, "wheel/pointer", {1, 1, 1, 1}, kCentre, {0, -490}, {96, 120});
    widePlace(wide, w->_imgFocusLine, {-540, -400});
    auto* turn = button(s, "SpinButton", c, "Spin", kCentre, {0, 540}, {460, 140}, colour::green, nullptr, colour::cream);
    widePlace(wide, turn, {540, 250});
    turn->addListener([w] { w->TurnWheel(); });
    w->TurnButton = turn;
    auto* anim = root->addComponent<WheelAnimator>();
    Transform* turnT = turn->transform();
    anim->clips[WheelAnimator::StringToHash("Pressed")] = [turnT] {
        Tweens::scale(turnT, {0.9f, 0.9f, 1}, 0.15f);
    };
    anim->clips[WheelAnimator::StringToHash("Released")] = [turnT] {
        Tweens::scale(turnT, {1, 1, 1}, 0.3f)->setEase(Ease::OutBack);
    };
    w->_animator = anim;
    // Easing curves, from a long glide to a firm stop.
    w->animationCurves = {[](float t) { return evaluateEase(Ease::OutCubic, t); },
                          [](float t) { return evaluateEase(Ease::OutSine, t); },
                          [](float t) { return evaluateEase(Ease::InOutCubic, t); },
                          [](float t) { return 1 - std::pow(1 - t, 4.0f); }};

    // The prize: a card over the wheel; a tap anywhere on it closes it.
    GameObject* prize = element(s, "RewardPopup", c, kCentre, {0, -60}, {700, 640});
    wide->places.push_back({prize->rect(), {-540, 30}, {}});
    Image* pbg = prize->addComponent<Image>();
    pbg->sprite = assets::roundedBox(700, 640, 50);
    pbg->color = colour::woodDark;
    label(s, "Caption", prize->transform(), "The wheel stopped on", 44, colour::cream, kCentre, {0, -230}, {640, 70});
    w->_imgRewardIcon = image(s, "Icon", prize->transform(), "icons/coin", {1, 1, 1, 1}, kCentre, {0, 0}, {300, 300});
    label(s, "Hint", prize->transform(), "Tap to close", 36, colour::muted, kCentre, {0, 240}, {640, 60});
    prize->addComponent<ButtonBase>()->addListener([prize] { prize->setActive(false); });
    prize->setActive(false);
    w->_goRewardPopup = prize;

    auto* close = button(s, "CloseButton", c, "", kCentre, {420, -650}, {110, 110}, colour::woodLight,
                         [pm, root, prize] {
                             prize->setActive(false);
                             if (pm) pm->animatePopupAwayFromScreen(root);
                         },
                         colour::cream, "icons/close");
    widePlace(wide, close, {1000, -400});
    w->_btnTapToClose = close;
    return root;
}

// The colour wheel popup, made anew each time it opens (it is free once per opening).
GameObject* colourWheel(Transform* parent, PopupManager* pm, std::function<void(const std::string&)> alert) {
    Scene& s = Engine::current().persistentScene();
    Transform* c = nullptr;
    GameObject* root = menuPopup(s, "ColourWheelPopup", parent, {1000, 1400}, &c);
    root->addComponent<Popup_LuckySpin>();
    auto* p = root->addComponent<SpinWheelPopup>();
    p->showAlert = std::move(alert);
    // On a landscape screen the wheel on the left, its title and button on the right.
    ShapePlacement* wide = wideCard(c, {2200, 1000});
    widePlace(wide, heading(s, c, "Colour Wheel", -620), {540, -330});
    widePlace(wide,
              label(s, "ForFun", c, "One free spin each time you open it, just for fun", 34, colour::muted, kCentre,
                    {0, -548}, {900, 50}),
              {540, -250});
    GameObject* wheel = element(s, "Wheel", c, kCentre, {0, -40}, {800, 800});
    wide->places.push_back({wheel->rect(), {-540, 30}, {}});
    wheel->addComponent<Image>()->sprite = "wheel/colours";
    auto* sw = wheel->addComponent<SpinWheel>();
    sw->popup = p;
    SpinWheelWidget** widgets[] = {&p->blueDarkItem, &p->greenItem,  &p->yellowItem, &p->orangeItem,
                                   &p->pinkItem,     &p->redItem,    &p->purpleItem, &p->blueLightItem};
    const float step = 45.0f;
    for (int i = 0; i < 8; ++i) {
        const float a = -step * float(i) * kPi / 180.0f;
        GameObject* g = element(s, "Item" + std::to_string(i), wheel->transform(), kCentre, {270 * std::sin(a), -270 * std::cos(a)},
                                {180, 70});
        g->transform()->setLocalEulerAngles({0, 0, -step * float(i)});
        auto* widget = g->addComponent<SpinWheelWidget>();
        // "1,000" and "2,000" take a smaller size inside their segment.
        widget->amountText = label(s, "Amount", g->transform(), "", 52, colour::cream, kCentre, {0, 0}, {180, 70},
                                   TextAlign::Center, true);
        auto* fit = widget->amountText->gameObject()->addComponent<FittedText>();
        fit->maxSize = 52;
        fit->minSize = 30;
        *widgets[i] = widget;
    }
    widePlace(wide, image(s, "Pointer", c, "wheel/pointer", {1, 1, 1, 1}, kCentre, {0, -460}, {96, 120}), {-540, -390});
    auto* spin = button(s, "SpinButton", c, "Spin", kCentre, {0, 520}, {420, 130}, colour::green,
                        [p] { p->OnSpinButtonPressed(); }, colour::cream);
    widePlace(wide, spin, {540, 250});
    p->coinImage = image(s, "CostCoin", spin->transform(), "icons/coin", {1, 1, 1, 1}, {0, 0.5f}, {60, 0}, {70, 70});
    p->costText = label(s, "Cost", spin->transform(), "", 40, colour::cream, {1, 0.5f}, {-70, 0}, {120, 60},
                        TextAlign::Center, true);
    // The wheel's animation: a trigger turns it five times round and stops on its colour.
    auto* anim = wheel->addComponent<WheelAnimator>();
    for (int i = 0; i < 8; ++i) {
        Transform* wt = wheel->transform();
        anim->clips[SpinWheelPopup::triggerOf(i)] = [wt, sw, i, step] {
            float from = std::fmod(wt->localEulerAngles().z, 360.0f);
            auto t = Tweens::value(from, 5 * 360.0f + step * float(i), 4.0f, [wt](float v) { wt->setLocalEulerAngles({0, 0, v}); });
            t->setEase(Ease::OutCubic);
            t->onComplete([sw] { sw->OnSpinWheelAnimationFinished(); });
        };
    }
    p->wheelAnimator = anim;
    p->SetInfo({{100}, {250}, {500}, {50}, {1000}, {150}, {750}, {2000}}, 0);
    auto* close = button(s, "CloseButton", c, "", kCentre, {420, -620}, {110, 110}, colour::woodLight,
           [pm, root] {
               if (pm) pm->animatePopupAwayFromScreen(root);
               // Made anew on the next opening.
               Tweens::delay(0.5f, [id = root->id()] {
                   if (GameObject* g = Engine::current().objectById(id)) GameObject::destroy(g);
               });
           },
           colour::cream, "icons/close");
    widePlace(wide, close, {1000, -400});
    return root;
}

}  // namespace

void buildRewards(Scene& s, Menu& m) {
    DataManager* dm = m.dm;
    auto* pm = m.overlay->getComponent<PopupManager>();

    // The clocks and the manager live as long as the menu, matches included.
    GameObject* holder = s.createObject("Rewards");
    GameObject::dontDestroyOnLoad(holder);
    auto* timer = holder->addComponent<TimerMasterController>();
    timer->isTimeValid = true;
    auto* rm = holder->addComponent<RewardManager>();
    rm->timerMasterController = timer;
    rm->popupManager = pm;

    // The alert banner of the data hub, over the menus.
    if (!dm->alertBanner) {
        GameObject* g = element(s, "AlertBanner", m.overlay->transform(), {0.5f, 0}, {0, 330}, {940, 120});
        Image* img = g->addComponent<Image>();
        img->sprite = assets::roundedBox(940, 120, 40, false);
        img->color = Color(0.45f, 0.08f, 0.06f, 0.94f);
        img->raycastTarget = false;
        auto* b = g->addComponent<GameInfoBanner>();
        b->msgText = label(s, "Text", g->transform(), "", 46, Color(1, 0.93f, 0.88f, 1), kCentre, {0, 0}, {900, 110},
                           TextAlign::Center, true);
        g->setActive(false);
        dm->alertBanner = b;
    }
    rm->showAlert = [dm](const std::string& text) {
        if (dm->alertBanner) dm->alertBanner->showInfoBannerWithText(text);
    };
    dm->showAlert = rm->showAlert;
    // The coins popup: no video for a daily card; its offer of coins opens the cards.
    Debug::require(pm && pm->coinsPopup, "the rewards built before the popups");
    CoinsPopup* coinsPopup = pm->coinsPopup;
    rm->noVideo = [coinsPopup] { coinsPopup->showNoVideo(); };
    coinsPopup->openRewards = [rm] {
        if (!rm->isShown()) rm->showRewardsView();
    };

    // Flying coins: made over everything, they land on the top bar's balance.
    Transform* coinLayer = stretched(s, "CoinFlights", m.overlay->transform())->transform();
    rm->coinLayer = coinLayer;
    if (dm->global_Topbar) {
        rm->coinDestination = dm->global_Topbar->buttonCoin;
        rm->balanceCount = dm->global_Topbar->balanceCount;
    }
    rm->coinFlyer = [](Transform* parent) {
        GameObject* coin = Engine::current().persistentScene().createObject("CoinFlyer", parent);
        coin->addComponent<RectTransform>()->place(kCentre, {0, 0}, {84, 84});
        Image* img = coin->addComponent<Image>();
        img->sprite = "icons/coin";
        img->raycastTarget = false;
        return coin;
    };

    // The view: the hourly card across the top, the four daily cards below, the wheels last.
    Transform* c = nullptr;
    // Between the top bar and the bottom bar, the close button clear of the top bar.
    GameObject* view = menuPopup(s, "RewardsView", m.mainCanvas->transform(), {1000, 1500}, &c);
    c->gameObject()->rect()->anchoredPosition.y = 15;
    rm->rewardsView = view;
    // On a landscape screen: the hourly card and the wheels' buttons in a row, the four daily
    // cards in a row under them.
    ShapePlacement* wide = wideCard(c, {2400, 1000});
    widePlace(wide, heading(s, c, "Free Coins", -690), {0, -400});
    widePlace(wide,
              button(s, "CloseButton", c, "", kCentre, {420, -690}, {110, 110}, colour::woodLight,
                     [rm] { rm->hideRewardsView(); }, colour::cream, "icons/close"),
              {1110, -400});
    rm->rewardItemsList.push_back(card(s, c, 0, {0, -480}, {920, 250}, rm, true));
    wide->places.push_back({c->find("Card1")->gameObject()->rect(), {-600, -190}, {}});
    for (int i = 1; i <= 4; ++i) {
        const int col = (i - 1) % 2, row = (i - 1) / 2;
        rm->rewardItemsList.push_back(card(s, c, i, {-230.0f + 460.0f * float(col), -135.0f + 400.0f * float(row)},
                                           {440, 380}, rm, false));
        wide->places.push_back({c->find("Card" + std::to_string(i + 1))->gameObject()->rect(),
                                {-840.0f + 560.0f * float(i - 1), 160}, {}});
    }
    rm->dailyTimerText = label(s, "DailyTimer", c, "", 42, colour::muted, kCentre, {0, 507}, {900, 60});
    widePlace(wide, rm->dailyTimerText, {0, 420});

    GameObject* wheelView = rewardWheel(s, m.mainCanvas->transform(), pm);
    widePlace(wide,
              button(s, "LuckyWheelButton", c, "Lucky Wheel", kCentre, {-230, 640}, {430, 110}, colour::woodLight,
                     [pm, wheelView] {
                         if (pm) pm->animatePopupTowardsScreen(wheelView);
                     },
                     colour::cream),
              {380, -190});
    Transform* canvas = m.mainCanvas->transform();
    // The colour wheel is made anew at each opening; this is the one showing, if any.
    auto colourWheelOpen = std::make_shared<std::uint64_t>(0);
    auto openColourWheel = [colourWheelOpen]() -> GameObject* {
        GameObject* g = *colourWheelOpen ? Engine::current().objectById(*colourWheelOpen) : nullptr;
        return g && g->activeInHierarchy() ? g : nullptr;
    };
    widePlace(wide,
              button(s, "ColourWheelButton", c, "Colour Wheel", kCentre, {230, 640}, {430, 110}, colour::woodLight,
                     [pm, canvas, colourWheelOpen, openColourWheel, alert = rm->showAlert] {
                         if (openColourWheel()) return;
                         GameObject* wheel = colourWheel(canvas, pm, alert);
                         *colourWheelOpen = wheel->id();
                         pm->animatePopupTowardsScreen(wheel);
                     },
                     colour::cream),
              {840, -190});
    if (m.rewardsButton) m.rewardsButton->addListener([rm] { rm->showRewardsView(); });

    // Back closes the wheels and the view before anything else.
    m.ui->backSteps.push_back([rm, wheelView, openColourWheel] {
        if (GameObject* cw = openColourWheel()) {
            if (auto* close = cw->transform()->find("Bg/CloseButton")) close->gameObject()->getComponent<Button>()->click();
            return true;
        }
        if (wheelView->activeInHierarchy()) {
            if (auto* close = wheelView->transform()->find("Bg/CloseButton")) close->gameObject()->getComponent<Button>()->click();
            return true;
        }
        if (rm->isShown()) {
            rm->hideRewardsView();
            return true;
        }
        return false;
    });
}

}  // namespace scenes::menu
