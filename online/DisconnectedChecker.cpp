/*
 * Polls the network each frame and turns the result into shared connection state, panels and a
 * status icon. update() picks one of three paths: counting down a retry, a light check while the
 * player has chosen offline play, or the full check. Retry and offline choice only set flags and
 * panels; the next updates act on them. Focus changes feed the same retry path or time out an
 * online match.
 */
#include "online/DisconnectedChecker.h"

#include <chrono>

#include "platform/Debug.h"
#include "platform/Network.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/WallClock.h"
#include "progress/LocalStorage.h"

using namespace engine;

namespace {
void show(GameObject* g, bool on) {
    if (g) g->setActive(on);
}
}  // namespace

void DisconnectedChecker::start() {
    Debug::require(disconnectedView && connectingView && statusButton && toastBg && toastText && currentActiveScene,
                   "the connection watch without its panels");
    toastBg->setActive(false);
    CheckInternetConnection();
}

void DisconnectedChecker::update() {
    if (isTryingReconnection) {
        // No check while a retry runs: the connecting panel stays up the whole time.
        timeOut -= Time::unscaledDeltaTime;
        // This frame still returns, so the full check that hides the connecting panel runs on the
        // next update.
        if (timeOut <= 0) isTryingReconnection = false;
        return;
    }
    if (LocalStorage::getInstance().hasOptedForOfflinePlay)
        CheckInternetConnectionStatusOnly();
    else
        CheckInternetConnection();
}

// Gates only the opening of the disconnected panel; hiding it is left to a found connection, a
// retry or the choice of offline play.
bool DisconnectedChecker::panelWanted() const {
    const LocalStorage& ls = LocalStorage::getInstance();
    switch (currentActiveScene()) {
        case SCENE_ON::HOME: return true;
        case SCENE_ON::GAME: return ls.isOnlineMatch || ls.game_Mode == GAME_MODE::CHALLENGE;
        default: return false;
    }
}

void DisconnectedChecker::CheckInternetConnection() {
    LocalStorage& ls = LocalStorage::getInstance();
    show(connectingView, false);
    // Recorded here too, so that a switch to offline play compares against the latest full check
    // and does not announce a network that was there already.
    wasReachable_ = Network::reachable();
    if (wasReachable_) {
        ls.connectionState = CONNECTION_STATE::CONNECTED;
        show(disconnectedView, false);
        statusButton->sprite = wifiOn;
    } else {
        ls.connectionState = CONNECTION_STATE::DISCONNECTED;
        if (panelWanted()) show(disconnectedView, true);
        statusButton->sprite = wifiOff;
    }
}

// Leaves `connectionState` as the last full check set it; only the icon and the toast follow the
// network here.
void DisconnectedChecker::CheckInternetConnectionStatusOnly() {
    // The device tells no carrier from a local network: a reachable one counts as local. Its
    // return is offered once, not for as long as it stays.
    const bool reachable = Network::reachable();
    statusButton->sprite = reachable ? wifiOn : wifiOff;
    if (reachable && !wasReachable_) showToastWithMessage("Internet Available, Connect?");
    wasReachable_ = reachable;
}

void DisconnectedChecker::retryConnection() {
    LocalStorage& ls = LocalStorage::getInstance();
    // Without this, update() would go back to the light check after the countdown, and neither the
    // state nor the connecting panel would change.
    ls.hasOptedForOfflinePlay = false;
    timeOut = Random::range(0.5f, 1.5f);
    isTryingReconnection = true;
    show(connectingView, true);
    show(disconnectedView, false);
    ++ls.currentGameDisconnections;
}

void DisconnectedChecker::playOfflineAction() {
    LocalStorage::getInstance().hasOptedForOfflinePlay = true;
    show(disconnectedView, false);
    show(connectingView, false);
}

void DisconnectedChecker::statusButtonAction() {
    const LocalStorage& ls = LocalStorage::getInstance();
    if (ls.connectionState != CONNECTION_STATE::CONNECTED || ls.hasOptedForOfflinePlay) {
        retryConnection();
        return;
    }
    // The quality is not measured.
    showToastWithMessage(Random::range(0, 3) < 2 ? "Connection Status: Good" : "Connection Status: Poor");
}

void DisconnectedChecker::showToastWithMessage(const std::string& message) {
    toastText->text = message;
    // A toast already up takes the new text but keeps its first timer: a message arriving 1.5 s in
    // is seen for 0.5 s.
    if (toastBg->activeSelf()) return;
    toastBg->setActive(true);
    // The callback holds the toast's pointer rather than this component.
    GameObject* bg = toastBg;
    Tweens::delay(2.0f, [bg] { bg->setActive(false); })->setUnscaled();
}

void DisconnectedChecker::onApplicationPause(bool paused) { LocalStorage::getInstance().isPaused = paused; }

void DisconnectedChecker::onApplicationFocus(bool focus) {
    LocalStorage& ls = LocalStorage::getInstance();
    const auto now = WallClock::current().now();
    if (!focus) {
        ls.isPaused = true;
        ls.lostFocusDateTime = now;
        return;
    }
    ls.isPaused = false;
    ls.gainFocusDateTime = now;
    if (!ls.isOnlineMatch || currentActiveScene() != SCENE_ON::GAME) return;
    // With no recorded loss of focus the absence counts as 0, which leads to a retry. 90 s away
    // gives 1.5 and times the match out; exactly 60 s still retries.
    const double minutes =
        ls.lostFocusDateTime ? std::chrono::duration<double>(now - *ls.lostFocusDateTime).count() / 60.0 : 0.0;
    Debug::log("travelTime: " + std::to_string(minutes));
    if (minutes > 1.0)
        ls.matchTimeout = true;
    else
        retryConnection();
}

void ButtonNeedsInternet::update() {
    const LocalStorage& ls = LocalStorage::getInstance();
    // The offline choice is tested separately because the light check does not refresh the state,
    // which may still say connected.
    const bool online = ls.connectionState != CONNECTION_STATE::DISCONNECTED && !ls.hasOptedForOfflinePlay;
    if (auto* b = gameObject()->getComponent<Selectable>()) b->interactable = online;
}
