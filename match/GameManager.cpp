/*
 * Runs a match from scene start to results. It holds the one state, match_, feeds it what happens
 * on the board (men falling, the striker released or at rest, the clock running out) through the
 * rules functions, and shows what they return. A finished shot goes to changePlayerTurn, which
 * resolves it, and after a wait to changePlayerTurnPhase2, which hands out the turn and takes the
 * undo snapshot; levels go through nextStrike instead. A decided match waits for its men to settle
 * before endMatch saves the result. wire must come before start, which works on the context stored
 * there.
 */
#include "match/GameManager.h"

#include <algorithm>
#include <array>

#include "levels/LevelManager.h"
#include "levels/SkillShotManager.h"
#include "match/CoinController.h"
#include "match/ColorManager.h"
#include "match/GameInfoBanner.h"
#include "match/PlayerManager.h"
#include "online/MultiplayerUiController.h"
#include "match/PocketController.h"
#include "menus/popups/PopupManager.h"
#include "menus/profile/SettingsManager.h"
#include "menus/popups/ToastController.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "progress/ComputerLevel.h"
#include "progress/Constants.h"
#include "progress/LocalStorage.h"
#include "progress/ProgressService.h"
#include "rules/International.h"
#include "rules/Turn.h"
#include "services/AdsController.h"
#include "striker/ComputerStriker.h"
#include "striker/StrikerController.h"

using namespace engine;

// ---- putting the match together ----

void GameManager::wire(MatchContext context) {
    context_ = std::move(context);
    context_.check();
    const MatchLaunch& launch = context_.launch;
    const MatchViews& v = context_.views;
    const bool level = launch.inChallenge();

    rules::MatchSetup setup;
    setup.mode = launch.mode;
    setup.freestyle = launch.freestyle;
    setup.international = launch.international;
    // A man's place in v.men is its index from here on: the setup, the callbacks, coinList_ and
    // the outcomes' lists of men all use it, so the order must not change during the match.
    for (size_t i = 0; i < v.men.size() && i < size_t(rules::kMen); ++i) {
        setup.types[i] = v.men[i]->coinType;
        setup.present[i] = true;
    }
    match_ = rules::newMatch(setup);
    for (size_t i = 0; i < v.men.size(); ++i) {
        CoinController* man = v.men[i];
        coinList_.push_back(man->gameObject());
        man->challengeLevel = level;
        man->host.dropped = [this, i] { updateScoreForPlayer(int(i)); };
        man->host.arrived = [this, i] { manArrived(int(i)); };
        man->host.extraStrike = [this] { extraStrike(); };
    }
    for (PocketController* p : v.pockets) p->challengeLevel = level;
    // The players' panel and the strikers keep the address of match_. Later code therefore assigns
    // a new state into match_ instead of holding another object, and the pointers stay good.
    v.players->host = {&match_, !level, [this] { return isGameStarting_; }, [this] { clockRanOut(); }, nullptr};
    if (launch.online && v.chat) {
        MultiplayerUiController* chat = v.chat;
        v.players->host.clockLow = [chat] { chat->thinkReplyForP2(CHAT_TYPE::LATE, -1); };
        chat->currentTurn = [this] { return match_.turn; };
    }

    presenter_.wire({v.toast, v.turnBanner, v.foulBanner, v.cheers, v.players, v.men});
    seating_.wire(v.seating, v.popups, launch.mode == GAME_MODE::LOCAL);
    seating_.seated = [this] { playersSeated(); };
    opening_.wire({v.players, v.opponentPanel, v.level.topBarObject, v.turnBanner, v.toast, v.strikers, v.computers[1]},
                  context_.services);
    challenge_.wire({v.level, v.men, v.strikers[1]->visualObject, v.pockets, v.cheers, v.foulBanner, v.tipBanner, v.toast},
                    context_.services, presenter_);
    ending_.wire({v.end, v.popups, v.cheers, v.toast}, context_.services, launch, match_);
    ending_.pause = [this](bool paused) { isGamePaused_ = paused; };
    ending_.revived = [this] { revivePaidOut(); };
    music_.wire(context_.services.music);
    hostStrikers();
}

void GameManager::hostStrikers() {
    // Both strikers get the same set of callbacks; the TURN each one passes in tells whose striker
    // is reporting.
    StrikerHost host;
    host.match = &match_;
    host.men = &coinList_;
    host.takesShotFrom = [this](TURN p) { return acceptsShotFrom(p); };
    host.settled = [this](TURN p) { strikerSettled(p); };
    host.released = [this](TURN p, bool byPerson) { return strikerReleased(p, byPerson); };
    host.pocketed = [this](TURN p) { strikerPocketed(p); };
    host.atRest = [this](TURN p) { strikerAtRest(p); };
    host.resetBoard = [this] { resetGame(); };
    for (int p : {0, 1}) {
        StrikerController* s = context_.views.strikers[size_t(p)];
        s->isControllerAI = false;
        s->gameManager = host;
        s->slider = context_.views.sliders[size_t(p)];
    }
}

// ---- scene start ----

void GameManager::start() {
    const MatchViews& v = context_.views;
    LocalStorage& settings = *context_.services.settings;
    seating_.captureView();
    // While isGamePaused_ is set, shots and undo are refused. hideLoadingView lifts it further
    // down, once the mode has been prepared.
    isGameStarting_ = true;
    isGamePaused_ = true;

    settings.incrementTotalGamesPlayed();
    if (settings.lastGameInfo) settings.lastGameInfo->resetGameInfo();
    settings.lastMatchSummary.reset();
    v.theme->colorManagerUpdate();
    presenter_.comboText("0");
    v.level.levelNumber->gameObject()->setActive(false);
    v.level.rewardPile->setActive(false);

    const MatchOpening::Seated seatedAs = opening_.prepareMode(context_.launch);
    presenter_.setNames(seatedAs.players[0].name, seatedAs.players[1].name);
    // Set before the switch below, because playersSeated turns the view and names the starter from
    // the state. A level replaces the whole state afterwards, its turn included.
    match_.turn = seatedAs.first;
    if (!seatedAs.opening) isGameStarting_ = false;
    switch (seatedAs.next) {
        case MatchOpening::Next::AskSeating: seating_.showWhichSide(); break;
        case MatchOpening::Next::SetUpLevel: setUpLevel(); break;
        case MatchOpening::Next::Play:
            // Players who said beforehand how they sit are not asked.
            if (context_.launch.mode == GAME_MODE::LOCAL && context_.launch.seating) {
                seating_.sitting_type = *context_.launch.seating;
                playersSeated();
            }
            break;
    }

    cancelInvoke("changePlayerTurnLaunch");
    // The first turn takes the same road as the turn after a shot, marked as a launch so that
    // nothing is treated as played.
    invoke("changePlayerTurnLaunch", 0.5f, [this] { changePlayerTurnLaunch(); });
    startAmbience();
    hideLoadingView();

    context_.services.progress->matchStarted();
    context_.services.ads->matchStartAd(context_.launch.tutorial);
}

void GameManager::setUpLevel() {
    std::optional<rules::MatchState> level = challenge_.setUpLevel(context_.launch.levelFrom, context_.launch.level);
    // No level means no state to play: match_ stays untouched and the game goes home.
    if (!level) {
        context_.services.exits.toHome();
        return;
    }
    match_ = *level;
    const bool skillShot = context_.launch.levelFrom == LEVEL_FROM::SKILL_SHOT;
    context_.services.analytics(skillShot ? Constants::LOG_OBSTACLE_START : Constants::LOG_LEVEL_START,
                                Constants::LOG_LEVEL_PARAMETER, std::to_string(context_.launch.level));
    // Snapshots belong to the state just replaced, and undo must not reach back across the change.
    movesOutputList_.clear();
    isGamePaused_ = false;
    isGameStarting_ = false;
}

// Reached from the seating panel once the players have answered, or straight from start when the
// launch already says how they sit.
void GameManager::playersSeated() {
    isGamePaused_ = false;
    isGameStarting_ = false;
    seating_.fixView(match_.turn);
    context_.views.turnBanner->showInfoBannerWithText(presenter_.nameOf(TURN::PLAYER_1) + " will start the game");
}

void GameManager::onDestroy() {
    // The time scale is global: a scene left while paused would hand its standstill to the next
    // one.
    if (Time::timeScale == 0) Time::timeScale = 1;
}

void GameManager::update() {
    // Esc opens the pause panel, and closes it again.
    if (Engine::current().input().keyDown("escape")) {
        if (context_.views.pausePanel->activeSelf())
            hideGamePaused();
        else
            showGamePaused();
    }
    ending_.update(Time::deltaTime);
    const bool undoable = canUndo();
    context_.views.undoButton->interactable = undoable;
    context_.views.undoLabel->color.a = undoable ? 1.0f : 0.4f;
    if (context_.launch.online) watchOnline();
}

// An online match ends without a result when the player chose to play offline or stayed away
// too long; the fee stays paid and the match counts as lost.
void GameManager::watchOnline() {
    LocalStorage& settings = *context_.services.settings;
    // onlineExiting_ lets the exit happen once. update comes here every frame, and
    // hasOptedForOfflinePlay is not cleared below, so without the flag the loss would be reported
    // again and again.
    if (onlineExiting_ || !(settings.hasOptedForOfflinePlay || settings.matchTimeout)) return;
    const bool timedOut = settings.matchTimeout;
    // Copied into timedOut first, since the banner text below still has to tell the two reasons
    // apart.
    settings.matchTimeout = false;
    onlineExiting_ = true;
    isGamePaused_ = true;
    // Over whatever the banner says now, for the five seconds before home.
    context_.views.turnBanner->hideInfoBanner();
    // A timer left from the earlier text would otherwise take the new one down too soon.
    context_.views.turnBanner->cancelInvoke("hideInfoBanner");
    context_.views.turnBanner->showInfoBannerWithText(
        timedOut ? "Match Lost! Due to Inactivity" : "Match Exited, Please check your internet connection!", 5.0f);
    ending_.matchLost();
    invoke("onlineExit", 5.0f, [this] { context_.services.exits.toHome(); });
}

void GameManager::hideLoadingView() {
    isGamePaused_ = false;
    context_.views.popups->hideLoading();
}

void GameManager::resetGame() {
    if (Scene* s = Engine::current().activeScene()) Engine::current().loadScene(s->name());
}

// ---- what happens on the board ----

void GameManager::updateScoreForPlayer(int man) {
    // Must run before the combo is read on the next line, so that the cheer and the count belong
    // to this drop.
    int cheer = rules::manDropped(match_, man);
    presenter_.showDrop(cheer, match_.combo);
    // A man this shot credits flies to its tally as soon as it has sunk; should the rest of the
    // shot change that (the striker falls after it), the outcome sends it home from there.
    if (match_.mode == GAME_MODE::CHALLENGE || match_.international || match_.phase != rules::TurnPhase::Shooting) return;
    // A trial reading in the middle of the shot: only the credits are used and the returned state
    // is dropped. The shot is settled for good in changePlayerTurn, when everything has stopped.
    const rules::ShotOutcome soFar = rules::resolveShot(match_);
    // credited and creditedTo run side by side. Only the man that has just fallen is sent off
    // here.
    for (size_t k = 0; k < soFar.credited.size(); ++k)
        if (soFar.credited[k] == man) presenter_.sendToTray(man, soFar.creditedTo[k]);
}

void GameManager::manArrived(int man) {
    rules::manArrived(match_, man);
    showQueenHighlight();
    // The other half of the wait begun in changePlayerTurn: the last man to arrive ends the match.
    // endMatch clears the flag, so a later arrival does not end it twice.
    if (endWhenSettled_ && rules::menSettled(match_)) endMatch();
}

bool GameManager::acceptsShotFrom(TURN player) const {
    // Men gliding back after an undo are not solid yet: the striker waits for them.
    if (undoneThisTurn_ && !rules::menSettled(match_)) return false;
    return !isGamePaused_ && match_.turn == player && rules::acceptsShot(match_);
}

void GameManager::strikerSettled(TURN) { rules::strikerReady(match_); }

bool GameManager::strikerReleased(TURN player, bool byPerson) {
    // The turn is compared first, so a release by the wrong player never reaches the rules and
    // cannot change the state.
    if (match_.turn != player || !rules::shotReleased(match_)) return false;
    if (byPerson) context_.views.players->pauseClock();
    return true;
}

void GameManager::strikerPocketed(TURN) {
    // Has to come before the trial resolveShot below, which can only find the striker's foul once
    // the drop is in the state.
    rules::strikerDropped(match_);
    // The foul is told as the striker drops, not once everything has stopped.
    if (match_.mode != GAME_MODE::CHALLENGE && match_.phase == rules::TurnPhase::Shooting &&
        rules::resolveShot(match_).foul == rules::Foul::Striker)
        presenter_.showStrikerFoul();
}

void GameManager::strikerAtRest(TURN) {
    if (rules::shotEnded(match_)) changePlayerTurn(false);
}

void GameManager::clockRanOut() {
    // The rules may refuse, and then the turn goes on as if the clock had not spoken.
    if (!rules::clockRanOut(match_)) return;
    context_.views.turnBanner->showInfoBannerWithText("Time's up! Turn Skipped");
    striker(match_.turn == TURN::PLAYER_2 ? 2 : 1)->cancelAim();
    changePlayerTurn(false);
}

// ---- the turn flow ----

void GameManager::changePlayerTurnLaunch() {
    if (context_.launch.firstGame || context_.launch.tutorial) {
        context_.services.tutorial.showTips();
        context_.services.settings->isFirstGame = false;
    }
    changePlayerTurn(true);
}

void GameManager::changePlayerTurn(bool isLaunch) {
    if (match_.mode == GAME_MODE::CHALLENGE) {
        // A level is not resolved like a match: the challenge flow judges the strike, and the
        // answer is either another strike or the results.
        if (challenge_.strikeEnded(match_, isLaunch) == ChallengeFlow::Step::NextStrike) {
            nextStrike();
            return;
        }
        cancelInvoke("showGameOverChallenges");
        invoke("showGameOverChallenges", kResultsWait, [this] { showGameOverChallenges(); });
        return;
    }
    context_.views.players->pauseClock();
    endWhenSettled_ = false;
    // Read now, as are the shooter's details on the next line, because match_ is replaced by the
    // resolved state just below.
    const bool timedOut = match_.phase == rules::TurnPhase::TimedOut;
    TURN shooter = match_.turn;
    rules::ShotOutcome o = rules::resolveShot(match_);
    match_ = o.state;
    presenter_.showOutcome(o, shooter);
    if (!o.matchOver) music_.setTense(nearTheEnd());
    // Comes after the new state is in match_, since placeDues asks it which men are in play.
    placeDues(o.dues);
    if (o.boardOver) {
        std::array<int, 2> board{};
        // One pair per board, with zero for the loser: player 2 winning a board by 7 adds {0, 7}.
        // endMatch later splits the pairs into each player's list.
        board[size_t(o.boardWinner == TURN::PLAYER_1 ? 0 : 1)] = o.boardPoints;
        boardsWon_.push_back(board);
    }
    if (o.boardOver && !o.matchOver) {
        presenter_.showBoardOver(o);
        nextBoard();
        return;
    }
    // Phase 2 passes the turn on unless sameTurn is set. At launch it must stay with the player
    // the opening chose.
    if (isLaunch) match_.sameTurn = true;
    // Practice has one player.
    if (match_.mode == GAME_MODE::PRACTICE) match_.sameTurn = true;
    if (!o.matchOver || isLaunch) {
        rules::scored(match_, false);
        // The next turn follows once the outcome is shown: at once after a shot that sank nothing,
        // after the man's flight to its tally otherwise; a skipped turn's message stands longer.
        const bool sank = !o.credited.empty() || !o.sentHome.empty() || o.queenPocketed || o.foul != rules::Foul::None;
        // The first match wins: a launch or a skipped turn takes the launch wait even if something
        // was sunk. Only a shot without credit, return, queen or foul gets the shortest one.
        const float wait = isLaunch || timedOut ? kLaunchWait : sank ? kWaitAfterPot : kWaitAfterNothing;
        cancelInvoke("changePlayerTurnPhase2");
        invoke("changePlayerTurnPhase2", wait, [this] { changePlayerTurnPhase2(); });
        return;
    }
    // The deciding shot may have sent a man home (a foul's own man, the queen): the match ends
    // once it is back on its spot, never while it moves.
    if (!rules::menSettled(match_)) {
        // manArrived looks at this flag each time a man reaches its spot and calls endMatch when
        // all have settled.
        endWhenSettled_ = true;
        return;
    }
    endMatch();
}

bool GameManager::nearTheEnd() const {
    // A level keeps its own loop; a match is close once a player needs only a couple more men.
    if (match_.mode == GAME_MODE::CHALLENGE || match_.phase == rules::TurnPhase::Over) return false;
    const rules::Counts left = rules::countInPlay(match_);
    // Here the men of both colours count together, as neither player is held to one colour for
    // this test.
    if (match_.freestyle || match_.international) return left.blacks + left.whites <= kTenseMenLeft;
    // The smaller of the two counts decides: 5 blacks and 2 whites are close to the end, 3 and 4
    // are not.
    return std::min(left.of(match_.p1Colour), left.of(match_.p2Colour)) <= 2;
}

void GameManager::placeDues(const std::vector<int>& dues) {
    // The opponent places a man that comes back: at the centre, or the free spot nearest to it.
    const std::vector<CoinController*>& men = context_.views.men;
    // The list of taken spots is built anew for each man to be placed and leaves that man out, so
    // its own position does not block it.
    for (int m : dues) {
        std::vector<std::pair<float, float>> taken;
        for (size_t k = 0; k < men.size() && k < match_.men.size(); ++k)
            if (int(k) != m && rules::inPlay(match_.men[k].place)) {
                const CoinController* c = men[k];
                // A man still gliding counts where it is going, not where it is passing. Otherwise
                // the man being placed could be given a spot that another is about to reach.
                Vec3 p = c->isResettingCoin ? c->coinPos : c->isUndoing ? c->undoLastPos : c->transform()->position();
                taken.push_back({p.x, p.z});
            }
        auto [x, z] = rules::placeOnBoard(taken);
        CoinController* c = men[size_t(m)];
        // Placement works in x and z only; the height comes from the man's own spot.
        c->undoCoinToPos({x, c->coinPos.y, z});
    }
}

void GameManager::nextBoard() {
    // Every man glides back to its spot; the other player breaks once they are there.
    rules::nextBoard(match_);
    rules::scored(match_, false);
    for (CoinController* c : context_.views.men) c->resetCoinToPos();
    presenter_.updatePanels(false);
    cancelInvoke("changePlayerTurnPhase2");
    invoke("changePlayerTurnPhase2", 3.0f, [this] { changePlayerTurnPhase2(); });
}

// A level has one player, so each strike goes back to player 1. The snapshot comes last, after the
// turn has been handed out, so that undo returns to the start of a strike.
void GameManager::nextStrike() {
    match_.sameTurn = true;
    rules::handOut(match_, TURN::PLAYER_1);
    undoneThisTurn_ = false;
    toggleStriker(2, false, false);
    toggleStriker(1, true, false);
    updateMovesOutput();
}

void GameManager::endMatch() {
    endWhenSettled_ = false;
    rules::scored(match_, true);
    // A win against the computer pays by the computer's level, with the result in one commit.
    int reward = 0;
    if (context_.launch.mode == GAME_MODE::CPU && match_.winner == TURN::PLAYER_1)
        reward = ComputerLevel::winReward(computer(2)->level);
    MatchResult result;
    result.winner = match_.winner;
    result.coinsWon = reward;
    // Taken before the result is committed: showLevelUp needs the level from both sides of
    // matchEnded to see a rise.
    const PlayerLevel before = context_.services.progress->playerLevel();
    // An online win pays the room's prize with the result itself, so the two go together.
    if (context_.launch.online && context_.launch.room && match_.winner == TURN::PLAYER_1) {
        result.coinsWon = context_.launch.room->roomPrize;
        result.winnings = context_.launch.room->roomPrize;
    }
    // A person against the computer: the player's rating moves with the result.
    if (context_.launch.mode == GAME_MODE::CPU && !context_.launch.online &&
        !context_.views.strikers[0]->isControllerAI)
        result.opponentRating = ComputerLevel::ratingOf(computer(2)->level);
    // The rating above is filled in only when a person holds the first striker; with the computer
    // playing both sides it is left out.
    const CommitResult saved = context_.services.progress->matchEnded(result);
    const bool paid = bool(saved);
    LocalStorage& settings = *context_.services.settings;
    // The reward is recorded as zero when the commit failed, so the results do not show coins that
    // were not paid.
    settings.setGameoverParams(context_.launch.mode, match_.winner, 0, 0, 0, paid ? reward : 0, 0, 0);
    settings.lastGameInfo->resultNotSaved = saved.notSaved();
    MatchSummary summary;
    summary.freestyle = match_.freestyle;
    summary.international = match_.international;
    // i is 0 for player 1 and 1 for player 2, and indexes the fouls, shots, points and board pairs
    // alike.
    auto player = [&](const rules::Tally& t, int i, int colour) {
        PlayerSummary p;
        p.blacks = t.blacks;
        p.whites = t.whites;
        p.queen = t.hasQueen;
        p.fouls = match_.foulsBy[size_t(i)];
        p.shots = match_.shotsBy[size_t(i)];
        // In freestyle no colour belongs to a player, which the summary carries as -1.
        p.colour = match_.freestyle ? -1 : colour;
        p.points = match_.game.points[size_t(i)];
        // Takes this player's column out of the pairs: boards {7, 0} and {0, 4} give player 1 the
        // list 7, 0 and player 2 the list 0, 4.
        for (const std::array<int, 2>& b : boardsWon_) p.boardPoints.push_back(b[size_t(i)]);
        return p;
    };
    summary.p1 = player(match_.p1, 0, match_.p1Colour);
    summary.p2 = player(match_.p2, 1, match_.p2Colour);
    settings.lastMatchSummary = summary;
    context_.views.toast->showToastWithText("Game Completed...", TOAST_TYPE::GAME_WON);
    if (paid) showLevelUp(context_.views.toast, before, context_.services.progress->playerLevel());
    cancelInvoke("showGameOverChallenges");
    invoke("showGameOverChallenges", kResultsWait, [this] { showGameOverChallenges(); });
}

void GameManager::changePlayerTurnPhase2() {
    // This runs from a timer, and the match may have ended while it waited.
    if (match_.phase == rules::TurnPhase::Over) return;
    context_.views.players->resetClock();
    for (GameObject* glow : context_.views.turnGlow) glow->setActive(false);
    // Kept in a local because sameTurn is cleared below, while the strikers, the banner, the chat
    // and the view still need the answer.
    bool kept = match_.sameTurn;
    if (kept) Debug::log("IsamePlayer");
    TURN next = kept ? match_.turn : rules::opponentOf(match_.turn);
    rules::handOut(match_, next);
    match_.sameTurn = false;
    undoneThisTurn_ = false;
    // The striker of the player not in turn leaves before the other takes over: with player 2
    // next, 1 is put away and then 2 is brought on.
    toggleStriker(next == TURN::PLAYER_1 ? 2 : 1, false, !kept);
    toggleStriker(next == TURN::PLAYER_1 ? 1 : 2, true, !kept);
    // The first turn was announced by the opening ("... will start the game"): it wins nothing.
    const bool noShotYet = match_.shotsBy[0] + match_.shotsBy[1] == 0;
    presenter_.showTurnBanner(next, kept, isGameStarting_ || noShotYet);
    if (context_.launch.online && context_.views.chat) {
        if (isGameStarting_) context_.views.chat->thinkReplyForP2(CHAT_TYPE::WELCOME, -1);
        if (kept) context_.views.chat->thinkReplyForP2(CHAT_TYPE::JUSTSEND, -1);
    }
    if (!kept) seating_.fixView(match_.turn);
    // Taken once the turn is decided, so that undo hands it to the player it was taken for.
    updateMovesOutput();
    showQueenHighlight();
}

// player is 1 or 2, while turnGlow counts from 0. Taking the turn away ends here, so the ad
// service hears only of turns that begin, and only those of a person.
void GameManager::toggleStriker(int player, bool toggleValue, bool passed) {
    context_.views.turnGlow[size_t(player - 1)]->setActive(toggleValue);
    StrikerController* sc = striker(player);
    if (!toggleValue) {
        sc->leaveTurn();
        return;
    }
    if (!sc->isControllerAI) context_.services.ads->turnStarted(context_.launch.online);
    sc->takeTurn(passed);
}

void GameManager::showGamePaused() {
    context_.views.pauseSwitches->updateUI();
    context_.views.popups->animatePopupTowardsScreen(context_.views.pausePanel);
    cancelInvoke("setTimeScaleZero");
    // Time stops half a second later, which leaves the panel a moment to come on screen.
    invoke("setTimeScaleZero", 0.5f, [this] { setTimeScaleZero(); });
}

void GameManager::hideGamePaused() {
    context_.views.popups->animatePopupAwayFromScreen(context_.views.pausePanel);
    setTimeScaleOne();
}

void GameManager::setTimeScaleZero() {
    cancelInvoke("setTimeScaleZero");
    Time::timeScale = 0;
}

void GameManager::setTimeScaleOne() {
    // Closing the panel within that half second must also drop the pending stop, or the game would
    // freeze with no panel open.
    cancelInvoke("setTimeScaleZero");
    Time::timeScale = 1;
}

void GameManager::showTutorialView() {
    hideGamePaused();
    context_.services.tutorial.showHowToPlay();
}

// ---- undo ----

void GameManager::updateMovesOutput() {
    std::array<rules::Spot, rules::kMen> pos{};
    for (size_t k = 0; k < coinList_.size() && k < pos.size(); ++k) {
        Vec3 p = coinList_[k]->transform()->position();
        pos[k] = {p.x, p.y, p.z};
    }
    // The number given to a snapshot is its index in the list. undoLastMove trims from the end
    // only, so the numbers stay right.
    movesOutputList_.push_back(rules::takeSnapshot(match_, int(movesOutputList_.size()), pos));
}

// undoLastMove asks the same undoTarget with the same arguments, so the button is lit exactly when
// a press would do something.
bool GameManager::canUndo() const {
    return !isGamePaused_ && rules::undoTarget(match_, movesOutputList_, undoneThisTurn_) >= 0;
}

void GameManager::undoLastMove() {
    if (isGamePaused_) return;
    const int target = rules::undoTarget(match_, movesOutputList_, undoneThisTurn_);
    if (target < 0) return;
    const rules::Snapshot snap = movesOutputList_[size_t(target)];
    // The turn taken back to is the turn of now: its snapshot is the last one again.
    movesOutputList_.resize(size_t(target) + 1);
    // Passed to undoTarget from now on, and it makes acceptsShotFrom wait for gliding men. Phase 2
    // and nextStrike clear it when the next turn is handed out.
    undoneThisTurn_ = true;
    rules::UndoOutcome u = rules::undoTo(match_, snap);
    // Stored before any man is moved, because manArrived reports into match_ and must find the
    // state that was gone back to.
    match_ = u.state;
    const std::vector<CoinController*>& men = context_.views.men;
    for (size_t k = 0; k < u.glide.size(); ++k)
        men[size_t(u.glide[k])]->undoCoinToPos({u.glideTo[k].x, u.glideTo[k].y, u.glideTo[k].z});
    // Each man follows the list it is in: glide sends it to the matching glideTo spot, wait keeps
    // it in its pocket out of sight, sendHome returns it to its own spot.
    for (int m : u.wait) men[size_t(m)]->waitInPocket();
    for (int m : u.sendHome) men[size_t(m)]->resetCoinToPos();
    presenter_.updatePanels(false);
    // The player keeps aiming on the clock as it runs; a pull in progress is dropped.
    striker(match_.turn == TURN::PLAYER_2 ? 2 : 1)->cancelAim();
    showQueenHighlight();
}

// ---- leaving the match ----

void GameManager::showHomeScene() {
    ending_.matchLost(true);
    // Home is reached from the pause panel as well, so time has to run again before the scene is
    // left.
    setTimeScaleOne();
    context_.services.ads->fullAds.ShowAd();
    context_.services.exits.toHome();
}

void GameManager::playOnlineYesAction() {
    setTimeScaleOne();
    context_.services.settings->isFreeStyle = true;
    // The level's results first; the rooms open from there.
    context_.services.exits.toResults();
    if (context_.services.openOnlineRooms) context_.services.openOnlineRooms();
}

void GameManager::playOnlineNoAction() {
    setTimeScaleOne();
    context_.services.exits.toResults();
}

void GameManager::revivePaidOut() {
    isGamePaused_ = false;
    match_.level.lives = 2;
    challenge_.showLives(match_.level.lives);
    // Goes on as a launch, so that the challenge flow is told this is a start and not the end of a
    // strike. The lives are set first because that flow works on match_.
    changePlayerTurn(true);
}

void GameManager::loadNextLevelTest() {
    if (context_.launch.levelFrom == LEVEL_FROM::SKILL_SHOT)
        SkillShotManager::incrementCurrentLevelOn();
    else
        LevelManager::incrementCurrentLevelOn();
    // Moved on before resetGame, which loads the scene afresh and drops what this object holds.
    context_.services.settings->selectedLevel += 1;
    resetGame();
}
