#include "match/GameManager.h"

#include <algorithm>
#include <array>

#include "match/CheersManager.h"
#include "match/CoinController.h"
#include "match/ColorManager.h"
#include "menus/BoardRender.h"
#include "match/GameInfoBanner.h"
#include "match/PlayerManager.h"
#include "menus/DataManager.h"
#include "menus/PopupManager.h"
#include "menus/ToastController.h"
#include "menus/TutorialManager.h"
#include "menus/UI_Manager.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "progress/Constants.h"
#include "progress/LocalStorage.h"
#include "progress/ProgressService.h"
#include "rules/International.h"
#include "rules/Turn.h"
#include "services/AdsController.h"
#include "services/AppController.h"
#include "striker/StrikerController.h"

using namespace engine;

namespace {
LocalStorage& ls() { return LocalStorage::getInstance(); }
void show(GameObject* g, bool on) {
    if (g) g->setActive(on);
}
}  // namespace

// ---- collaborators ----

StrikerController* GameManager::striker(int player) const {
    GameObject* g = player == 1 ? strikerController1 : strikerController2;
    return g ? g->getComponent<StrikerController>() : nullptr;
}

CheersManager* GameManager::cheers() const {
    if (cheersManager) return cheersManager;
    return dataManager ? dataManager->cheersManager : nullptr;
}

PopupManager* GameManager::popups() const { return PopupManager::find(); }

std::string GameManager::playerName() const { return dataManager ? dataManager->playerData.matchPlayerName() : "Player 1"; }
std::string GameManager::guestName() const { return dataManager ? dataManager->playerData.guestName : "Player 2"; }

int GameManager::indexOf(const GameObject* man) const {
    auto it = std::find(coinList.begin(), coinList.end(), man);
    return it == coinList.end() ? -1 : int(it - coinList.begin());
}

// ---- scene start ----

void GameManager::start() {
    if (mainCamera) seating.originalCamEularAngles = mainCamera->transform()->eulerAngles();
    isGameStarting = true;
    isGamePaused = true;
    if (GameObject* a = GameObject::find("AppController")) appController = a->getComponent<AppController>();
    if (GameObject* u = GameObject::find("UI_Manager"))
        if (auto* ui = u->getComponent<UI_Manager>()) dataManager = ui->dataManager;
    if (!dataManager) dataManager = DataManager::instance;

    ls().incrementTotalGamesPlayed();
    if (ls().lastGameInfo) ls().lastGameInfo->resetGameInfo();
    ls().lastMatchSummary.reset();
    setUpMatch();
    if (colorManager) colorManager->colorManagerUpdate();
    presenter.comboText("0");
    if (txtLevelPlaying) txtLevelPlaying->gameObject()->setActive(false);
    show(rewardPileDiwali, false);
    opening.prepareMode();

    cancelInvoke("changePlayerTurnLaunch");
    invoke("changePlayerTurnLaunch", 0.5f, [this] { changePlayerTurnLaunch(); });
    music.load();
    startAmbience();
    if (ls().isOnlineMatch)
        invoke("hideLoadingView", 1.0f, [this] { hideLoadingView(); });
    else
        hideLoadingView();

    ProgressService::instance().matchStarted();
    if (dataManager && dataManager->playerStats) dataManager->playerStats->reload();
    AdsController::Instance().matchStartAd(ls().isTutorialShowing);
}

void GameManager::onDestroy() {
    if (Time::timeScale == 0) Time::timeScale = 1;
}

void GameManager::setUpMatch() {
    coinList = GameObject::findGameObjectsWithTag("Coin");
    rules::MatchSetup setup;
    setup.mode = ls().game_Mode;
    setup.freestyle = ls().isFreeStyle;
    setup.international = !ls().isFreeStyle && ls().isInternational;
    for (size_t i = 0; i < coinList.size() && i < size_t(rules::kMen); ++i) {
        auto* c = coinList[i]->getComponent<CoinController>();
        setup.types[i] = c ? c->coinType : rules::BLACK;
        setup.present[i] = c != nullptr;
    }
    match = rules::newMatch(setup);
    movesOutputList.clear();
    GameObject* sliders[2] = {slider1, slider2};
    StrikerHost host;
    host.match = &match;
    host.men = &coinList;
    host.takesShotFrom = [this](TURN p) { return acceptsShotFrom(p); };
    host.settled = [this](TURN p) { strikerSettled(p); };
    host.released = [this](TURN p, bool byPerson) { return strikerReleased(p, byPerson); };
    host.pocketed = [this](TURN p) { strikerPocketed(p); };
    host.atRest = [this](TURN p) { strikerAtRest(p); };
    host.resetBoard = [this] { resetGame(); };
    for (int p : {1, 2})
        if (StrikerController* s = striker(p)) {
            s->isControllerAI = false;
            s->gameManager = host;
            s->slider = sliders[p - 1];
        }
}

void GameManager::update() {
    // Esc opens the pause panel, and closes it again.
    if (Engine::current().input().keyDown("escape") && gamePausedPanel) {
        if (gamePausedPanel->activeSelf())
            hideGamePaused();
        else
            showGamePaused();
    }
    if (ls().isOnlineMatch) {
        auto leave = [&](const std::string& why) {
            if (dataManager && dataManager->alertBanner) dataManager->alertBanner->showInfoBannerWithText(why, 5);
            showHomeScene();
        };
        if (ls().hasOptedForOfflinePlay) {
            leave("Match Exited, Please check your internet connection!");
        } else if (ls().matchTimeout) {
            ls().matchTimeout = false;
            leave("Match Lost! Due to Inactivity");
        }
    }
    ending.update(Time::deltaTime);
}

void GameManager::hideLoadingView() {
    isGamePaused = false;
    if (PopupManager* p = popups()) p->hideLoading();
}

void GameManager::toggleBoardRenderer() {
    if (boardRender) boardRender->gameObject()->setActive(!boardRender->gameObject()->activeSelf());
}

void GameManager::resetGame() {
    if (Scene* s = Engine::current().activeScene()) Engine::current().loadScene(s->name());
}

// ---- what happens on the board ----

void GameManager::updateScoreForPlayer(int, GameObject* coinObj) {
    int cheer = rules::manDropped(match, indexOf(coinObj));
    presenter.showDrop(cheer, match.combo);
}

void GameManager::manArrived(GameObject* coinObj) {
    rules::manArrived(match, indexOf(coinObj));
    showQueenHighlight();
    if (endWhenSettled_ && rules::menSettled(match)) endMatch();
}

void GameManager::showQueenHighlight() { presenter.showQueenHighlight(); }

bool GameManager::acceptsShotFrom(TURN player) const {
    return !isGamePaused && match.turn == player && rules::acceptsShot(match);
}

void GameManager::strikerSettled(TURN) { rules::strikerReady(match); }

bool GameManager::strikerReleased(TURN player, bool byPerson) {
    if (match.turn != player || !rules::shotReleased(match)) return false;
    if (byPerson && playerManager) playerManager->pauseClock();
    return true;
}

void GameManager::strikerPocketed(TURN) { rules::strikerDropped(match); }

void GameManager::strikerAtRest(TURN) {
    if (rules::shotEnded(match)) changePlayerTurn(false);
}

void GameManager::clockRanOut() {
    if (!rules::clockRanOut(match)) return;
    if (gameInfoBanner) gameInfoBanner->showInfoBannerWithText("Time's up! Turn Skipped");
    if (StrikerController* s = striker(match.turn == TURN::PLAYER_2 ? 2 : 1)) s->cancelAim();
    changePlayerTurn(false);
}

// ---- the turn flow ----

void GameManager::changePlayerTurnLaunch() {
    if (ls().isFirstGame || ls().isTutorialShowing) {
        if (dataManager && dataManager->tutorialManager) dataManager->tutorialManager->showPage3();
        ls().isFirstGame = false;
    }
    changePlayerTurn(true);
}

void GameManager::changePlayerTurn(bool isLaunch) {
    if (match.mode == GAME_MODE::CHALLENGE) {
        challenge.changePlayerTurn(isLaunch);
        return;
    }
    if (playerManager) playerManager->pauseClock();
    endWhenSettled_ = false;
    TURN shooter = match.turn;
    rules::ShotOutcome o = rules::resolveShot(match);
    match = o.state;
    presenter.showOutcome(o, shooter);
    placeDues(o.dues);
    if (o.boardOver && !o.matchOver) {
        nextBoard();
        return;
    }
    if (isLaunch) {
        match.sameTurn = true;
        if (ls().isOnlineMatch) match.turn = Random::range(0, 10) < 6 ? TURN::PLAYER_1 : TURN::PLAYER_2;
    }
    // Practice has one player.
    if (match.mode == GAME_MODE::PRACTICE) match.sameTurn = true;
    if (!o.matchOver || isLaunch) {
        rules::scored(match, false);
        cancelInvoke("changePlayerTurnPhase2");
        invoke("changePlayerTurnPhase2", 1.0f, [this] { changePlayerTurnPhase2(); });
        return;
    }
    // The deciding shot may have sent a man home (a foul's own man, the queen): the match ends
    // once it is back on its spot, never while it moves.
    if (!rules::menSettled(match)) {
        endWhenSettled_ = true;
        return;
    }
    endMatch();
}

void GameManager::placeDues(const std::vector<int>& dues) {
    // The opponent places a man that comes back: at the centre, or the free spot nearest to it.
    for (int m : dues) {
        std::vector<std::pair<float, float>> taken;
        for (size_t k = 0; k < coinList.size() && k < match.men.size(); ++k)
            if (int(k) != m && rules::inPlay(match.men[k].place)) {
                auto* c = coinList[k]->getComponent<CoinController>();
                Vec3 p = c && c->isResettingCoin ? c->coinPos : c && c->isUndoing ? c->undoLastPos : coinList[k]->transform()->position();
                taken.push_back({p.x, p.z});
            }
        auto [x, z] = rules::placeOnBoard(taken);
        if (auto* c = coinList[size_t(m)]->getComponent<CoinController>())
            c->undoCoinToPos({x, c->coinPos.y, z});
    }
}

void GameManager::nextBoard() {
    // Every man glides back to its spot; the other player breaks once they are there.
    rules::nextBoard(match);
    rules::scored(match, false);
    for (GameObject* g : coinList)
        if (auto* c = g->getComponent<CoinController>()) c->resetCoinToPos();
    presenter.updatePanels(false);
    cancelInvoke("changePlayerTurnPhase2");
    invoke("changePlayerTurnPhase2", 3.0f, [this] { changePlayerTurnPhase2(); });
}

void GameManager::endMatch() {
    endWhenSettled_ = false;
    rules::scored(match, true);
    MatchResult result;
    result.winner = match.winner;
    ProgressService::instance().matchEnded(result);
    if (dataManager && dataManager->playerStats) dataManager->playerStats->reload();
    ls().setGameoverParams(ls().game_Mode, match.winner, 0, 0, 0, 0, 0, 0);
    MatchSummary summary;
    summary.freestyle = match.freestyle;
    auto player = [&](const rules::Tally& t, int i, int colour) {
        PlayerSummary p;
        p.blacks = t.blacks;
        p.whites = t.whites;
        p.queen = t.hasQueen;
        p.fouls = match.foulsBy[size_t(i)];
        p.shots = match.shotsBy[size_t(i)];
        p.colour = match.freestyle ? -1 : colour;
        return p;
    };
    summary.p1 = player(match.p1, 0, match.p1Colour);
    summary.p2 = player(match.p2, 1, match.p2Colour);
    ls().lastMatchSummary = summary;
    if (toastController) toastController->showToastWithText("Game Completed...", TOAST_TYPE::GAME_WON);
    cancelInvoke("showGameOverChallenges");
    invoke("showGameOverChallenges", 2.0f, [this] { showGameOverChallenges(); });
}

void GameManager::changePlayerTurnPhase2() {
    if (match.phase == rules::TurnPhase::Over) return;
    if (playerManager) playerManager->resetClock();
    show(player1Complete, false);
    show(player2Complete, false);
    bool kept = match.sameTurn;
    if (kept) Debug::log("IsamePlayer");
    TURN next = kept ? match.turn : rules::opponentOf(match.turn);
    rules::handOut(match, next);
    match.sameTurn = false;
    toggleStriker(next == TURN::PLAYER_1 ? 2 : 1, false, !kept);
    toggleStriker(next == TURN::PLAYER_1 ? 1 : 2, true, !kept);
    presenter.showTurnBanner(next, kept);
    if (!kept) fixView();
    // Taken once the turn is decided, so that undo hands it to the player it was taken for.
    updateMovesOutput();
    showQueenHighlight();
}

void GameManager::toggleStriker(int player, bool toggleValue, bool passed) {
    show(player == 1 ? player1Complete : player2Complete, toggleValue);
    StrikerController* sc = striker(player);
    if (!sc) return;
    if (!toggleValue) {
        sc->leaveTurn();
        return;
    }
    if (!sc->isControllerAI) showFullAds();
    sc->takeTurn(passed);
}

void GameManager::showFullAds() { AdsController::Instance().turnStarted(ls().isOnlineMatch); }

void GameManager::showGamePaused() {
    if (gamePausedPanel)
        if (auto* settings = gamePausedPanel->getComponentInChildren<SettingsManager>(true)) settings->updateUI();
    if (gamePausedPanel)
        if (PopupManager* p = popups()) p->animatePopupTowardsScreen(gamePausedPanel);
    cancelInvoke("setTimeScaleZero");
    invoke("setTimeScaleZero", 0.5f, [this] { setTimeScaleZero(); });
}

void GameManager::hideGamePaused() {
    if (gamePausedPanel)
        if (PopupManager* p = popups()) p->animatePopupAwayFromScreen(gamePausedPanel);
    setTimeScaleOne();
}

void GameManager::setTimeScaleZero() {
    cancelInvoke("setTimeScaleZero");
    if (!ls().isOnlineMatch) Time::timeScale = 0;
}

void GameManager::setTimeScaleOne() {
    cancelInvoke("setTimeScaleZero");
    Time::timeScale = 1;
}

void GameManager::showTutorialView() {
    hideGamePaused();
    if (dataManager && dataManager->tutorialManager) {
        dataManager->tutorialManager->showHowToPlay();
        dataManager->tutorialManager->showPage3();
    }
}

// ---- undo ----

void GameManager::updateMovesOutput() {
    std::array<rules::Spot, rules::kMen> pos{};
    for (size_t k = 0; k < coinList.size() && k < pos.size(); ++k) {
        Vec3 p = coinList[k]->transform()->position();
        pos[k] = {p.x, p.y, p.z};
    }
    movesOutputList.push_back(rules::takeSnapshot(match, int(movesOutputList.size()), pos));
}

void GameManager::undoLastMove() {
    if (movesOutputList.empty() || isGameWon()) return;
    rules::Snapshot snap = movesOutputList.back();
    movesOutputList.pop_back();
    rules::UndoOutcome u = rules::undoTo(match, snap);
    match = u.state;
    for (size_t k = 0; k < u.glide.size(); ++k)
        if (auto* c = coinList[size_t(u.glide[k])]->getComponent<CoinController>())
            c->undoCoinToPos({u.glideTo[k].x, u.glideTo[k].y, u.glideTo[k].z});
    for (int m : u.sendHome)
        if (auto* c = coinList[size_t(m)]->getComponent<CoinController>()) c->resetCoinToPos();
    presenter.updatePanels(false);
    // The men are on their way back; the shot that was running is void.
    for (int p : {1, 2})
        if (StrikerController* s = striker(p)) {
            s->cancelInvoke("setThrustedTrue");
            s->cancelInvoke("changePlayerTurn");
            s->strikerThrusted = false;
            if (auto* rb = s->body()) rb->setVelocity({});
        }
    changePlayerTurn(true);
}
