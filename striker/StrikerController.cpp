#include "striker/StrikerController.h"

#include <algorithm>
#include <cmath>

#include "match/CoinController.h"
#include "match/GameManager.h"
#include "match/PlayerManager.h"
#include "menus/DataManagerHooks.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Tween.h"
#include "progress/LocalStorage.h"
#include "progress/SoundSettings.h"
#include "striker/StrikerBaseMover.h"

using namespace engine;

namespace {
std::string floatText(float v) {
    // Plain figures, as a log line reads best.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}
float wrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}
}  // namespace

void StrikerController::awake() { strikerBaseMover = getComponent<StrikerBaseMover>(); }

void StrikerController::start() {
    if (visualObject) {
        strikerBasePos = visualObject->transform()->position();
        strikerBaseRot = visualObject->transform()->eulerAngles();
        strikerBaseScale = visualObject->transform()->localScale();
    }
    strikerControllerPos = transform()->position();
    strikerControllerRot = transform()->eulerAngles();
    isStrikerRested = true;
    coinList = GameObject::findGameObjectsWithTag("Coin");
    if (!mainCameraRef) mainCameraRef = Engine::current().mainCamera();
    audioSource = gameObject()->addComponent<AudioSource>();
}

Rigidbody* StrikerController::body() const { return visualObject ? visualObject->getComponent<Rigidbody>() : nullptr; }
Collider* StrikerController::bodyCollider() const {
    return visualObject ? visualObject->getComponent<Collider>() : nullptr;
}

void StrikerController::playOneShot(const ClipPtr& clip, float volume) {
    if (clip && audioSource && SoundSettings::sfxOn()) audioSource->playOneShot(clip, volume);
}

void StrikerController::playStrikerShotSound() {
    int n = Random::range(1, 5);
    sfx_strikershot = Resources::instance().loadClip("Sounds/sfx_striker_shoot_" + std::to_string(n));
    playOneShot(sfx_strikershot, 1.0f);
}

bool StrikerController::refusesTouch() const {
    // The other player's striker waits for its turn.
    bool notMyTurn = gameManager && gameManager->currentPlayerTurn != thisPlayer;
    return (gameManager && gameManager->isGamePaused) || isStrikerBlocked || !isStrikerRested || isControllerAI || notMyTurn;
}

void StrikerController::onPointerDown() {
    if (refusesTouch()) return;
    if (strikerBaseMover) strikerBaseMover->hideSliderBaseMover();
    isMouseDown = true;
    if (mainCameraRef) mouseDownPos = mainCameraRef->screenToWorldPoint(Engine::current().input().pointerPosition());
}

void StrikerController::onPointerUp() {
    if (refusesTouch()) return;
    isMouseDown = false;
    mouseDownPos = {};
    if (thrust < THRUS_THRESTHOLD) {
        Debug::log("Not Enough Thrust");
        if (strikerBaseMover) strikerBaseMover->showSliderBaseMover();
        return;
    }
    if (gameManager && gameManager->playerManager) gameManager->playerManager->isTimerPaused = true;
    if (strikerBaseMover) strikerBaseMover->hideSliderBaseMover();
    Debug::log("Thrust Value :" + floatText(thrust));
    shoot(thrust);
    if (gameManager) gameManager->somthingPotted = false;
    if (LocalStorage::getInstance().isTutorialShowing) DataManagerHooks::tutorialPage4Action();
}

void StrikerController::shoot(float thrustValue) {
    if (gameManager) ++gameManager->shotsTaken;
    if (Collider* c = bodyCollider()) c->setTrigger(false);
    if (Rigidbody* rb = body()) rb->addForce(visualObject->transform()->forward() * thrustValue);
    if (powerCircleObject) powerCircleObject->transform()->setLocalScale({0.5f, 0.5f, 0.5f});
    if (glowCircleObject) glowCircleObject->setActive(false);
    isStrikerRested = false;
    cancelInvoke("setThrustedTrue");
    invoke("setThrustedTrue", 1.0f, [this] { setThrustedTrue(); });
    playStrikerShotSound();
}

void StrikerController::dragFrame() {
    if (!mainCameraRef) return;
    Input& in = Engine::current().input();
    // With fingers, the power follows only a single finger that moved.
    if (in.touchCount() > 0 && (in.touchCount() != 1 || !in.touches()[0].moved)) return;
    Vec3 p = mainCameraRef->screenToWorldPoint(in.pointerPosition());
    Vec3 d3 = p - mouseDownPos;
    d3.y = 0;
    float d = d3.magnitude();
    if (d > minDist && d < maxDist) {
        thrust = d * float(scaleMultiplyer) * float(thrustMultiplyer);
        float s = d * float(scaleMultiplyer) + minScale;
        if (s < maxScaleFactor) {
            if (powerCircleObject) powerCircleObject->transform()->setLocalScale({s, s, s});
            if (glowCircleObject) glowCircleObject->setActive(false);
        }
    }
    if (thrust > THRUS_THRESTHOLD && visualObject) {
        Vec3 aim = mouseDownPos - p;
        aim.y = 0;
        if (aim.sqrMagnitude() > 1e-12f) visualObject->transform()->setEulerAngles({0, directionToHeading(aim), 0});
    }
    if (!isStrikerBlocked) {
        bool power = thrust > THRUS_THRESTHOLD;
        if (powerCircleObject) powerCircleObject->setActive(power);
        if (glowCircleObject) glowCircleObject->setActive(!power);
    }
}

void StrikerController::endOfShotFrame() {
    if (powerCircleObject) powerCircleObject->setActive(false);
    if (isStrikerRested && glowCircleObject) glowCircleObject->setActive(true);
    if (!strikerThrusted) return;
    Rigidbody* rb = body();
    float s2 = rb ? rb->velocity().sqrMagnitude() : 0.0f;
    if (s2 < 0.001f && isRested()) {
        strikerThrusted = false;
        if (Collider* c = bodyCollider()) c->setTrigger(true);
        if (rb) rb->setVelocity({});
        if (gameManager && gameManager->isStrikerPotted) {
            cancelInvoke("changePlayerTurn");
            invoke("changePlayerTurn", Constants::COIN_POCKET_TIME, [this] { changePlayerTurn(); });
        } else {
            changePlayerTurn();
        }
    }
}

void StrikerController::updateRings() {
    if (isStrikerBlocked) {
        if (powerCircleObject) powerCircleObject->setActive(false);
        if (glowCircleObject) glowCircleObject->setActive(false);
        if (strikerBlockedGlowObject) strikerBlockedGlowObject->setActive(true);
    } else if (strikerBlockedGlowObject) {
        strikerBlockedGlowObject->setActive(false);
    }
}

void StrikerController::update() {
    if (isMouseDown && !isAiFinalPhase) dragFrame();
    if (isAiFinalPhase) {
        if (!LocalStorage::getInstance().isOnlineMatch && powerCircleObject) {
            float a = minScale + aiDist * float(scaleMultiplyer);
            if (a < maxScaleFactor) {
                Tweens::kill(powerCircleObject);
                Tweens::scale(powerCircleObject->transform(), {a, a, a}, 0.5f);
                if (glowCircleObject) glowCircleObject->setActive(false);
            }
        }
        if (powerCircleObject) powerCircleObject->setActive(true);
        if (glowCircleObject) glowCircleObject->setActive(false);
    }
    if (!isMouseDown && !isStrikerBlocked && !isAiFinalPhase) endOfShotFrame();
    updateRings();
}

void StrikerController::setThrustedTrue() {
    if (strikerThrusted) return;
    for (GameObject* c : coinList) {
        auto* rb = c->getComponent<Rigidbody>();
        if (rb && rb->velocity().sqrMagnitude() >= 0.001f) {
            cancelInvoke("setThrustedTrue");
            invoke("setThrustedTrue", 1.0f, [this] { setThrustedTrue(); });
            thrust = 0;
            return;
        }
    }
    strikerThrusted = true;
    thrust = 0;
}

bool StrikerController::isRested() const {
    for (GameObject* c : coinList) {
        auto* cc = c->getComponent<CoinController>();
        if (!cc || !cc->isCoinActive || !c->activeInHierarchy()) continue;
        auto* rb = c->getComponent<Rigidbody>();
        if (rb && rb->velocity().sqrMagnitude() > 0.0001f) return false;
    }
    return true;
}

void StrikerController::changePlayerTurn() {
    cancelInvoke("changePlayerTurn");
    if (gameManager) gameManager->changePlayerTurn(false);
}

void StrikerController::resetCoins() {
    if (coinList.empty()) return;
    for (GameObject* c : coinList)
        if (auto* cc = c->getComponent<CoinController>()) cc->resetCoinToPos();
    isStrikerBlocked = true;
    if (strikerBaseMover) strikerBaseMover->hideSliderBaseMover();
    invoke("resetCoinsSettled", 2.0f, [this] { resetCoinsSettled(); });
    if (gameManager) gameManager->resetGame();
}

void StrikerController::resetCoinsSettled() {
    isStrikerBlocked = false;
    if (strikerBaseMover) strikerBaseMover->showSliderBaseMover();
}

// ---- the computer's search ----

void StrikerController::isAIWorking() {
    if (!isControllerAI) return;
    sliderPos = -1.35f;
    validP1List.clear();
    validP2List.clear();
    pocketList.clear();
    nonPocketList.clear();
    boundaryList.clear();
    bool freestyle = LocalStorage::getInstance().isFreeStyle;
    int p1 = gameManager ? gameManager->BW_P1Color : CoinController::COIN_WHITE;
    int p2 = gameManager ? gameManager->BW_P2Color : CoinController::COIN_BLACK;
    for (GameObject* g : coinList) {
        auto* cc = g->getComponent<CoinController>();
        if (!cc || !cc->isCoinActive || !g->activeInHierarchy()) continue;
        if (freestyle) {
            validP1List.push_back(cc);
            validP2List.push_back(cc);
        } else {
            if (cc->coinType == p1 || cc->coinType == CoinController::COIN_QUEEN) validP1List.push_back(cc);
            if (cc->coinType == p2 || cc->coinType == CoinController::COIN_QUEEN) validP2List.push_back(cc);
        }
    }
    cancelInvoke("isAIWorkingPhase1");
    cancelInvoke("isOPWorkingPhase1");
    invoke("isAIWorkingPhase1", 1.0f, [this] { isAIWorkingPhase1(); });
    aiDist = -1.0f;
}

void StrikerController::isAIWorkingPhase1() {
    // The striker is still gliding onto its baseline: think once it has arrived, or the glide's
    // last step would put it back where the sweep started.
    if (!gameObject()->activeSelf()) {
        invoke("isAIWorkingPhase1", 0.0f, [this] { isAIWorkingPhase1(); });
        return;
    }
    // The whole sweep runs inside this one call, so only the chosen position is ever seen.
    while (sliderPos < 1.35f) {
        if (strikerBaseMover && strikerBaseMover->baseMoverSlider) strikerBaseMover->baseMoverSlider->setValue(sliderPos);
        sliderPos += 0.2f;
        isAIWorkingPhase2();
    }
    isAIWorkingPhase3();
}

void StrikerController::addToAI_ShotList(Vec3 dir, float distance, float slider, bool isPocket, bool isHardShot, float x,
                                         float y, float z, bool isBoundary) {
    AI_Shot s;
    s.direction = dir;
    s.distance = distance;
    s.sliderPos = slider;
    s.isHardShot = isHardShot;
    s.strikerPos = {x, y, z};
    s.isReboundShot = false;
    if (isPocket)
        pocketList.push_back(s);
    else if (isBoundary)
        boundaryList.push_back(s);
    else
        nonPocketList.push_back(s);
}

bool StrikerController::overlapsAMan(Vec3 at) const {
    // The blocked flag only changes between frames, but the sweep visits every sample in one
    // frame: each sample is checked against the men themselves.
    Collider* sc = bodyCollider();
    float r = sc ? sc->worldRadius() : 0.17f;
    for (GameObject* g : coinList) {
        auto* cc = g->getComponent<CoinController>();
        if (!cc || !cc->isCoinActive || !g->activeInHierarchy()) continue;
        Collider* mc = cc->collider();
        float reach = r + (mc ? mc->worldRadius() : 0.13f);
        Vec3 d = g->transform()->position() - at;
        if (d.x * d.x + d.z * d.z < reach * reach) return true;
    }
    return false;
}

void StrikerController::isAIWorkingPhase2() {
    if (!visualObject) return;
    Collider* sc = bodyCollider();
    PhysicsWorld* w = sc ? sc->world() : nullptr;
    if (!w) return;
    sc->pushPose();
    const Vec3 S = visualObject->transform()->position();
    if (overlapsAMan(S)) return;
    const float slider = strikerBaseMover && strikerBaseMover->baseMoverSlider ? strikerBaseMover->baseMoverSlider->value() : 0.0f;
    const float strikerRadius = sc->worldRadius();
    auto coinOf = [&](BodyId b) -> CoinController* {
        auto* col = reinterpret_cast<Collider*>(w->user(b));
        return col ? col->gameObject()->getComponent<CoinController>() : nullptr;
    };
    auto in = [](const std::vector<CoinController*>& l, CoinController* c) {
        return std::find(l.begin(), l.end(), c) != l.end();
    };
    auto addPlain = [&](CoinController* m) {
        Vec3 c = m->transform()->position();
        addToAI_ShotList((c - S).normalized(), distance(S, c), slider, false, false, 0, 0, 0, false);
    };
    const size_t before = pocketList.size();

    if (LocalStorage::getInstance().isFreeStyle) {
        auto probe = [&](const std::vector<CoinController*>& list, bool stopAtFirst) {
            for (CoinController* m : list) {
                Vec3 mc = m->transform()->position();
                auto hit = w->sphereCast(S, strikerRadius, (mc - S).normalized());
                if (!hit || w->tag(hit->body) != "Coin") continue;
                CoinController* hm = coinOf(hit->body);
                if (!hm || !in(list, hm)) continue;
                Vec3 hc = hm->transform()->position();
                Collider* hcol = hm->collider();
                auto second = w->sphereCast(hit->point, hcol ? hcol->worldRadius() : 0.13f, (hc - hit->point).normalized());
                if (!second || w->tag(second->body) != "PocketTrigger") continue;
                addToAI_ShotList((hit->point - S).normalized(), distance(S, mc), slider, true, false, 0, 0, 0, false);
                if (stopAtFirst) return;
            }
        };
        probe(validP1List, false);
        if (pocketList.size() == before) probe(validP2List, true);
        if (pocketList.size() != before) return;
        const auto& pool = !validP1List.empty() ? validP1List : validP2List;
        if (pool.empty()) return;
        addPlain(pool[size_t(Random::range(0, int(pool.size())))]);
        return;
    }

    TURN turn = gameManager ? gameManager->currentPlayerTurn : TURN::NONE;
    if (turn == TURN::NONE) return;
    const auto& L = turn == TURN::PLAYER_2 ? validP2List : validP1List;
    for (CoinController* m : L) {
        Vec3 mc = m->transform()->position();
        auto hit = w->raycast(S, (mc - S).normalized(), 100.0f);
        if (!hit || w->tag(hit->body) != "Coin") continue;
        CoinController* hm = coinOf(hit->body);
        if (!hm || !in(L, hm)) continue;
        Vec3 hc = hm->transform()->position();
        auto second = w->raycast(hc, (hc - hit->point).normalized(), 100.0f);
        if (!second || w->tag(second->body) != "PocketTrigger") continue;
        addToAI_ShotList((hit->point - S).normalized(), distance(S, mc), slider, true, false, 0, 0, 0, false);
    }
    if (pocketList.size() != before || L.empty()) return;
    addPlain(L[size_t(Random::range(0, int(L.size())))]);
}

void StrikerController::isAIWorkingPhase3() {
    aiDist = 0;
    isAiFinalPhase = true;
    const auto& list = !pocketList.empty() ? pocketList : nonPocketList;
    const AI_Shot* best = nullptr;
    for (const AI_Shot& s : list)
        if (!best || s.distance > best->distance) best = &s;
    if (best) {
        if (strikerBaseMover && strikerBaseMover->baseMoverSlider) strikerBaseMover->baseMoverSlider->setValue(best->sliderPos);
        if (visualObject) {
            Transform* t = visualObject->transform();
            float from = t->eulerAngles().y;
            float to = from + wrapDegrees(directionToHeading(best->direction) - from);
            Tweens::rotate(t, {0, to, 0}, 0.5f);
        }
        aiDist = best->distance;
    } else if (visualObject && overlapsAMan(visualObject->transform()->position()) && strikerBaseMover &&
               strikerBaseMover->baseMoverSlider) {
        // No shot found and a man lies under the last sample: shoot from the first free one.
        for (float x = -1.35f; x < 1.35f; x += 0.2f) {
            Vec3 p = visualObject->transform()->position();
            if (!overlapsAMan({x, p.y, p.z})) {
                strikerBaseMover->baseMoverSlider->setValue(x);
                break;
            }
        }
    }
    Debug::log("DISTANCE : " + floatText(aiDist));
    if (aiDist > 1.5f * maxDist)
        aiDist = maxDist;
    else if (aiDist == 0)
        aiDist = 0.5f * maxDist;
    thrust = aiDist * float(scaleMultiplyer) * float(thrustMultiplyer);
    cancelInvoke("isAIWorkingPhase4");
    invoke("isAIWorkingPhase4", 2.0f, [this] { isAIWorkingPhase4(); });
}

void StrikerController::isAIWorkingPhase4() {
    isAiFinalPhase = false;
    isStrikerBlocked = false;
    shoot(thrust);
}
