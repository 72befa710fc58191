/*
 * Moves one man outside normal physics: into a pocket, on to a tray, and back to the board. A
 * pocket trigger leads through disappearCoin to the sinking task, which may hand over to the
 * flight task; returns and undos instead run frame by frame in update. These movements share the
 * transform, so each entry point stops the tasks that could still pull at it. isCoinActive marks a
 * man in play, and the host callbacks report drops and arrivals.
 */
#include "match/CoinController.h"

#include <algorithm>

#include "match/PocketController.h"
#include "menus/popups/PopupManager.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "progress/Constants.h"
#include "progress/SoundSettings.h"

using namespace engine;

namespace {
// Compares squared lengths, so 1e-10 means a distance of 0.00001.
bool arrived(Vec3 a, Vec3 b) { return (a - b).sqrMagnitude() < 1e-10f; }
}  // namespace

void CoinController::start() {
    scaleDownFactor = 1.2f;
    // The place and size at start are the reference for every later return, so the man must
    // already stand on his spot here.
    coinPos = transform()->position();
    coinScale = transform()->localScale();
    coinScaleDown = coinScale / scaleDownFactor;
    isCoinActive = true;
    Resources& r = Resources::instance();
    std::string n = std::to_string(coinIndex);
    sfx_puck_hits_edge = r.loadClip("Sounds/sfx_puck_hits_edge_" + n);
    sfx_puck_hits_puck = r.loadClip("Sounds/sfx_puck_hits_puck_" + n);
    sfx_puck_pot = r.loadClip("Sounds/sfx_goal");
    sfx_striker_hits_puck = r.loadClip("Sounds/sfx_striker_hits_puck_" + n);
    sfx_obstacle = r.loadClip("Sounds/obstacle");
    audioSource = gameObject()->addComponent<AudioSource>();
    if (coinHighLight) coinHighLight->setActive(false);
}

void CoinController::setSolid(bool solid) {
    // As a trigger a man passes through the others, which lets him glide across the board without
    // pushing anyone.
    if (Collider* c = collider()) c->setTrigger(!solid);
}

void CoinController::showHighlight(bool show) {
    if (coinHighLight) coinHighLight->setActive(show);
}

void CoinController::update() {
    Transform* t = transform();
    if (isResettingCoin) {
        Vec3 target = isChallengeCoin ? challengeCoinPos : coinPos;
        // Arrival puts the man back in play and makes him solid before the host hears of it, so
        // the host finds him ready.
        if (arrived(t->position(), target)) {
            isResettingCoin = false;
            isCoinActive = true;
            setSolid(true);
            if (host.arrived) host.arrived();
        }
        // Each frame covers a tenth of what is left: a distance of 1 becomes 0.9, then 0.81. It
        // shrinks without reaching zero, so the arrival test needs its tolerance; from 1 unit that
        // takes about 110 frames.
        t->setPosition(t->position() + (target - t->position()) * 0.1f);
    } else if (isUndoing) {
        if (arrived(t->position(), undoLastPos)) {
            isUndoing = false;
            isCoinActive = true;
            setSolid(true);
            if (host.arrived) host.arrived();
        }
        t->setPosition(t->position() + (undoLastPos - t->position()) * 0.1f);
    } else if (Rigidbody* rb = body()) {
        float s2 = rb->velocity().sqrMagnitude();
        // The spin follows the squared speed: at speed 3 the value is 9 / 3 = 3 per frame, and at
        // 0.1 or less the man doesn't turn.
        if (s2 > 0.01f) t->rotateY(s2 / 3.0f);
    }
}

void CoinController::playOneShotAudio(const ClipPtr& clip, float volume) {
    if (clip && audioSource && SoundSettings::sfxOn()) audioSource->playOneShot(clip, volume);
}

void CoinController::onCollisionEnter(const ColliderHit& other) {
    float mine = body() ? body()->velocity().sqrMagnitude() : 0.0f;
    float theirs = other.velocity.sqrMagnitude();
    // Loudness comes from a squared speed over 100, so speed 5 gives 0.25. Against edges and
    // obstacles it is this man's own speed; against men and the striker it is that of the other
    // body.
    if (other.tag == "Boundary")
        playOneShotAudio(sfx_puck_hits_edge, mine / 100.0f);
    else if (other.tag == "Coin")
        playOneShotAudio(sfx_puck_hits_puck, theirs / 100.0f);
    else if (other.tag == "Striker")
        playOneShotAudio(sfx_striker_hits_puck, theirs / 100.0f);
    else if (other.tag == "Obstacle")
        playOneShotAudio(sfx_obstacle, mine / 100.0f);
    showHighlight(false);
}

void CoinController::onTriggerEnter(const ColliderHit& other) {
    if (other.tag != "PocketTrigger") return;
    PocketController* pocket = other.gameObject ? other.gameObject->getComponent<PocketController>() : nullptr;
    if (pocket) pocket->manFell(coinType == COIN_QUEEN);
    // A man gliding home may cross a pocket, and one already down may touch it again; neither
    // counts as a new drop.
    if (isResettingCoin || !isCoinActive) return;
    isCoinActive = false;
    // He is stopped and made passable, so that physics doesn't work against the sinking and he
    // blocks nobody.
    if (Rigidbody* rb = body()) rb->setVelocity({});
    setSolid(false);
    if (pocket) {
        pocketGoto = pocket->transform()->position();
        // The extra strike goes to the man who falls while the pocket shows it, and the pocket is
        // told before the host.
        if (pocket->isShowingStriker) {
            pocket->extraStrikeClaimed();
            if (host.extraStrike) host.extraStrike();
        }
    }
    disappearCoin();
    playOneShotAudio(sfx_puck_pot, 0.5f);
}

void CoinController::disappearCoin() {
    // This is the marker's screen position; it is turned into a world point further down, once it
    // is known that the man will fly.
    if (challengeLevel && challenge_Goto) gotoPos = challenge_Goto->transform()->position();
    if (host.dropped) host.dropped();
    // The queen vanishes at once, with no sinking or flight, but the host has already been told of
    // the drop.
    if (coinType == COIN_QUEEN) {
        gameObject()->setActive(false);
        return;
    }
    if (challengeLevel)
        if (Camera* cam = Engine::current().mainCamera()) gotoPos = cam->screenToWorldPoint({gotoPos.x, gotoPos.y});
    startPocketing();
}

void CoinController::startPocketing() {
    stopTask(pocketTask_);
    float elapsed = 0.0f;
    pocketTask_ = startTask([this, elapsed](float dt) mutable {
        Transform* t = transform();
        if (elapsed < Constants::COIN_POCKET_TIME) {
            elapsed += dt;
            float k = std::clamp(elapsed / Constants::COIN_POCKET_TIME, 0.0f, 1.0f);
            // The step is a share of the remaining way, and the share grows to 1, so the man
            // speeds up into the pocket. The scale runs evenly from full size to 1 / 1.2 of it.
            t->setPosition(t->position() + (pocketGoto - t->position()) * k);
            t->setLocalScale(coinScale + (coinScaleDown - coinScale) * k);
            return true;
        }
        t->setPosition(pocketGoto);
        // In a level the man flies on by himself. Otherwise he needs a player named through
        // flyWhenPocketed, and without one he stays in the pocket.
        if (challengeLevel)
            moveToPlayer();
        else if (flyOnTo_ != TURN::NONE)
            moveToPlayer(flyOnTo_);
        return false;
    });
}

void CoinController::moveToPlayer(TURN player) {
    bool black = coinType == COIN_BLACK;
    // Each player has one marker per colour; any man that isn't black uses the white one. If the
    // marker is missing, the previous gotoPos stands.
    GameObject* marker = player == TURN::PLAYER_2 ? (black ? p2_GotoB : p2_GotoW) : (black ? p1_GotoB : p1_GotoW);
    if (marker) {
        Vec3 p = marker->transform()->position();
        Camera* cam = Engine::current().mainCamera();
        gotoPos = cam ? cam->screenToWorldPoint({p.x, p.y}) : p;
    }
    moveToPlayer();
}

// The choice is read when the sinking ends, so it must be made before then to send this man on.
void CoinController::flyWhenPocketed(TURN player) { flyOnTo_ = player; }

void CoinController::moveToPlayer() {
    // The request is used up here, so it can't send the man off again after a later drop.
    flyOnTo_ = TURN::NONE;
    if (!gameObject()->activeInHierarchy()) return;
    stopTask(pocketTask_);
    stopTask(flightTask_);
    flyingToTray = true;
    float elapsed = 0.0f;
    flightTask_ = startTask([this, elapsed](float dt) mutable {
        Transform* t = transform();
        auto finish = [&] {
            flyingToTray = false;
            t->setPosition(gotoPos);
            // Full size is restored before he is switched off, so he doesn't come back shrunken.
            t->setLocalScale(coinScale);
            gameObject()->setActive(false);
            return false;
        };
        if (elapsed < Constants::COIN_TO_PLAYER_TIME) {
            float k = std::clamp(elapsed / Constants::COIN_TO_PLAYER_TIME, 0.0f, 1.0f);
            t->setPosition(t->position() + (gotoPos - t->position()) * k);
            elapsed += dt;
            if (arrived(t->position(), gotoPos)) {
                // The tray bounces only when the man gets there within the flight time; running
                // out of time just puts him in place.
                if (challengeLevel) PopupManager::bounceAnimation(challenge_Goto, Constants::BOUNCE_PROFILE);
                return finish();
            }
            return true;
        }
        return finish();
    });
}

void CoinController::resetCoinToPos() {
    flyOnTo_ = TURN::NONE;
    // Both tasks must stop first, or they would drag him back while update brings him home.
    stopTask(pocketTask_);
    stopTask(flightTask_);
    flyingToTray = false;
    isResettingCoin = true;
    // He stays passable until update sees him arrive.
    setSolid(false);
    transform()->setLocalScale(coinScale);
    gotoPos = {};
    pocketGoto = {};
    gameObject()->setActive(true);
}

void CoinController::resetCoinDelay() {
    // Repeated calls leave one return pending, half a second after the last of them.
    cancelInvoke("resetCoinToPos");
    invoke("resetCoinToPos", 0.5f, [this] { resetCoinToPos(); });
}

void CoinController::undoCoinToPos(Vec3 undoPos) {
    flyOnTo_ = TURN::NONE;
    stopTask(pocketTask_);
    stopTask(flightTask_);
    flyingToTray = false;
    undoLastPos = undoPos;
    // update tests the reset before the undo, so a reset still marked would take him to the wrong
    // place.
    isResettingCoin = false;
    isUndoing = true;
    setSolid(false);
    transform()->setLocalScale(coinScale);
    gameObject()->setActive(true);
}

// Ends every movement and leaves the man off the board at full size without telling the host. He
// stays out of play until something such as resetCoinToPos or undoCoinToPos brings him back.
void CoinController::waitInPocket() {
    flyOnTo_ = TURN::NONE;
    stopTask(pocketTask_);
    stopTask(flightTask_);
    flyingToTray = false;
    isResettingCoin = false;
    isUndoing = false;
    isCoinActive = false;
    setSolid(false);
    if (Rigidbody* rb = body()) rb->setVelocity({});
    transform()->setLocalScale(coinScale);
    gameObject()->setActive(false);
}
