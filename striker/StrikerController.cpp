#include "striker/StrikerController.h"

#include <algorithm>
#include <cmath>

#include "menus/DataManagerHooks.h"
#include "platform/Cpu.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "progress/LocalStorage.h"
#include "progress/SoundSettings.h"
#include "striker/StrikerBaseMover.h"

using namespace engine;

namespace {
constexpr float kAimErrorDegrees = 0.25f;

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
    // The body's pictures and their own colours, for the fade and the sinking into a pocket.
    if (visualObject) {
        std::vector<Transform*> todo{visualObject->transform()};
        while (!todo.empty()) {
            Transform* t = todo.back();
            todo.pop_back();
            if (auto* sr = t->gameObject()->getComponent<SpriteRenderer>()) bodyPictures_.push_back({sr, sr->color});
            for (Transform* c : t->children()) todo.push_back(c);
        }
    }
    if (!mainCameraRef) mainCameraRef = Engine::current().mainCamera();
    if (gameManager.men)
        for (GameObject* c : *gameManager.men) homeSpots_.push_back(c->transform()->position());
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

// ---- the turn ----

void StrikerController::takeTurn(bool passed) {
    (void)passed;  // the striker comes back on its baseline either way
    if (slider) slider->setActive(!isControllerAI);
    if (visualObject) visualObject->setActive(true);
    if (isControllerAI) isAIWorking();
    settle();
}

void StrikerController::leaveTurn() {
    // The idle player's slider is off, so it never takes a touch meant for the other one.
    if (slider) slider->setActive(false);
    cancelAim();
    stopTask(settleTask_);
    isSettling = false;
    if (!visualObject) return;
    if (auto* rb = body()) rb->setVelocity({});
    if (spawnOuterRef) visualObject->transform()->setPosition(spawnOuterRef->transform()->position());
    visualObject->setActive(false);
}

bool StrikerController::isOnBoard() const { return visualObject && visualObject->activeInHierarchy(); }

void StrikerController::tintBody(float light, float alpha) {
    for (auto& [sr, own] : bodyPictures_)
        sr->color = {own.r * light, own.g * light, own.b * light, own.a * alpha};
}

void StrikerController::cancelAim() {
    isMouseDown = false;
    mouseDownPos = {};
    thrust = 0;
    if (powerCircleObject) powerCircleObject->setActive(false);
    cancelInvoke("isAIWorkingPhase1");
    cancelInvoke("isAIWorkingPhase4");
    isAiFinalPhase = false;
    champion_.cancel();
    stopTask(planTask_);
    hasPlan = false;
}

void StrikerController::onDestroy() { champion_.cancel(); }

void StrikerController::settle() {
    if (!visualObject) return;
    isSettling = true;
    isStrikerRested = true;
    thrust = 0;
    transform()->setEulerAngles(strikerControllerRot);
    visualObject->transform()->setEulerAngles(strikerBaseRot);
    transform()->setPosition(strikerControllerPos);
    visualObject->transform()->setLocalScale(strikerBaseScale);
    // Straight onto the baseline, wherever the last shot left it: it fades in there.
    visualObject->transform()->setPosition(strikerBasePos);
    if (strikerBaseMover && strikerBaseMover->baseMoverSlider) strikerBaseMover->baseMoverSlider->setValue(0);
    if (auto* rb = body()) rb->setVelocity({});
    if (glowCircleObject) glowCircleObject->setActive(false);
    tintBody(1.0f, 0.0f);
    stopTask(settleTask_);
    float elapsed = 0.0f;
    settleTask_ = startTask([this, elapsed](float dt) mutable {
        elapsed += dt;
        if (elapsed < kReturnSeconds) {
            float k = std::clamp(elapsed / kReturnSeconds, 0.0f, 1.0f);
            tintBody(1.0f, k * k * (3 - 2 * k));
            return true;
        }
        tintBody(1.0f, 1.0f);
        visualObject->transform()->setLocalScale(strikerBaseScale);
        if (glowCircleObject) glowCircleObject->setActive(true);
        if (strikerBaseMover) strikerBaseMover->showSliderBaseMover();
        isSettling = false;
        if (gameManager.settled) gameManager.settled(thisPlayer);
        return false;
    });
}

// ---- the person's drag and shot ----

bool StrikerController::refusesTouch() const {
    bool mine = !gameManager.takesShotFrom || gameManager.takesShotFrom(thisPlayer);
    return !mine || isStrikerBlocked || !isStrikerRested || isControllerAI || isSettling;
}

void StrikerController::onPointerDown() {
    if (refusesTouch()) return;
    if (strikerBaseMover) strikerBaseMover->hideSliderBaseMover();
    isMouseDown = true;
    if (mainCameraRef) mouseDownPos = mainCameraRef->screenToWorldPoint(Engine::current().input().pointerPosition());
}

void StrikerController::onPointerUp() {
    bool wasDragging = isMouseDown;
    isMouseDown = false;
    mouseDownPos = {};
    if (refusesTouch()) {
        if (wasDragging) cancelAim();
        return;
    }
    if (thrust < THRUS_THRESTHOLD) {
        Debug::log("Not Enough Thrust");
        if (strikerBaseMover) strikerBaseMover->showSliderBaseMover();
        return;
    }
    if (strikerBaseMover) strikerBaseMover->hideSliderBaseMover();
    Debug::log("Thrust Value :" + floatText(thrust));
    shoot(thrust, true);
    if (tellsTutorialPages() && LocalStorage::getInstance().isTutorialShowing) DataManagerHooks::tutorialPage4Action();
}

void StrikerController::shoot(float thrustValue, bool byPerson) {
    if (gameManager.released && !gameManager.released(thisPlayer, byPerson)) return;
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
    // A pull past the longest drag within one frame is a full pull, not no pull at all.
    if (d >= maxDist && thrust < THRUS_THRESTHOLD) d = std::nextafter(maxDist, 0.0f);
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
        if (gameManager.match && gameManager.match->shot.strikerPocketed) {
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
    if (!isMouseDown && !isStrikerBlocked && !isAiFinalPhase && !isSettling) endOfShotFrame();
    updateRings();
}

// ---- the end of the shot ----

void StrikerController::setThrustedTrue() {
    if (strikerThrusted) return;
    if (gameManager.men)
        for (GameObject* c : *gameManager.men) {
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
    if (!gameManager.attached()) return true;
    const rules::MatchState& m = *gameManager.match;
    const auto& men = *gameManager.men;
    for (size_t i = 0; i < men.size() && i < m.men.size(); ++i) {
        if (m.men[i].place != rules::Place::OnBoard || !men[i]->activeInHierarchy()) continue;
        auto* rb = men[i]->getComponent<Rigidbody>();
        if (rb && rb->velocity().sqrMagnitude() > 0.0001f) return false;
    }
    return true;
}

void StrikerController::changePlayerTurn() {
    cancelInvoke("changePlayerTurn");
    if (gameManager.atRest) gameManager.atRest(thisPlayer);
}

void StrikerController::resetCoins() {
    isStrikerBlocked = true;
    if (strikerBaseMover) strikerBaseMover->hideSliderBaseMover();
    invoke("resetCoinsSettled", 2.0f, [this] { resetCoinsSettled(); });
    if (gameManager.resetBoard) gameManager.resetBoard();
}

void StrikerController::resetCoinsSettled() {
    isStrikerBlocked = false;
    if (strikerBaseMover) strikerBaseMover->showSliderBaseMover();
}

// ---- the computer ----

ai::SearchBoard StrikerController::searchBoard() const {
    ai::SearchBoard b;
    Collider* sc = bodyCollider();
    b.world = sc ? sc->world() : nullptr;
    b.strikerRadius = sc ? sc->worldRadius() : 0.17f;
    if (!gameManager.attached()) return b;
    const rules::MatchState& m = *gameManager.match;
    b.match = &m;
    const auto& men = *gameManager.men;
    for (size_t i = 0; i < men.size() && i < m.men.size(); ++i) {
        if (m.men[i].place != rules::Place::OnBoard || !men[i]->activeInHierarchy()) continue;
        Collider* c = men[i]->getComponent<Collider>();
        b.men.push_back({int(i), m.men[i].type, men[i]->transform()->position(), c ? c->worldRadius() : 0.13f});
    }
    const PhysicsWorld* w = b.world;
    b.manOf = [w, &men](BodyId body) {
        auto* col = w ? reinterpret_cast<Collider*>(w->user(body)) : nullptr;
        if (!col) return -1;
        auto it = std::find(men.begin(), men.end(), col->gameObject());
        return it == men.end() ? -1 : int(it - men.begin());
    };
    return b;
}

ai::BoardState StrikerController::boardSnapshot() const {
    ai::BoardState s;
    Collider* sc = bodyCollider();
    const PhysicsWorld* w = sc ? sc->world() : nullptr;
    if (w && boardModel)
        for (size_t i = 0; i < boardModel->materials.size(); ++i) s.materials.push_back(w->material(MaterialId(i + 1)));
    if (Rigidbody* rb = body()) s.strikerMass = rb->mass();
    if (!boardModel || !gameManager.attached()) return s;
    for (int p = 0; p < 2; ++p) s.strikerPos[p] = {0, boardModel->pieceY, boardModel->baselineZ[p]};
    const rules::MatchState& m = *gameManager.match;
    const auto& men = *gameManager.men;
    for (size_t i = 0; i < men.size() && i < m.men.size(); ++i) {
        ai::ManSnapshot& ms = s.men[i];
        ms.type = m.men[i].type;
        if (auto* rb = men[i]->getComponent<Rigidbody>()) ms.mass = rb->mass();
        ms.pos = men[i]->transform()->position();
        ms.home = i < homeSpots_.size() ? homeSpots_[i] : ms.pos;
        if (m.men[i].place == rules::Place::OnBoard && men[i]->activeInHierarchy()) {
            ms.body = ai::ManBody::Solid;
        } else if (m.men[i].place == rules::Place::Returning) {
            ms.body = ai::ManBody::Returning;
        }
    }
    return s;
}

ai::Reach StrikerController::reach() const {
    return gameManager.attached() ? ai::reachFor(*gameManager.match) : ai::Reach::Own;
}

void StrikerController::isAIWorking() {
    if (!isControllerAI) return;
    sliderPos = -1.35f;
    shots = {};
    ai::ValidLists lists = ai::validLists(searchBoard());
    validP1List = std::move(lists.p1);
    validP2List = std::move(lists.p2);
    cancelInvoke("isAIWorkingPhase1");
    cancelInvoke("isOPWorkingPhase1");
    hasPlan = false;
    if (level == AI_LEVEL::CHAMPION) startPlanning();
    invoke("isAIWorkingPhase1", 1.0f, [this] { isAIWorkingPhase1(); });
    aiDist = -1.0f;
}

void StrikerController::startPlanning() {
    if (!boardModel || !gameManager.attached()) return;
    ai::ChampionInput in;
    in.model = boardModel;
    in.board = boardSnapshot();
    // Men on their way home will be there by the time of the shot.
    for (ai::ManSnapshot& m : in.board.men)
        if (m.body == ai::ManBody::Returning) {
            m.body = ai::ManBody::Solid;
            m.pos = m.home;
        }
    in.match = *gameManager.match;
    in.match.turn = thisPlayer;
    in.seed = std::uint64_t(Random::range(0, 1 << 30));
    champion_.start(std::move(in), ai::settingsAt(reach(), championSettings.value_or(ai::championSettingsFor(usableCores()))));
}

void StrikerController::waitForPlan() {
    // Thinking, with the power circle up: the plan is shown once it is ready, and at the latest
    // half a second before the shot, so the striker can still turn to it.
    shotDue_ = Time::time + 2.0;
    isAiFinalPhase = true;
    aiDist = 0;
    stopTask(planTask_);
    planTask_ = startTask([this](float) {
        bool due = Time::time + 1e-6 >= shotDue_ - 0.5;
        std::optional<ai::Plan> p = champion_.collect(due);
        if (!p) return true;
        if (p->cut) ++plansCut;
        Debug::log("PLAN : " + std::to_string(p->simulated) + " shots in " + floatText(float(p->seconds)) + " s, score " +
                   floatText(p->score) + (p->cut ? ", cut short" : "") + ", waited " + floatText(float(p->waited)) + " s");
        if (p->found) {
            showPlan(*p);
        } else {
            isAiFinalPhase = false;
            classicSweep();
        }
        return false;
    });
}

void StrikerController::showPlan(const ai::Plan& p) {
    hasPlan = true;
    plan = p;
    if (strikerBaseMover && strikerBaseMover->baseMoverSlider) strikerBaseMover->baseMoverSlider->setValue(p.shot.x);
    if (visualObject) {
        Transform* t = visualObject->transform();
        float from = t->eulerAngles().y;
        Tweens::rotate(t, {0, from + wrapDegrees(p.shot.headingDeg - from), 0}, 0.5f);
    }
    thrust = p.shot.thrust;
    aiDist = thrust / float(scaleMultiplyer * thrustMultiplyer);
    isAiFinalPhase = true;
    cancelInvoke("isAIWorkingPhase4");
    invoke("isAIWorkingPhase4", float(std::max(0.5, shotDue_ - Time::time)), [this] { isAIWorkingPhase4(); });
}

void StrikerController::isAIWorkingPhase1() {
    // Think once the striker has settled, or the glide's last step would put it back where the
    // sweep started.
    if (isSettling) {
        invoke("isAIWorkingPhase1", 0.0f, [this] { isAIWorkingPhase1(); });
        return;
    }
    if (champion_.running()) {
        waitForPlan();
        return;
    }
    classicSweep();
}

void StrikerController::classicSweep() {
    // The whole sweep runs inside this one call, so only the chosen position is ever seen; the
    // men stand still meanwhile, so the board is read once.
    const ai::SearchBoard board = searchBoard();
    while (sliderPos < 1.35f) {
        if (strikerBaseMover && strikerBaseMover->baseMoverSlider) strikerBaseMover->baseMoverSlider->setValue(sliderPos);
        sliderPos += 0.2f;
        probeHere(board);
    }
    // A board that gets nowhere widens every level's search to Club's, and further.
    const bool cuts = level == AI_LEVEL::CLUB || reach() != ai::Reach::Own;
    if (cuts && boardModel && clubChoice()) return;
    isAIWorkingPhase3();
}

bool StrikerController::clubChoice() {
    if (!visualObject) return false;
    const Vec3 at = visualObject->transform()->position();
    ai::Mechanics k = ai::Mechanics::of(*boardModel, boardSnapshot());
    ai::ClubChoice c =
        ai::ClubSearch::choose(searchBoard(), {validP1List, validP2List}, shots, k, at.z, at.y, boardModel->pockets,
                               ai::handAt(reach(), clubHand));
    if (!c.found) return false;
    ai::Plan p;
    p.found = true;
    p.shot = {thisPlayer == TURN::PLAYER_1 ? 0 : 1, c.x, c.headingDeg, c.thrust};
    Debug::log(std::string(c.pocketShot ? "POCKET" : "PLAIN") + " SHOT : thrust " + floatText(c.thrust));
    shotDue_ = Time::time + 2.0;
    showPlan(p);
    return true;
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
        shots.pocketList.push_back(s);
    else if (isBoundary)
        shots.boundaryList.push_back(s);
    else
        shots.nonPocketList.push_back(s);
}

void StrikerController::isAIWorkingPhase2() { probeHere(searchBoard()); }

void StrikerController::probeHere(const ai::SearchBoard& board) {
    Collider* sc = bodyCollider();
    if (!visualObject || !sc || !sc->world()) return;
    sc->pushPose();
    const float slider = strikerBaseMover && strikerBaseMover->baseMoverSlider ? strikerBaseMover->baseMoverSlider->value() : 0.0f;
    ai::ValidLists lists{validP1List, validP2List};
    ai::probe(board, lists, visualObject->transform()->position(), slider, shots);
}

void StrikerController::isAIWorkingPhase3() {
    aiDist = 0;
    isAiFinalPhase = true;
    const AI_Shot* best = ai::choose(shots);
    if (best) {
        if (strikerBaseMover && strikerBaseMover->baseMoverSlider) strikerBaseMover->baseMoverSlider->setValue(best->sliderPos);
        if (visualObject) {
            Transform* t = visualObject->transform();
            float from = t->eulerAngles().y;
            // A steady hand, not a machine: a hair of aim error keeps the physics, which repeat
            // exactly, from playing the same shot on the same board for ever.
            float aim = directionToHeading(best->direction) + Random::range(-kAimErrorDegrees, kAimErrorDegrees);
            float to = from + wrapDegrees(aim - from);
            Tweens::rotate(t, {0, to, 0}, 0.5f);
        }
        aiDist = best->distance;
    } else if (visualObject && strikerBaseMover && strikerBaseMover->baseMoverSlider) {
        ai::SearchBoard b = searchBoard();
        if (ai::overlapsAMan(b, visualObject->transform()->position())) {
            // No shot found and a man lies under the last sample: shoot from the first free one.
            for (float x = -1.35f; x < 1.35f; x += 0.2f) {
                Vec3 p = visualObject->transform()->position();
                if (!ai::overlapsAMan(b, {x, p.y, p.z})) {
                    strikerBaseMover->baseMoverSlider->setValue(x);
                    break;
                }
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
    if (hasPlan && visualObject) {
        // Exactly the facing the plan played, not the tween's last step toward it.
        Tweens::kill(visualObject);
        visualObject->transform()->setEulerAngles({0, plan.shot.headingDeg, 0});
    }
    hasPlan = false;
    shoot(thrust, false);
}
