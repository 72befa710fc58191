/*
 * Runs a level from its layout to its result, leaving the decisions to the rules and keeping the
 * match state with the caller. setUpLevel places the men and returns the first state; strikeEnded
 * then takes that state after each strike, stores what the rules made of it, updates the views and
 * says whether play goes on. A clear is committed to the progress record before the results are
 * prepared, while a failure only sets the results. wire has to come first, since the other methods
 * use its views and pointers.
 */
#include "match/ChallengeFlow.h"

#include "platform/Platform.h"
#include "progress/Constants.h"

#include <algorithm>
#include <string>

#include "levels/ChallengeTopBar.h"
#include "levels/LevelProgress.h"
#include "levels/LevelSet.h"
#include "levels/StarbarLoader.h"
#include "match/CheersManager.h"
#include "match/CoinController.h"
#include "match/GameInfoBanner.h"
#include "match/MatchPresenter.h"
#include "match/PocketController.h"
#include "menus/popups/ToastController.h"
#include "menus/widgets/TextFit.h"
#include "platform/Debug.h"
#include "platform/Random.h"
#include "progress/LocalStorage.h"
#include "progress/PlayerStats.h"
#include "progress/ProgressService.h"
#include "rules/Turn.h"

using namespace engine;

void ChallengeFlow::wire(Views views, const MatchServices& services, MatchPresenter& presenter) {
    v_ = std::move(views);
    // Only the addresses are kept, so the services and the presenter must outlive this object.
    services_ = &services;
    presenter_ = &presenter;
}

// ---- set-up ----

std::optional<rules::MatchState> ChallengeFlow::setUpLevel(LEVEL_FROM family, int n) {
    const LevelLayout* layout = LevelSet::get(family).level(n);
    if (!layout) {
        // The lists and the command line offer only levels that exist; anything else goes home.
        Debug::log("Level " + std::to_string(n) + " has no layout; back to the menu");
        return std::nullopt;
    }
    std::array<int, rules::kMen> types{};
    // The rules pick men by their index in this list, so its order must match that of v_.men; the
    // placed indices are used on the same list below.
    for (size_t i = 0; i < v_.men.size() && i < types.size(); ++i) types[i] = v_.men[i]->coinType;
    rules::LevelStart start = rules::setUpLevel(types, *layout, n, family);

    // Every man off, then the level's men on at their spots, at their own height.
    for (CoinController* c : v_.men) {
        c->isCoinActive = false;
        c->isChallengeCoin = false;
        c->gameObject()->setActive(false);
    }
    for (size_t k = 0; k < start.placed.size(); ++k) {
        CoinController* c = v_.men[size_t(start.placed[k])];
        Transform* t = c->transform();
        // With this flag set, a man sent back returns to challengeCoinPos, his spot in the level,
        // rather than to the place where he stood at the start.
        c->isChallengeCoin = true;
        c->isCoinActive = true;
        c->gameObject()->setActive(true);
        c->challengeCoinPos = {start.placedAt[k].x, t->position().y, start.placedAt[k].z};
        t->setPosition(c->challengeCoinPos);
    }
    v_.secondStriker->setActive(false);

    if (family == LEVEL_FROM::SKILL_SHOT) {
        v_.level.rewardPile->setActive(true);
        // A reward of zero or less means nothing is left to win here, and the pile says so.
        const int reward = rules::skillShotRewardOnOffer(n, LevelProgress::levelOn(family));
        v_.level.rewardPileValue->text = reward > 0 ? coinText(reward) : "CLAIMED!";
        for (const LevelPiece& o : start.obstacles)
            if (GameObject* g = v_.level.makeObstacle(o.type, o.x, o.z)) {
                g->setActive(true);
                obstacles.push_back(g);
            }
    }
    if (v_.level.topBar->starbarLoader) v_.level.topBar->starbarLoader->resetStarBar();
    showFigures(start.state);
    v_.level.levelNumber->text = "LEVEL " + std::to_string(n);
    v_.level.levelNumber->gameObject()->setActive(true);
    return start.state;
}

void ChallengeFlow::showFigures(const rules::MatchState& m) {
    ChallengeTopBar* bar = v_.level.topBar;
    bar->setLives(m.level.lives);
    const rules::Counts left = rules::countInPlay(m);
    bar->setTargets(left.blacks + left.whites);
}

void ChallengeFlow::showLives(int lives) { v_.level.topBar->setLives(lives); }

// ---- the end of a strike ----

ChallengeFlow::Step ChallengeFlow::strikeEnded(rules::MatchState& m, bool isLaunch) {
    // A strike that dropped nothing ends the run of the combo counter.
    if (m.shot.dropped.empty()) presenter_->comboText("0");
    if (isLaunch) {
        // The level starts, or starts again after a revive: player 1 strikes.
        m.shot = {};
        return Step::NextStrike;
    }
    const rules::ChallengeTurn t = rules::processChallengeTurn(m);
    // The new state is stored before anything is shown, so the lives and stars drawn below are
    // those after the strike.
    m = t.state;
    if (t.cleared) levelCleared(t, m.level);
    showStrike(t, m);
    // An extra strike is offered only while the level goes on.
    if (!t.cleared && !t.failed) {
        checkShowExtraStrike(m);
        return Step::NextStrike;
    }
    rules::scored(m, t.cleared);
    if (t.failed) levelFailed(m.level.number);
    return Step::Over;
}

void ChallengeFlow::showStrike(const rules::ChallengeTurn& t, const rules::MatchState& m) {
    ChallengeTopBar* bar = v_.level.topBar;
    if (t.strikerPocketed) {
        // The rules give back men after a foul; each waits a moment and then glides to his spot.
        for (int man : t.returned) v_.men[size_t(man)]->resetCoinDelay();
        presenter_->comboText("0");
        v_.cheers->showCheer("Striker Potted", CHEER_TYPE::FOUL);
        v_.foulBanner->showInfoBannerWithText("2 Strikes Lost");
    } else if (!t.pocketed.empty()) {
        bar->setTargets(t.targetsLeft);
    }
    bar->setLives(m.level.lives);
    // A clear counts as no targets left, whatever number the turn carries, so the bar gets its
    // final goal.
    if (bar->starbarLoader)
        bar->starbarLoader->updateStarBar(t.cleared ? 0 : t.targetsLeft, m.level.totalTargets, m.level.stars);
    presenter_->updatePanels(false);
}

// ---- the extra strike ----

void ChallengeFlow::checkShowExtraStrike(rules::MatchState& m) {
    // An offer stands for one strike: it is withdrawn here before a new one can be drawn.
    for (PocketController* p : v_.pockets) p->hideExtraStriker();
    int& turnsAfter = m.level.turnsAfter;
    --turnsAfter;
    if (turnsAfter > 0) return;
    // A miss leaves the counter at zero or below, so the draw is repeated after the next strike
    // instead of waiting a new spell.
    if (Random::range(0, 10) < 6) return;
    int which = Random::range(1, 5);
    // The draw starts at 1 and the pockets at 0, so a 3 lights pocket index 2.
    v_.pockets[size_t(which - 1)]->showExtraStriker();
    // The wait before the next offer is bounded by the lives left: with 3 lives the call is
    // range(1, 4). The inner max keeps the range from being empty when no lives remain.
    turnsAfter = Random::range(1, std::max(1, m.level.lives) + 1);
}

void ChallengeFlow::extraStrike(rules::MatchState& m) {
    m.level.lives += 1;
    v_.level.topBar->setLives(m.level.lives);
    v_.tipBanner->showInfoBannerWithText("EXTRA STRIKE");
}

// ---- the end of a level ----

void ChallengeFlow::levelCleared(const rules::ChallengeTurn& t, const rules::Level& level) {
    const LEVEL_FROM family = level.family;
    const int n = level.number;
    // Stars are stored from index 0, so level 5 reads index 4. The old stars and progress must be
    // read before the commit below, as they decide what counts as new.
    clear = rules::clearLevel(level, t.livesShown, LevelProgress::stars(family, n - 1), LevelProgress::levelOn(family),
                              LevelSet::get(family).levelCount());
    cleared = true;

    // The level's whole result in one commit: the win, the coins and the winnings of a first clear,
    // the best stars and the progress. The results scene only shows it.
    MatchResult result;
    result.winner = TURN::PLAYER_1;
    result.coinsWon = clear.coins;
    result.winnings = clear.coins;
    result.levelCleared = true;
    result.stars = clear.stars;
    // Stars and progress are written only when the rules ask for it, so a repeat that brings
    // nothing new leaves both keys alone.
    if (clear.storeStars) result.writes.emplace_back(LevelProgress::starsKey(family, n - 1), PrefValue::ofInt(clear.stars));
    if (clear.firstClear) result.writes.emplace_back(LevelProgress::progressKey(family), PrefValue::ofInt(clear.levelOn));
    // Taken before the commit, because showLevelUp compares the player's level on either side of
    // it.
    const PlayerLevel before = services_->progress->playerLevel();
    const CommitResult saved = services_->progress->matchEnded(result);
    const bool counted = bool(saved);
    // The statistics follow the record: they move only when the commit succeeded and this was the
    // first clear.
    if (saved && clear.firstClear) {
        if (family == LEVEL_FROM::SKILL_SHOT)
            services_->stats->setObstacleLevel(clear.levelOn);
        else
            services_->stats->setChallengeLevel(clear.levelOn);
    }

    if (engine::Platform::isPhone())
        services_->analytics(family == LEVEL_FROM::SKILL_SHOT ? Constants::LOG_OBSTACLE_END : Constants::LOG_LEVEL_END,
                             Constants::LOG_LEVEL_PARAMETER, std::to_string(n));
    LocalStorage& settings = *services_->settings;
    settings.setGameoverParams(GAME_MODE::CHALLENGE, TURN::PLAYER_1, 0, 0, 0, clear.coins, n, clear.stars);
    // The results say so instead of showing coins, stars and a next level the record never got.
    settings.lastGameInfo->resultNotSaved = saved.notSaved();
    // After a failed save the next level stays the one just played, so clearing level 7 offers 7
    // again.
    settings.lastGameInfo->nextLevel = saved ? clear.nextLevel : n;
    v_.toast->showToastWithText(clear.firstClear ? "Level Completed..." : "KUDOS! Won Again...", TOAST_TYPE::GAME_WON);
    if (counted) showLevelUp(v_.toast, before, services_->progress->playerLevel());
}

void ChallengeFlow::levelFailed(int number) {
    // No winner, coins or stars go to the results, and nothing is committed to the progress
    // record.
    services_->settings->setGameoverParams(GAME_MODE::CHALLENGE, TURN::NONE, 0, 0, 0, 0, number, 0);
    v_.toast->showToastWithText("Level Failed...", TOAST_TYPE::GAME_LOST);
}
