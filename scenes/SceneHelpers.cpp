/*
 * Places a baseline slider over the striker's travel, lets the computer play both sides of a match
 * and report the outcome, and builds the physics edit panel. The slider layout is worked out
 * afresh on each late update from the camera's pixels per unit and the canvas scale. Self-play
 * notes its starting times in start(), watches the match in update(), and hands one report to the
 * scene options' onMatchEnd callback, whose answer decides whether the game is reset. The panel
 * builder makes the widgets, stores them in the EditModeManager and wires the buttons to its
 * methods, so the manager must live as long as they can be pressed.
 */
#include "scenes/SceneHelpers.h"

#include <chrono>

#include "match/GameManager.h"
#include "match/PlayerManager.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/Time.h"
#include "progress/ComputerLevel.h"
#include "progress/Constants.h"
#include "board/BoardGeometry.h"
#include "scenes/GameSceneOptions.h"
#include "scenes/Scenes.h"
#include "striker/EditModeManager.h"
#include "striker/ComputerStriker.h"
#include "striker/StrikerController.h"

namespace scenes {

using namespace engine;

namespace {
// A steady clock does not jump when the system time is changed. Its zero point is arbitrary, so
// only the difference between two readings means anything.
double wallNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// World lengths become canvas units by multiplying by ppu and dividing by s: at 100 pixels per
// unit and a canvas scale of 2, one world unit is 50 canvas units.
void BaselineSliderLayout::lateUpdate() {
    RectTransform* r = gameObject()->rect();
    Camera* cam = Engine::current().mainCamera();
    if (!r || !cam) return;
    float ppu = cam->pixelsPerUnit();
    float s = r->canvasScale();
    // The sizes below divide by the scale, so the last layout stands until there is a usable one.
    if (s <= 0) return;
    float span = board::kPlayerSliderMaxX - board::kPlayerSliderMinX;
    float mid = (board::kPlayerSliderMaxX + board::kPlayerSliderMinX) * 0.5f;
    // The cushion's outer edge, measured from the board's centre; the slider's anchored position
    // lies 0.42 units beyond it.
    float edge = board::kHalfSize + board::kCushionThickness;
    r->anchorMin = r->anchorMax = {0.5f, 0.5f};
    r->sizeDelta = {span * ppu / s, 0.62f * ppu / s};
    // The travel need not be symmetric about the board's centre, hence mid. The sign of screenSide
    // picks the side of the board.
    r->anchoredPosition = {mid * ppu / s, screenSide * (edge + 0.42f) * ppu / s};
    // The track reaches past the travel by a striker's radius, so the knob never overhangs it.
    if (Transform* track = transform()->find("Track"))
        track->gameObject()->rect()->stretch(-board::kStrikerRadius * ppu / s, 0, -board::kStrikerRadius * ppu / s, 0);
    // Both anchors at one point give the knob a fixed size wherever it stands: a normalized value
    // of 0.25 puts it a quarter of the way along.
    if (auto* sl = gameObject()->getComponent<Slider>(); sl && sl->handleRect) {
        float t = sl->normalizedValue();
        sl->handleRect->anchorMin = {t, 0.5f};
        sl->handleRect->anchorMax = {t, 0.5f};
        sl->handleRect->sizeDelta = {0.58f * ppu / s, 0.58f * ppu / s};
    }
}

// Needs gameManager set beforehand; without one the component does nothing. Players are numbered 1
// and 2 here, and each side takes its level from a different setting.
void AutoPlay::start() {
    if (!gameManager) return;
    for (int p : {1, 2}) {
        gameManager->striker(p)->isControllerAI = true;
        gameManager->computer(p)->level = p == 1 ? ComputerLevel::forSelfPlayer() : ComputerLevel::forComputer();
    }
    // Two clocks start together: startedAt_ times the whole match, while boardStartedAt_ moves on
    // with each new board.
    startedAt_ = boardStartedAt_ = Time::time;
    board_ = gameManager->match().game.board;
    wallStart_ = wallNow();
}

void AutoPlay::update() {
    if (!gameManager || reported_) return;
    // A game of boards has the limit on each board.
    if (gameManager->match().game.board != board_) {
        board_ = gameManager->match().game.board;
        boardStartedAt_ = Time::time;
    }
    // The limit is 7200 game seconds: a board begun at 500 counts as stuck once the time passes
    // 7700.
    bool stuck = Time::time - boardStartedAt_ > kStuckAfter;
    if (!gameManager->isGameWon() && !stuck) return;
    // Set before the callback runs, so later frames leave at the top and the match is reported
    // once.
    reported_ = true;
    const MatchLaunch& launch = gameManager->launch();
    MatchReport rep;
    switch (launch.mode) {
        case GAME_MODE::LOCAL: rep.mode = "local"; break;
        case GAME_MODE::CPU: rep.mode = launch.online ? "online" : "cpu"; break;
        case GAME_MODE::PRACTICE: rep.mode = "practice"; break;
        case GAME_MODE::CHALLENGE: rep.mode = "challenge"; break;
        case GAME_MODE::MULTIPLAYER: rep.mode = "multiplayer"; break;
    }
    const rules::MatchState& m = gameManager->match();
    // International is tested first, so it names the variant even if freestyle is set too.
    rep.variant = m.international ? "international" : m.freestyle ? "freestyle" : "black-white";
    rep.points[0] = m.game.points[0];
    rep.points[1] = m.game.points[1];
    rep.boards = m.game.board;
    // A win seen in the same frame as the time limit counts as a win, not as stuck.
    rep.stuck = stuck && !gameManager->isGameWon();
    rep.winner = rep.stuck ? 0 : int(m.winner);
    rep.shots = m.shots;
    rep.fouls = m.fouls;
    rep.endedOnFoul = !rep.stuck && m.lastShotFoul;
    rep.pocketedP1 = m.p1.blacks + m.p1.whites;
    rep.pocketedP2 = m.p2.blacks + m.p2.whites;
    // Every man is accounted for at the end: credited, or resting on the board.
    for (const rules::Man& man : m.men)
        if (man.place == rules::Place::Returning || man.place == rules::Place::Dropped ||
            man.place == rules::Place::QueenWaiting)
            ++rep.unsettled;
    // The report's arrays count players from 0, computer() from 1.
    for (int p = 0; p < 2; ++p) {
        rep.level[p] = ComputerLevel::nameOf(gameManager->computer(p + 1)->level);
        rep.plansCut[p] = gameManager->computer(p + 1)->plansCut;
        rep.shotsBy[p] = m.shotsBy[size_t(p)];
        rep.strikerFouls[p] = m.strikerFoulsBy[size_t(p)];
        rep.cleanPots[p] = m.cleanPotsBy[size_t(p)];
    }
    rep.gameSeconds = Time::time - startedAt_;
    rep.wallSeconds = wallNow() - wallStart_;
    auto& opt = gameSceneOptions();
    // Without a callback the match is not played again.
    bool again = opt.onMatchEnd ? opt.onMatchEnd(rep) : false;
    if (again) {
        // A delayed call still waiting from the finished match must not go off in the new one, so
        // it is cancelled before the reset.
        gameManager->cancelInvoke("showGameOverChallenges");
        gameManager->resetGame();
    }
}

void buildEditPanel(Scene& s, Transform* parent, EditModeManager* em) {
    GameObject* panel = makePanel(s, "EditPanel", parent, {0.05f, 0.04f, 0.03f, 0.92f});
    em->editPanel = panel;
    Text* header = makeText(s, "Header", panel->transform(), "PHYSICS", 60, {1, 0.85f, 0.5f, 1});
    header->gameObject()->rect()->place({0.5f, 0.0f}, {0, 100}, {1000, 90});
    header->bold = true;
    em->headerText = header;
    const char* picks[] = {"Striker", "Coin", "Ground", "Boundary"};
    // Centres lie at -375, -125, 125 and 375; at 230 wide, neighbours are 20 apart.
    for (int i = 0; i < 4; ++i) {
        Button* b = makeButton(s, std::string("Pick") + picks[i], panel->transform(), picks[i], {0.5f, 0.0f},
                               {-375.0f + 250 * i, 220}, {230, 90}, Color::rgb8(80, 50, 30));
        if (i == 0) b->addListener([em] { em->strikerEditSelected(); });
        if (i == 1) b->addListener([em] { em->coinEditSelected(); });
        if (i == 2) b->addListener([em] { em->groundEditSelected(); });
        if (i == 3) b->addListener([em] { em->boundaryEditSelected(); });
    }
    // Makes one labelled row at height y. The slider is returned and its number text comes back
    // through value, so one call fills two of the manager's fields.
    auto slider = [&](const std::string& name, float y, float min, float max, Text*& value) {
        makeText(s, name + "Label", panel->transform(), name, 44, {1, 1, 1, 1})->gameObject()->rect()->place({0.5f, 0.0f}, {-330, y}, {300, 80});
        GameObject* g = s.createObject(name + "Slider", panel->transform());
        g->addComponent<RectTransform>()->place({0.5f, 0.0f}, {60, y}, {480, 70});
        g->addComponent<Image>()->color = Color::rgb8(90, 70, 50);
        Slider* sl = g->addComponent<Slider>();
        sl->minValue = min;
        sl->maxValue = max;
        GameObject* fill = s.createObject("Fill", g->transform());
        fill->addComponent<RectTransform>()->stretch();
        fill->addComponent<Image>()->color = Color::rgb8(230, 170, 80);
        sl->fillRect = fill->rect();
        value = makeText(s, name + "Value", panel->transform(), "0.00", 44, {1, 1, 1, 1});
        value->gameObject()->rect()->place({0.5f, 0.0f}, {390, y}, {160, 80});
        return sl;
    };
    em->bounceSlider = slider("Bounce", 360, 0, 1, em->sliderBounceValue);
    em->staticFrictionSlider = slider("Static", 470, 0, 1, em->sliderStaticValue);
    em->dynamicFrictionSlider = slider("Dynamic", 580, 0, 1, em->sliderDynamicValue);
    makeButton(s, "SaveValues", panel->transform(), "Apply", {0.5f, 0.0f}, {-150, 700}, {260, 100}, Color::rgb8(60, 130, 60))
        ->addListener([em] { em->saveValues(); });
    makeButton(s, "ResetValues", panel->transform(), "Reset", {0.5f, 0.0f}, {150, 700}, {260, 100}, Color::rgb8(120, 70, 40))
        ->addListener([em] { em->resetTempValues(); });
    // Masses start at kMinMass rather than 0, unlike the sliders above.
    em->strikerMassSlider = slider("StrikerMass", 860, EditModeManager::kMinMass, 10, em->strikerSliderMassValue);
    em->coinMassSlider = slider("CoinMass", 970, EditModeManager::kMinMass, 10, em->coinSliderMassValue);
    makeButton(s, "SaveMass", panel->transform(), "Apply masses", {0.5f, 0.0f}, {-150, 1090}, {300, 100}, Color::rgb8(60, 130, 60))
        ->addListener([em] { em->saveMassValues(); });
    makeButton(s, "ResetMass", panel->transform(), "Reset", {0.5f, 0.0f}, {170, 1090}, {260, 100}, Color::rgb8(120, 70, 40))
        ->addListener([em] { em->resetTempMassValues(); });
    makeButton(s, "CloseEdit", panel->transform(), "Close", {0.5f, 0.0f}, {0, 1250}, {400, 110}, Color::rgb8(150, 60, 40))
        ->addListener([em] { em->closeEditMode(); });
    Text* note = makeText(s, "Note", panel->transform(), "Applied values hold until the game closes; nothing is saved.", 32,
                          {0.85f, 0.8f, 0.7f, 1});
    note->gameObject()->rect()->place({0.5f, 0.0f}, {0, 1370}, {1000, 70});
    // Hidden last, once the manager holds every widget it needs.
    panel->setActive(false);
}

}  // namespace scenes
