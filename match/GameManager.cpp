#include "match/GameManager.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "match/CheersManager.h"
#include "match/CoinController.h"
#include "match/GameInfoBanner.h"
#include "match/GameScreenHandler.h"
#include "match/PlayerManager.h"
#include "match/PocketController.h"
#include "levels/ChallengeTopBar.h"
#include "menus/PopupManager.h"
#include "menus/SettingsManager.h"
#include "menus/ToastController.h"
#include "menus/TutorialManager.h"
#include "menus/UI_Manager.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "progress/Constants.h"
#include "menus/DataManager.h"
#include "progress/LocalStorage.h"
#include "progress/ProgressService.h"
#include "progress/SoundSettings.h"
#include "services/AdsController.h"
#include "services/AppController.h"
#include "striker/StrikerBaseMover.h"
#include "striker/StrikerController.h"

using namespace engine;

namespace {
LocalStorage& ls() { return LocalStorage::getInstance(); }
bool inChallenge() { return ls().game_Mode == GAME_MODE::CHALLENGE; }
CoinController* coinOf(GameObject* g) { return g ? g->getComponent<CoinController>() : nullptr; }
void setScale(GameObject* g, float s) {
    if (g) g->transform()->setLocalScale({s, s, s});
}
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

std::string GameManager::avatarFor(const std::string& index) const {
    int i = 1;
    try {
        i = std::stoi(index);
    } catch (...) {
    }
    return dataManager ? dataManager->getAvatarImageForIndex(i) : "avatars/" + std::to_string(std::clamp(i, 1, 9));
}

void GameManager::comboText(const std::string& text) {
    if (CheersManager* c = cheers(); c && c->comboText) c->comboText->text = text;
}

int GameManager::comboCount() const {
    CheersManager* c = cheers();
    if (!c || !c->comboText) return 0;
    try {
        return std::stoi(c->comboText->text);
    } catch (...) {
        return 0;
    }
}

// ---- scene start ----

void GameManager::start() {
    if (mainCamera) originalCamEularAngles = mainCamera->transform()->eulerAngles();
    isGameWon = false;
    isGameStarting = true;
    isGamePaused = true;

    if (GameObject* a = GameObject::find("AppController")) appController = a->getComponent<AppController>();
    if (GameObject* u = GameObject::find("UI_Manager"))
        if (auto* ui = u->getComponent<UI_Manager>()) dataManager = ui->dataManager;
    if (!dataManager) dataManager = DataManager::instance;

    ls().incrementTotalGamesPlayed();
    if (ls().lastGameInfo) ls().lastGameInfo->resetGameInfo();

    isFreeStyleMode = ls().isFreeStyle;
    coinList = GameObject::findGameObjectsWithTag("Coin");
    turnPotList.clear();
    currentPlayerTurn = TURN::PLAYER_1;
    if (auto* s = striker(1)) s->isControllerAI = false;
    if (auto* s = striker(2)) s->isControllerAI = false;

    comboText("0");
    if (txtLevelPlaying) txtLevelPlaying->gameObject()->setActive(false);
    show(rewardPileDiwali, false);

    prepareMode();

    cancelInvoke("changePlayerTurnLaunch");
    invoke("changePlayerTurnLaunch", 0.5f, [this] { changePlayerTurnLaunch(); });

    audioSource = gameObject()->addComponent<AudioSource>();
    Resources& r = Resources::instance();
    gameMusicList = {r.loadClip("Sounds/music_drum"), r.loadClip("Sounds/music_background")};
    startAmbience();

    if (ls().isOnlineMatch)
        invoke("hideLoadingView", 1.0f, [this] { hideLoadingView(); });
    else
        hideLoadingView();

    ProgressService::instance().matchStarted();
    if (dataManager && dataManager->playerStats) dataManager->playerStats->reload();
    if (!ls().isTutorialShowing && appController && appController->ad_Start == Constants::TRUE_INT)
        AdsController::Instance().fullAds();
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
        if (ls().hasOptedForOfflinePlay) {
            if (dataManager && dataManager->alertBanner)
                dataManager->alertBanner->showInfoBannerWithText("Match Exited, Please check your internet connection!", 5);
            showHomeScene();
        } else if (ls().matchTimeout) {
            ls().matchTimeout = false;
            if (dataManager && dataManager->alertBanner)
                dataManager->alertBanner->showInfoBannerWithText("Match Lost! Due to Inactivity", 5);
            showHomeScene();
        }
    }
    if (isFailedTimerWorking) {
        if (timeLeft <= 0) {
            isFailedTimerWorking = false;
            reviveFailedGameover();
        } else {
            timeLeft -= Time::deltaTime;
            if (reviveTimerValue) reviveTimerValue->text = std::to_string(int(std::max(0.0f, timeLeft)));
            if (timerRunningProgress) timerRunningProgress->fillAmount = std::max(0.0f, timeLeft) / 6.0f;
        }
    }
}

void GameManager::prepareMode() {
    auto setNames = [&](const std::string& avatar2) {
        if (!playerManager) return;
        if (playerManager->p1Name) playerManager->p1Name->text = playerName();
        if (playerManager->p2Name) playerManager->p2Name->text = guestName();
        if (playerManager->profileAvatar1 && dataManager)
            playerManager->profileAvatar1->sprite = avatarFor(dataManager->playerData.playerAvatar);
        if (playerManager->profileAvatar2) playerManager->profileAvatar2->sprite = avatar2;
    };
    if (ls().isOnlineMatch) {
        setScale(topBarLocal, 1);
        setScale(topBarChallenges, 0);
        if (auto* s = striker(2)) s->isControllerAI = true;
        if (dataManager) dataManager->playerData.guestName = dataManager->onlinePlayerName;
        std::string pic;
        if (dataManager && dataManager->foundPlayerIndex >= 0 && size_t(dataManager->foundPlayerIndex) < dataManager->usersList.size())
            pic = dataManager->usersList[size_t(dataManager->foundPlayerIndex)];
        setNames(pic);
        if (playerManager && playerManager->profileAvatar2)
            playerManager->profileAvatar2->transform()->setLocalScale({1.35f, 1.35f, 1.35f});
        if (gameInfoBanner) gameInfoBanner->showInfoBannerWithText(playerName() + " will start the game");
        isGameStarting = false;
        show(rewardPile, true);
        if (rewardPileValue && ls().roomSelected)
            Tweens::countUp(rewardPileValue, 0, ls().roomSelected->roomPrize, 2.0f, true);
        show(chatObject, true);
        return;
    }
    show(rewardPile, false);
    show(chatObject, false);
    // A match started without the menu still names its second player.
    if (dataManager && dataManager->playerData.guestName.empty())
        dataManager->playerData.guestName = ls().game_Mode == GAME_MODE::CPU ? "CPU" : "Player 2";
    if (playerManager && playerManager->profileAvatar2) playerManager->profileAvatar2->transform()->setLocalScale({1, 1, 1});
    std::string guestPic = avatarFor(dataManager ? dataManager->playerData.guestAvatar : "2");
    switch (ls().game_Mode) {
        case GAME_MODE::CHALLENGE:
            setScale(topBarLocal, 0);
            setScale(topBarChallenges, 1);
            if (topBarChallenges) challengeTopBar = topBarChallenges->getComponent<ChallengeTopBar>();
            // The level set-up arrives with the challenge levels; until then the board plays as set.
            isGameStarting = false;
            isGamePaused = false;
            break;
        case GAME_MODE::PRACTICE:
            setScale(topBarLocal, 0);
            setScale(topBarChallenges, 0);
            setNames(guestPic);
            if (toastController) toastController->showToastWithText(playerName() + " will start the game", TOAST_TYPE::TURN_CHANGE);
            break;
        case GAME_MODE::CPU:
            setScale(topBarLocal, 1);
            setScale(topBarChallenges, 0);
            if (auto* s = striker(2)) s->isControllerAI = true;
            setNames(guestPic);
            if (gameInfoBanner) gameInfoBanner->showInfoBannerWithText(playerName() + " will start the game");
            isGameStarting = false;
            break;
        case GAME_MODE::LOCAL:
            setScale(topBarLocal, 1);
            setScale(topBarChallenges, 0);
            showWhichSide();
            setNames(guestPic);
            break;
        case GAME_MODE::MULTIPLAYER: break;
    }
}

void GameManager::hideLoadingView() {
    isGamePaused = false;
    if (PopupManager* p = popups()) p->hideLoading();
}

void GameManager::startAmbience() {
    int& idx = ls().currentMusicIndex;
    ++idx;
    if (idx >= int(gameMusicList.size())) idx = 0;
    if (!audioSource || gameMusicList.empty()) return;
    audioSource->stop();
    audioSource->clip = gameMusicList[size_t(idx)];
    audioSource->loop = true;
    audioSource->volume = 0.2f;
    playGameMusic();
}

void GameManager::playGameMusic() {
    if (!audioSource) return;
    if (SoundSettings::musicOn()) {
        if (!audioSource->isPlaying()) audioSource->play();
    } else {
        audioSource->stop();
    }
}

void GameManager::toggleMusic() {
    if (audioSource) audioSource->stop();
    startAmbience();
}

void GameManager::resetGame() {
    if (Scene* s = Engine::current().activeScene()) Engine::current().loadScene(s->name());
}

// ---- the shot outcome ----

void GameManager::updateScoreForPlayer(int, GameObject* coinObj) {
    somthingPotted = true;
    turnPotList.push_back(coinObj);
    int n = comboCount();
    if (n >= 1) {
        if (CheersManager* c = cheers())
            c->showCheer(std::to_string(n + 1), CHEER_TYPE::COMBO);
        else
            comboText(std::to_string(n + 1));
    } else {
        comboText("1");
    }
}

void GameManager::updateCoinsCounters() {
    totalCoinsLeft = blackCoinsCount = whiteCoinsCount = queenCoinsCount = 0;
    winnerIndex = TURN::NONE;
    for (GameObject* g : coinList) {
        CoinController* c = coinOf(g);
        if (!c || !c->isCoinActive) continue;
        ++totalCoinsLeft;
        if (c->coinType == CoinController::COIN_BLACK) ++blackCoinsCount;
        else if (c->coinType == CoinController::COIN_WHITE) ++whiteCoinsCount;
        else if (c->coinType == CoinController::COIN_QUEEN) ++queenCoinsCount;
    }
}

void GameManager::returnQueen() {
    isQueenHolding = false;
    isCoverPotted = false;
    if (CoinController* q = coinOf(queenObjectRef)) q->resetCoinToPos();
}

void GameManager::updateScoreCall() {
    isSameTurn = false;
    isInFoul = false;
    int n = int(turnPotList.size());
    auto toast = [&](const std::string& t, TOAST_TYPE type) {
        if (toastController) toastController->showToastWithText(t, type);
    };

    for (GameObject* g : turnPotList) {
        CoinController* c = coinOf(g);
        if (c && c->coinType == CoinController::COIN_QUEEN) {
            isQueenHolding = true;
            isSameTurn = true;
            queenObjectRef = g;
            toast("Queen Potted, Needs Cover", TOAST_TYPE::QUEEN_POTTED);
            --n;
            break;
        }
    }

    bool lastMan = false;
    const int ownColour = currentPlayerTurn == TURN::PLAYER_1 ? BW_P1Color
                          : currentPlayerTurn == TURN::PLAYER_2 ? BW_P2Color
                                                                : -1;
    if (n >= 1) {
        if (isFreeStyleMode) {
            isSameTurn = true;
            if (isQueenHolding) {
                isCoverPotted = true;
                toast("Queen Covered", TOAST_TYPE::QUEEN_COVERED);
            } else if (blackCoinsCount == 0 && whiteCoinsCount == 0 && queenCoinsCount > 0) {
                isSameTurn = false;
                isInFoul = true;
                lastMan = true;
            }
        } else {
            for (GameObject* g : turnPotList) {
                CoinController* c = coinOf(g);
                if (!c || c->coinType == CoinController::COIN_QUEEN || ownColour < 0) continue;
                if (c->coinType == ownColour)
                    isSameTurn = true;
                else
                    isInFoul = true;
            }
            if (isSameTurn) {
                if (isQueenHolding) {
                    isCoverPotted = true;
                    toast("Queen Covered", TOAST_TYPE::QUEEN_COVERED);
                } else if (blackCoinsCount == 1 && whiteCoinsCount == 1 && queenCoinsCount > 0) {
                    isSameTurn = false;
                    isInFoul = true;
                    lastMan = true;
                }
            }
        }
    }

    auto credit = [&](TURN who, CoinController* c) {
        if (!playerManager) return;
        bool black = c->coinType == CoinController::COIN_BLACK;
        if (who == TURN::PLAYER_1) (black ? playerManager->p1_blacks : playerManager->p1_white) += 1;
        if (who == TURN::PLAYER_2) (black ? playerManager->p2_blacks : playerManager->p2_white) += 1;
    };

    if (isStrikerPotted || isInFoul) ++foulsCalled;
    Debug::log("Shot outcome: player " + std::to_string(int(currentPlayerTurn)) + ", pocketed " +
               std::to_string(turnPotList.size()) + (isStrikerPotted ? ", striker potted" : "") + (isInFoul ? ", foul" : ""));
    if (isStrikerPotted) {
        returnQueen();
        for (GameObject* g : turnPotList)
            if (CoinController* c = coinOf(g)) c->resetCoinToPos();
        isSameTurn = false;
        toast("Striker Potted", TOAST_TYPE::FOUL);
        if (CheersManager* ch = cheers()) ch->showCheer("Foul", CHEER_TYPE::FOUL);
    } else if (isInFoul) {
        returnQueen();
        TURN opponent = currentPlayerTurn == TURN::PLAYER_1 ? TURN::PLAYER_2 : TURN::PLAYER_1;
        for (GameObject* g : turnPotList) {
            CoinController* c = coinOf(g);
            if (!c) continue;
            if (isFreeStyleMode) {
                c->resetCoinToPos();
            } else if (c->coinType == CoinController::COIN_QUEEN || ownColour < 0) {
                continue;  // returning the queen already put it on its way
            } else if (c->coinType == ownColour) {
                c->resetCoinToPos();
            } else {
                credit(opponent, c);
                c->moveToPlayer();
            }
        }
        isSameTurn = false;
        if (errorInfoBanner) errorInfoBanner->showInfoBannerWithText(lastMan ? "Queen Must Be Claimed First" : "Wrong Color Potted");
        if (CheersManager* ch = cheers()) ch->showCheer("Foul", CHEER_TYPE::FOUL);
    } else if (isSameTurn) {
        for (GameObject* g : turnPotList) {
            CoinController* c = coinOf(g);
            if (!c || (c->coinType != CoinController::COIN_BLACK && c->coinType != CoinController::COIN_WHITE)) continue;
            credit(currentPlayerTurn, c);
            c->moveToPlayer();
        }
        if (turnPotList.size() >= 2) {
            static const std::array<const char*, 6> words = {"GREAT", "AWESOME", "AMAZING", "WELL DONE", "SPLENDID", "LUCKY SHOT!!"};
            showHappyMessage(words[size_t(Random::range(0, int(words.size())))]);
        }
        if (isQueenHolding && isCoverPotted && playerManager) {
            playerManager->p1_hasQueen = currentPlayerTurn == TURN::PLAYER_1;
            playerManager->p2_hasQueen = currentPlayerTurn == TURN::PLAYER_2;
            isQueenHolding = false;
            isCoverPotted = false;
            queenObjectRef = nullptr;
        }
    }

    turnPotList.clear();
    if (!isSameTurn) {
        if (isQueenHolding) toast("Failed to Cover Queen", TOAST_TYPE::FOUL);
        returnQueen();
        queenObjectRef = nullptr;
        comboText("0");
    }
    isInFoul = false;
    isStrikerPotted = false;
    if (playerManager) playerManager->UI_Update(false);
}

bool GameManager::noCoinsLeft() {
    updateCoinsCounters();
    bool left = (inChallenge() || isFreeStyleMode) ? totalCoinsLeft > 0 : (blackCoinsCount > 0 && whiteCoinsCount > 0);
    if (left) return false;
    const PlayerManager* pm = playerManager;
    int p1 = 0, p2 = 0;
    if (pm) {
        if (isFreeStyleMode) {
            p1 = pm->p1_blacks + pm->p1_white;
            p2 = pm->p2_blacks + pm->p2_white;
        } else {
            p1 = BW_P1Color == CoinController::COIN_WHITE ? pm->p1_white : pm->p1_blacks;
            p2 = BW_P2Color == CoinController::COIN_BLACK ? pm->p2_blacks : pm->p2_white;
        }
    }
    winnerIndex = p1 > p2 ? TURN::PLAYER_1 : TURN::PLAYER_2;
    return true;
}

void GameManager::showQueenHighlight() {
    bool want = isFreeStyleMode ? (blackCoinsCount + whiteCoinsCount == 1 && queenCoinsCount > 0)
                                : ((blackCoinsCount == 1 || whiteCoinsCount == 1) && queenCoinsCount > 0);
    if (!want) return;
    for (GameObject* g : coinList) {
        CoinController* c = coinOf(g);
        if (c && c->coinType == CoinController::COIN_QUEEN) {
            c->showHighlight(true);
            return;
        }
    }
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
    if (inChallenge()) {
        // The challenge levels bring their own turn end; until then a level plays like practice.
        if (playerManager) playerManager->pauseClock();
        updateCoinsCounters();
        updateScoreCall();
        isSameTurn = true;
        cancelInvoke("changePlayerTurnPhase2");
        invoke("changePlayerTurnPhase2", 1.0f, [this] { changePlayerTurnPhase2(); });
        return;
    }
    if (playerManager) playerManager->pauseClock();
    updateCoinsCounters();
    updateScoreCall();
    if (isLaunch) {
        isSameTurn = true;
        if (ls().isOnlineMatch) currentPlayerTurn = Random::range(0, 10) < 6 ? TURN::PLAYER_1 : TURN::PLAYER_2;
    }
    if (ls().game_Mode == GAME_MODE::PRACTICE) isSameTurn = true;
    if (!noCoinsLeft() || isLaunch) {
        cancelInvoke("changePlayerTurnPhase2");
        invoke("changePlayerTurnPhase2", 1.0f, [this] { changePlayerTurnPhase2(); });
        return;
    }
    MatchResult result;
    result.winner = winnerIndex;
    ProgressService::instance().matchEnded(result);
    if (dataManager && dataManager->playerStats) dataManager->playerStats->reload();
    ls().setGameoverParams(ls().game_Mode, winnerIndex, 0, 0, 0, 0, 0, 0);
    isGameWon = true;
    if (toastController) toastController->showToastWithText("Game Completed...", TOAST_TYPE::GAME_WON);
    cancelInvoke("showGameOverChallenges");
    invoke("showGameOverChallenges", 2.0f, [this] { showGameOverChallenges(); });
}

void GameManager::changePlayerTurnPhase2() {
    if (playerManager) playerManager->resetClock();
    show(player1Complete, false);
    show(player2Complete, false);
    if (isSameTurn) {
        Debug::log("IsamePlayer");
        bool p1 = currentPlayerTurn == TURN::PLAYER_1;
        if (p1)
            toggleStriker1Value(true);
        else
            toggleStriker2Value(true);
        if (!isGameStarting && gameInfoBanner)
            gameInfoBanner->showInfoBannerWithText((p1 ? playerName() : guestName()) + " wins another turn");
        isSameTurn = false;
    } else {
        if (currentPlayerTurn == TURN::PLAYER_2) {
            currentPlayerTurn = TURN::PLAYER_1;
            toggleStriker1Value(true);
            if (gameInfoBanner) gameInfoBanner->showInfoBannerWithText(playerName() + " is playing now");
        } else {
            currentPlayerTurn = TURN::PLAYER_2;
            toggleStriker2Value(true);
            if (gameInfoBanner) gameInfoBanner->showInfoBannerWithText(guestName() + " is playing now");
        }
        isSameTurn = false;
        fixView();
    }
    // Taken once the turn is decided, so that undo hands it to the player it was taken for.
    updateMovesOutput();
    showQueenHighlight();
}

void GameManager::toggleStriker1Value(bool v) { toggleStriker(1, v); }
void GameManager::toggleStriker2Value(bool v) { toggleStriker(2, v); }

void GameManager::toggleStriker(int player, bool toggleValue) {
    GameObject* complete = player == 1 ? player1Complete : player2Complete;
    GameObject* slider = player == 1 ? slider1 : slider2;
    StrikerController* sc = striker(player);
    show(complete, toggleValue);
    show(slider, toggleValue);
    if (sc && sc->isControllerAI) {
        show(slider, false);
        sc->isAIWorking();
    }
    if (sc && !isSameTurn && sc->spawnOuterRef && sc->visualObject) {
        Transform* from = sc->spawnOuterRef->transform();
        Transform* body = sc->visualObject->transform();
        body->setPosition(from->position());
        body->setEulerAngles(from->eulerAngles());
        body->setLocalScale(from->localScale());
    }
    if (toggleValue) {
        if (sc && !sc->isControllerAI) showFullAds();
        startStrikerSettle(player);
    }
}

void GameManager::startStriker1Settle() { startStrikerSettle(1); }
void GameManager::startStriker2Settle() { startStrikerSettle(2); }

void GameManager::startStrikerSettle(int player) {
    GameObject* ctrl = player == 1 ? strikerController1 : strikerController2;
    StrikerController* sc = striker(player);
    if (!ctrl || !sc || !sc->visualObject) return;
    ctrl->setActive(false);
    sc->isStrikerRested = true;
    sc->thrust = 0;
    ctrl->transform()->setEulerAngles(sc->strikerControllerRot);
    sc->visualObject->transform()->setEulerAngles(sc->strikerBaseRot);
    ctrl->transform()->setPosition(sc->strikerControllerPos);
    sc->visualObject->transform()->setLocalScale(sc->strikerBaseScale);
    if (auto* mover = ctrl->getComponent<StrikerBaseMover>(); mover && mover->baseMoverSlider) mover->baseMoverSlider->setValue(0);
    if (auto* rb = sc->visualObject->getComponent<Rigidbody>()) rb->setVelocity({});
    // The controller object is off while it settles, so the task runs on the match controller.
    float elapsed = 0.0f;
    startTask([this, ctrl, sc, elapsed](float dt) mutable {
        Transform* body = sc->visualObject->transform();
        if (elapsed < 1.0f) {
            float k = std::clamp(elapsed / 1.0f, 0.0f, 1.0f);
            body->setPosition(body->position() + (sc->strikerBasePos - body->position()) * k);
            elapsed += dt;
            return true;
        }
        body->setPosition(sc->strikerBasePos);
        body->setLocalScale(sc->strikerBaseScale);
        if (sc->glowCircleObject) sc->glowCircleObject->setActive(true);
        if (auto* mover = ctrl->getComponent<StrikerBaseMover>()) mover->showSliderBaseMover();
        ctrl->setActive(true);
        return false;
    });
}

void GameManager::showFullAds() {
    // Turn-paced interstitials exist on phones only.
#if defined(__ANDROID__)
    int& c = ls().showAdInGameCounter;
    std::string limitText = appController ? (ls().isOnlineMatch ? appController->ad_Turns_Online : appController->ad_Turns) : "7";
    int limit = 7;
    try {
        limit = std::stoi(limitText);
    } catch (...) {
    }
    if (c >= limit)
        AdsController::Instance().fullAds();
    else
        ++c;
#endif
}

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
    MovesOutput m;
    m.moveIndex = int(movesOutputList.size());
    m.playerTurn = currentPlayerTurn;
    for (size_t k = 0; k < coinList.size() && k < m.pos.size(); ++k) {
        m.pos[k] = coinList[k]->transform()->position();
        CoinController* c = coinOf(coinList[k]);
        m.inPlay[k] = c && (c->isCoinActive || c->isResettingCoin || c->isUndoing);
    }
    if (playerManager) {
        m.p1_blacks = playerManager->p1_blacks;
        m.p1_white = playerManager->p1_white;
        m.p2_blacks = playerManager->p2_blacks;
        m.p2_white = playerManager->p2_white;
        m.p1_hasQueen = playerManager->p1_hasQueen;
        m.p2_hasQueen = playerManager->p2_hasQueen;
    }
    movesOutputList.push_back(m);
}

void GameManager::undoLastMove() {
    if (movesOutputList.empty()) return;
    MovesOutput m = movesOutputList.back();
    movesOutputList.pop_back();
    for (size_t k = 0; k < coinList.size() && k < m.pos.size(); ++k) {
        CoinController* c = coinOf(coinList[k]);
        // A man already credited when the snapshot was taken stays credited.
        if (c && m.inPlay[k]) c->undoCoinToPos(m.pos[k]);
    }
    if (playerManager) {
        playerManager->p1_blacks = m.p1_blacks;
        playerManager->p1_white = m.p1_white;
        playerManager->p2_blacks = m.p2_blacks;
        playerManager->p2_white = m.p2_white;
        playerManager->p1_hasQueen = m.p1_hasQueen;
        playerManager->p2_hasQueen = m.p2_hasQueen;
        playerManager->UI_Update(false);
    }
    isQueenHolding = false;
    isCoverPotted = false;
    queenObjectRef = nullptr;
    turnPotList.clear();
    isStrikerPotted = false;
    // The men are on their way back; the shot that was running is void.
    for (int p : {1, 2})
        if (StrikerController* s = striker(p)) {
            s->cancelInvoke("setThrustedTrue");
            s->cancelInvoke("changePlayerTurn");
            s->strikerThrusted = false;
            if (auto* rb = s->body()) rb->setVelocity({});
        }
    isSameTurn = true;
    currentPlayerTurn = m.playerTurn;
    changePlayerTurn(true);
}

// ---- the match end ----

void GameManager::showGameOverChallenges() {
    if (ls().isOnlineMatch) {
        if (gameScreenHandler) gameScreenHandler->hideView();
        // The online result screen arrives with online play; until then the results scene shows it.
        checkAndShowEndAd();
        UI_Manager::showGameOverScreen();
        return;
    }
    if (inChallenge() && isGameWon) {
        // The level's own win path arrives with the challenge levels.
        checkAndShowEndAd();
        UI_Manager::showGameOverScreen();
        return;
    }
    if (inChallenge()) {
#if defined(__ANDROID__)
        if (AdsController::Instance().rewardedAds.CheckLoaded()) {
            showReviveView();
            return;
        }
#else
        showReviveView();
        return;
#endif
    }
    checkAndShowEndAd();
    UI_Manager::showGameOverScreen();
    if (inChallenge()) matchLost();
}

void GameManager::checkAndShowEndAd() {
    if (appController && appController->ad_End == Constants::TRUE_INT) AdsController::Instance().fullAds();
}

void GameManager::matchLost() {
    MatchResult result;
    result.winner = TURN::PLAYER_2;
    ProgressService::instance().matchEnded(result);
    if (dataManager && dataManager->playerStats) dataManager->playerStats->reload();
}

void GameManager::showHomeScene() {
    matchLost();
    setTimeScaleOne();
    AdsController::Instance().fullAds();
    UI_Manager::showHomeScreen();
}

// ---- the revive offer ----

void GameManager::showReviveView() {
    timeLeft = 6;
    isGamePaused = true;
    show(loseReviveBg, true);
    isFailedTimerWorking = true;
}

void GameManager::hideReviveView() { show(loseReviveBg, false); }

void GameManager::clickedRevive() {
#if defined(__ANDROID__)
    RewardedAds& ads = AdsController::Instance().rewardedAds;
    if (!ads.CheckLoaded()) return;
    timeLeft = 6;
    isFailedTimerWorking = false;
    ads.ShowAd([this](AD_STATUS status) {
        if (status == AD_STATUS::COMPLETED) {
            OnRewardedSuccess();
        } else {
            isGamePaused = false;
            reviveFailedGameover();
        }
    });
#else
    OnRewardedSuccess();  // no video on the desktop: the offer revives at once
#endif
}

void GameManager::OnRewardedSuccess() {
    hideReviveView();
    isFailedTimerWorking = false;
    isGamePaused = false;
    if (challengeTopBar) challengeTopBar->setLives(2);
    changePlayerTurn(true);
}

void GameManager::OnRewardedFailure() {
    isGamePaused = false;
    reviveFailedGameover();
}

void GameManager::reviveFailedGameover() {
    isFailedTimerWorking = false;
    hideReviveView();
    if (challengeTopBar && challengeTopBar->livesText && challengeTopBar->livesText->text == "2") {
        if (CheersManager* c = cheers()) c->showCheer("REVIVED", CHEER_TYPE::HAPPY_WORD);
        return;
    }
    checkAndShowEndAd();
    UI_Manager::showGameOverScreen();
}

// ---- the extra strike ----

namespace {
std::array<PocketController*, 4> findPockets() {
    std::array<PocketController*, 4> out{};
    for (int i = 0; i < 4; ++i)
        if (GameObject* g = GameObject::find("PT" + std::to_string(i + 1))) out[size_t(i)] = g->getComponent<PocketController>();
    return out;
}
}  // namespace

void GameManager::checkShowExtraStrike() {
    auto pockets = findPockets();
    for (PocketController* p : pockets)
        if (p) p->hideExtraStriker();
    --turnsAfter;
    if (turnsAfter > 0) return;
    if (Random::range(0, 10) < 6) return;
    int which = Random::range(1, 5);
    if (PocketController* p = pockets[size_t(which - 1)]) p->showExtraStriker();
    int lives = challengeTopBar ? challengeTopBar->lives() : 1;
    turnsAfter = Random::range(1, std::max(1, lives) + 1);
}

void GameManager::extraStrike() {
    if (challengeTopBar) challengeTopBar->setLives(challengeTopBar->lives() + 1);
    if (tipInfoBanner) tipInfoBanner->showInfoBannerWithText("EXTRA STRIKE");
}

// ---- the play-online prompt and the next level ----

void GameManager::showPlayOnline() {
    if (PopupManager* p = popups(); p && playOnlinePopup) p->animatePopupTowardsScreen(playOnlinePopup);
}

void GameManager::hidePlayOnline() {
    if (PopupManager* p = popups(); p && playOnlinePopup) p->animatePopupAwayFromScreen(playOnlinePopup);
}

void GameManager::playOnlineYesAction() {
    setTimeScaleOne();
    UI_Manager::showHomeScreen();
    ls().isFreeStyle = true;
    // The rooms arrive with online play; until then the prompt leads home.
}

void GameManager::playOnlineNoAction() {
    setTimeScaleOne();
    UI_Manager::showGameOverScreen();
}

void GameManager::loadNextLevelTest() {
    // The level counters belong to the challenge levels, which arrive later.
    ls().selectedLevel += 1;
    resetGame();
}

// ---- cheers, banners and seating ----

void GameManager::showHappyMessage(const std::string& message) {
    if (CheersManager* c = cheers()) c->showCheer(message, CHEER_TYPE::HAPPY_WORD);
}

void GameManager::showWhichSide() {
    if (!whichSidePopup) return;
    if (PopupManager* p = popups())
        p->animateGameInfoTowardsScreen(whichSidePopup);
    else
        whichSidePopup->setActive(true);
}

void GameManager::hideWhichSide() {
    if (whichSidePopup) {
        if (PopupManager* p = popups())
            p->animatePopupAwayFromScreen(whichSidePopup);
        else
            whichSidePopup->setActive(false);
    }
    isGamePaused = false;
    isGameStarting = false;
    fixView();
    if (gameInfoBanner) gameInfoBanner->showInfoBannerWithText(playerName() + " will start the game");
}

void GameManager::setSameSide() {
    sitting_type = SITTING_TYPE::SAME_SIDE;
    hideWhichSide();
}

void GameManager::setOppositeSide() {
    sitting_type = SITTING_TYPE::OPPOSITE_SIDE;
    hideWhichSide();
}

void GameManager::setOppositeNoRotation() {
    sitting_type = SITTING_TYPE::OPPOSITE_NO_ROTATION;
    hideWhichSide();
}

void GameManager::fixView() {
    if (ls().game_Mode != GAME_MODE::LOCAL) return;
    bool p2 = currentPlayerTurn == TURN::PLAYER_2;
    switch (sitting_type) {
        case SITTING_TYPE::OPPOSITE_SIDE:
            if (mainPanel) mainPanel->transform()->setEulerAngles({0, 0, p2 ? 180.0f : 0.0f});
            break;
        case SITTING_TYPE::SAME_SIDE:
            if (p2) {
                if (mainCamera) {
                    Vec3 e = mainCamera->transform()->eulerAngles();
                    mainCamera->transform()->setEulerAngles({e.x, e.y, 180});
                }
                if (slider2Parent) slider2Parent->transform()->setEulerAngles({0, 0, 180});
            } else {
                if (mainCamera) mainCamera->transform()->setEulerAngles(originalCamEularAngles);
                if (slider1Parent) slider1Parent->transform()->setEulerAngles({0, 0, 0});
            }
            break;
        case SITTING_TYPE::OPPOSITE_NO_ROTATION: break;
    }
}
