#include "scenes/PracticeBoard.h"

#include "match/CoinController.h"
#include "menus/popups/TutorialManager.h"
#include "menus/home/UI_Manager.h"
#include "platform/Components.h"
#include "progress/LocalStorage.h"
#include "striker/StrikerTutorial.h"

namespace scenes {

using namespace engine;

namespace {
bool still(GameObject* g) {
    auto* rb = g && g->activeInHierarchy() ? g->getComponent<Rigidbody>() : nullptr;
    return !rb || rb->velocity().sqrMagnitude() <= 0.0001f;
}
}  // namespace

void PracticeBoard::start() {
    // The tips of the tutorial belong to the level; here the player just tries the shot.
    LocalStorage::getInstance().isTutorialShowing = false;
    if (tutorial) tutorial->hideAll();
    if (striker) striker->gameManager.resetBoard = [this] { resetBoard(); };
}

void PracticeBoard::update() {
    if (!striker) return;
    if (!placed_) {
        // Once the striker has noted its resting places: onto the baseline.
        placed_ = true;
        striker->takeTurn(false);
        return;
    }
    if (!striker->isStrikerRested) shotRunning_ = true;
    if (!shotRunning_ || striker->strikerThrusted || striker->isInvoking("setThrustedTrue")) return;
    if (!still(striker->visualObject)) return;
    for (CoinController* c : men)
        if (!still(c->gameObject())) return;
    // The shot is over: back onto the baseline for the next one.
    shotRunning_ = false;
    ++strikesPlayed;
    striker->takeTurn(false);
}

void PracticeBoard::resetCoins() {
    if (striker) striker->resetCoins();
}

void PracticeBoard::resetBoard() {
    for (CoinController* c : men) c->resetCoinToPos();
}

void PracticeBoard::playLevel() {
    // The level shows the tutorial's tips over its first turn.
    LocalStorage::getInstance().isTutorialShowing = true;
    if (tutorial && tutorial->launchTutorialLevel && tutorial->launchTutorialLevel()) return;
    // A build without levels: the practice match of the menu instead.
    if (UI_Manager* ui = UI_Manager::instance) ui->startPracticeMatch();
}

void PracticeBoard::leave() {
    LocalStorage::getInstance().isTutorialShowing = false;
    UI_Manager::showHomeScreen();
}

}  // namespace scenes
