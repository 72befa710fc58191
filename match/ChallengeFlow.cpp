#include "match/ChallengeFlow.h"

#include <algorithm>
#include <array>
#include <string>

#include "levels/ChallengeTopBar.h"
#include "levels/LevelManager.h"
#include "levels/LevelProgress.h"
#include "levels/LevelSet.h"
#include "levels/SkillShotManager.h"
#include "levels/StarbarLoader.h"
#include "match/CheersManager.h"
#include "match/CoinController.h"
#include "match/GameInfoBanner.h"
#include "match/GameManager.h"
#include "menus/DataManager.h"
#include "menus/ToastController.h"
#include "menus/UI_Manager.h"
#include "platform/Debug.h"
#include "progress/LocalStorage.h"
#include "progress/PlayerStats.h"
#include "progress/ProgressService.h"
#include "rules/Turn.h"

using namespace engine;

namespace {
LocalStorage& ls() { return LocalStorage::getInstance(); }
void show(GameObject* g, bool on) {
    if (g) g->setActive(on);
}
}  // namespace

// ---- set-up ----

void ChallengeFlow::setCoinsForChallege() { setUpLevel(LEVEL_FROM::ORIGINAL); }

void ChallengeFlow::setCoinsForSkillShot() { setUpLevel(LEVEL_FROM::SKILL_SHOT); }

void ChallengeFlow::setUpLevel(LEVEL_FROM family) {
    const int n = ls().selectedLevel;
    const LevelLayout* layout = LevelSet::get(family).level(n);
    if (!layout) {
        // The lists and the command line offer only levels that exist; anything else goes home.
        Debug::log("Level " + std::to_string(n) + " has no layout; back to the menu");
        UI_Manager::showHomeScreen();
        return;
    }
    std::array<int, rules::kMen> types{};
    std::vector<CoinController*> men(gm_.coinList.size(), nullptr);
    for (size_t i = 0; i < gm_.coinList.size() && i < types.size(); ++i) {
        men[i] = gm_.coinList[i]->getComponent<CoinController>();
        types[i] = men[i] ? men[i]->coinType : -1;
    }
    rules::LevelStart start = rules::setUpLevel(types, *layout, n, family);
    gm_.match = start.state;
    gm_.movesOutputList.clear();

    // Every man off, then the level's men on at their spots, at their own height.
    for (size_t i = 0; i < men.size(); ++i) {
        if (!men[i]) continue;
        men[i]->isCoinActive = false;
        men[i]->isChallengeCoin = false;
        gm_.coinList[i]->setActive(false);
    }
    for (size_t k = 0; k < start.placed.size(); ++k) {
        CoinController* c = men[size_t(start.placed[k])];
        if (!c) continue;
        Transform* t = c->transform();
        c->isChallengeCoin = true;
        c->isCoinActive = true;
        c->gameObject()->setActive(true);
        c->challengeCoinPos = {start.placedAt[k].x, t->position().y, start.placedAt[k].z};
        t->setPosition(c->challengeCoinPos);
    }
    // One striker plays a level.
    show(gm_.striker2, false);

    if (family == LEVEL_FROM::SKILL_SHOT) {
        show(gm_.rewardPileDiwali, true);
        const int reward = rules::skillShotRewardOnOffer(n, LevelProgress::levelOn(family));
        if (gm_.rewardPileDiwaliValue) gm_.rewardPileDiwaliValue->text = reward > 0 ? std::to_string(reward) : "CLAIMED!";
        if (makeObstacle)
            for (const LevelPiece& o : start.obstacles)
                if (GameObject* g = makeObstacle(o.type, o.x, o.z)) {
                    g->setActive(true);
                    obstacles.push_back(g);
                }
    }
    if (gm_.challengeTopBar && gm_.challengeTopBar->starbarLoader) gm_.challengeTopBar->starbarLoader->resetStarBar();
    showFigures();
    gm_.isGamePaused = false;
    gm_.isGameStarting = false;
    if (gm_.txtLevelPlaying) {
        gm_.txtLevelPlaying->text = "LEVEL " + std::to_string(n);
        gm_.txtLevelPlaying->gameObject()->setActive(true);
    }
}

void ChallengeFlow::showFigures() {
    ChallengeTopBar* bar = gm_.challengeTopBar;
    if (!bar) return;
    bar->setLives(gm_.match.level.lives);
    const rules::Counts left = rules::countInPlay(gm_.match);
    bar->setTargets(left.blacks + left.whites);
}

// ---- the end of a strike ----

void ChallengeFlow::changePlayerTurn(bool isLaunch) {
    rules::MatchState& m = gm_.match;
    if (m.shot.dropped.empty()) gm_.presenter.comboText("0");
    if (isLaunch) {
        // The level starts, or starts again after a revive: player 1 strikes.
        m.shot = {};
        nextStrike();
        return;
    }
    const rules::ChallengeTurn t = rules::processChallengeTurn(m);
    m = t.state;
    if (t.cleared) levelCleared(t);
    showStrike(t);
    if (!t.cleared && !t.failed) {
        gm_.checkShowExtraStrike();
        nextStrike();
        return;
    }
    rules::scored(m, t.cleared);
    if (t.failed) levelFailed();
    gm_.cancelInvoke("showGameOverChallenges");
    gm_.invoke("showGameOverChallenges", 2.0f, [this] { gm_.showGameOverChallenges(); });
}

void ChallengeFlow::nextStrike() {
    rules::MatchState& m = gm_.match;
    m.sameTurn = true;
    rules::handOut(m, TURN::PLAYER_1);
    gm_.toggleStriker2Value(false);
    gm_.toggleStriker1Value(true);
    gm_.updateMovesOutput();
}

void ChallengeFlow::showStrike(const rules::ChallengeTurn& t) {
    ChallengeTopBar* bar = gm_.challengeTopBar;
    if (t.strikerPocketed) {
        for (int man : t.returned)
            if (auto* c = gm_.coinList[size_t(man)]->getComponent<CoinController>()) c->resetCoinDelay();
        gm_.presenter.comboText("0");
        if (CheersManager* c = gm_.cheers()) c->showCheer("Striker Potted", CHEER_TYPE::FOUL);
        if (gm_.errorInfoBanner) gm_.errorInfoBanner->showInfoBannerWithText("2 Strikes Lost");
    } else if (!t.pocketed.empty() && bar) {
        bar->setTargets(t.targetsLeft);
    }
    if (bar) bar->setLives(gm_.match.level.lives);
    if (bar && bar->starbarLoader)
        bar->starbarLoader->updateStarBar(t.cleared ? 0 : t.targetsLeft, gm_.match.level.totalTargets, gm_.match.level.stars);
    gm_.presenter.updatePanels(false);
}

// ---- the end of a level ----

void ChallengeFlow::levelCleared(const rules::ChallengeTurn& t) {
    const rules::Level& level = gm_.match.level;
    const LEVEL_FROM family = level.family;
    const int n = level.number;
    clear = rules::clearLevel(level, t.livesShown, LevelProgress::stars(family, n - 1), LevelProgress::levelOn(family),
                              LevelSet::get(family).levelCount());
    cleared = true;

    // The level's whole result in one commit: the win, the coins and the winnings of a first clear,
    // the best stars and the progress. The results scene only shows it.
    MatchResult result;
    result.winner = TURN::PLAYER_1;
    result.coinsWon = clear.coins;
    result.winnings = clear.coins;
    if (clear.storeStars) result.writes.emplace_back(LevelProgress::starsKey(family, n - 1), PrefValue::ofInt(clear.stars));
    if (clear.firstClear) result.writes.emplace_back(LevelProgress::progressKey(family), PrefValue::ofInt(clear.levelOn));
    ProgressService::instance().matchEnded(result);
    if (PlayerStats* stats = gm_.dataManager ? gm_.dataManager->playerStats.get() : nullptr) {
        stats->reload();
        if (clear.firstClear) {
            if (family == LEVEL_FROM::SKILL_SHOT)
                stats->setObstacleLevel(clear.levelOn);
            else
                stats->setChallengeLevel(clear.levelOn);
        }
    }
    if (gm_.dataManager) gm_.dataManager->playerData.GetUserCoin();

    ls().setGameoverParams(GAME_MODE::CHALLENGE, TURN::PLAYER_1, 0, 0, 0, clear.coins, n, clear.stars);
    ls().selectedLevel = clear.nextLevel;
    if (gm_.toastController)
        gm_.toastController->showToastWithText(clear.firstClear ? "Level Completed..." : "KUDOS! Won Again...",
                                               TOAST_TYPE::GAME_WON);
}

void ChallengeFlow::levelFailed() {
    ls().setGameoverParams(GAME_MODE::CHALLENGE, TURN::NONE, 0, 0, 0, 0, gm_.match.level.number, 0);
    if (gm_.toastController) gm_.toastController->showToastWithText("Level Failed...", TOAST_TYPE::GAME_LOST);
}

void ChallengeFlow::showLevelWon() {
    gm_.checkAndShowEndAd();
    if (ProgressService::instance().statistics().played == 1)
        gm_.showPlayOnline();
    else
        UI_Manager::showGameOverScreen();
}

void ChallengeFlow::loadNextLevelTest() {
    if (ls().levelFrom == LEVEL_FROM::SKILL_SHOT)
        SkillShotManager::incrementCurrentLevelOn();
    else
        LevelManager::incrementCurrentLevelOn();
    ls().selectedLevel += 1;
    gm_.resetGame();
}
