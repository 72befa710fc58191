/*
 * Plays the computer's turn as a chain of timed steps that ends in isAIWorkingPhase4, which
 * shoots. isAIWorking lists the men that may be aimed at and schedules the first step a second
 * later. The shot then comes from one of three searches: the online bot's, a plan that champion_
 * works out while the game runs, or a sweep of the baseline that fills `shots` for Club's search
 * or ai::choose. A plan that finds nothing falls back to the sweep. While isAiFinalPhase is set,
 * update sizes the power ring from aiDist, and cancel breaks the chain wherever it stands.
 */
#include "striker/ComputerStriker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/Cpu.h"
#include "platform/Debug.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "striker/StrikerBaseMover.h"
#include "striker/StrikerController.h"

using namespace engine;

namespace {
constexpr float kAimErrorDegrees = 0.25f;

std::string floatText(float v) {
    // Plain figures, as a log line reads best.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}
// Brings an angle into the range from -180 up to, but not including, 180, so a turn goes the short
// way round. From 350 to 10 the difference is -340; adding 180 gives -160, fmod keeps that sign,
// 360 makes it 200, and the result is 20. The tween then ends at 370 rather than going back
// through 180.
float wrapDegrees(float d) {
    d = std::fmod(d + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}
}  // namespace

void ComputerStriker::start() {
    Debug::require(striker, "a computer without its striker");
    // Thirty spots, 0.09 apart, from -1.35 to -1.35 + 29 * 0.09 = 1.26.
    for (int i = 0; i < 30; ++i) sliderOPList.push_back(-1.35f + 0.09f * float(i));
    // Kept in the order of the men list, because boardSnapshot looks a home up by the man's index.
    if (striker->gameManager.men)
        for (GameObject* c : *striker->gameManager.men) homeSpots_.push_back(c->transform()->position());
}

void ComputerStriker::onDestroy() { champion_.cancel(); }

// Clears the timers of both chains, the computer's and the online bot's, since either may be under
// way, and stops the search together with the task that polls it. Lowering isAiFinalPhase makes
// update leave the power ring alone.
void ComputerStriker::cancel() {
    cancelInvoke("isAIWorkingPhase1");
    cancelInvoke("isAIWorkingPhase4");
    for (const char* name : {"isHOPWorkingPhase1", "isHOPWorkingPhase3", "animateStriker"}) cancelInvoke(name);
    isStrikerAnimating = false;
    isAiFinalPhase = false;
    champion_.cancel();
    stopTask(planTask_);
    hasPlan = false;
}

// Every move of the striker in this class goes through the slider; without one the call does
// nothing.
void ComputerStriker::moveTo(float x) {
    if (striker->strikerBaseMover && striker->strikerBaseMover->baseMoverSlider) striker->strikerBaseMover->baseMoverSlider->setValue(x);
}

// The power ring grows to the chosen shot's power while the striker turns to it.
void ComputerStriker::update() {
    // The search's worlds and threads are made as soon as the computer is known to plan, in the
    // background, not in the frame its first turn starts.
    if (!searchPrepared_ && striker->isControllerAI && boardModel && ComputerLevel::plans(level) && !online) {
        searchPrepared_ = true;
        champion_.prepare(boardModel, planning());
    }
    if (!isAiFinalPhase) return;
    StrikerController& s = *striker;
    if (s.powerCircleObject) {
        float a = s.minScale + aiDist * float(s.scaleMultiplyer);
        if (a < s.maxScaleFactor) {
            // The running tween is killed before a new one starts, so the ring heads for the
            // latest size with one tween at a time. Once the size reaches maxScaleFactor the ring
            // is no longer resized.
            Tweens::kill(s.powerCircleObject);
            Tweens::scale(s.powerCircleObject->transform(), {a, a, a}, 0.5f);
            if (s.glowCircleObject) s.glowCircleObject->setActive(false);
        }
    }
    if (s.powerCircleObject) s.powerCircleObject->setActive(true);
    if (s.glowCircleObject) s.glowCircleObject->setActive(false);
}

// ---- what the computer sees ----

ai::SearchBoard ComputerStriker::searchBoard() const {
    ai::SearchBoard b;
    Collider* sc = striker->bodyCollider();
    b.world = sc ? sc->world() : nullptr;
    b.strikerRadius = sc ? sc->worldRadius() : 0.17f;
    const StrikerHost& host = striker->gameManager;
    if (!host.attached()) return b;
    const rules::MatchState& m = *host.match;
    b.match = &m;
    const auto& men = *host.men;
    for (size_t i = 0; i < men.size() && i < m.men.size(); ++i) {
        // Men who are pocketed, gliding home or inactive are left out, but each entry carries its
        // index in the full list. With man 0 pocketed and man 1 on the board, b.men[0] holds index
        // 1.
        if (m.men[i].place != rules::Place::OnBoard || !men[i]->activeInHierarchy()) continue;
        Collider* c = men[i]->getComponent<Collider>();
        b.men.push_back({int(i), m.men[i].type, men[i]->transform()->position(), c ? c->worldRadius() : 0.13f});
    }
    const PhysicsWorld* w = b.world;
    // The callback refers to the host's own men list and holds a plain pointer to the world, so a
    // board is meant for the call that built it, not for keeping. A body whose object is not in
    // the list, such as a cushion, gives -1.
    b.manOf = [w, &men](BodyId body) {
        auto* col = w ? reinterpret_cast<Collider*>(w->user(body)) : nullptr;
        if (!col) return -1;
        auto it = std::find(men.begin(), men.end(), col->gameObject());
        return it == men.end() ? -1 : int(it - men.begin());
    };
    return b;
}

ai::BoardState ComputerStriker::boardSnapshot() const {
    ai::BoardState s;
    Collider* sc = striker->bodyCollider();
    const PhysicsWorld* w = sc ? sc->world() : nullptr;
    // Material ids count from 1, so entry i of the model's list is the world's material i + 1.
    if (w && boardModel)
        for (size_t i = 0; i < boardModel->materials.size(); ++i) s.materials.push_back(w->material(MaterialId(i + 1)));
    if (Rigidbody* rb = striker->body()) s.strikerMass = rb->mass();
    const StrikerHost& host = striker->gameManager;
    if (!boardModel || !host.attached()) return s;
    for (int p = 0; p < 2; ++p) s.strikerPos[p] = {0, boardModel->pieceY, boardModel->baselineZ[p]};
    const rules::MatchState& m = *host.match;
    const auto& men = *host.men;
    for (size_t i = 0; i < men.size() && i < m.men.size(); ++i) {
        // Unlike searchBoard, this gives each man an entry at his own index, whether or not he is
        // in play; `body` tells the difference. A man who is neither on the board nor returning
        // keeps the default body.
        ai::ManSnapshot& ms = s.men[i];
        ms.type = m.men[i].type;
        if (auto* rb = men[i]->getComponent<Rigidbody>()) ms.mass = rb->mass();
        ms.pos = men[i]->transform()->position();
        // A man with no recorded start takes his present place as home.
        ms.home = i < homeSpots_.size() ? homeSpots_[i] : ms.pos;
        if (m.men[i].place == rules::Place::OnBoard && men[i]->activeInHierarchy()) {
            ms.body = ai::ManBody::Solid;
        } else if (m.men[i].place == rules::Place::Returning) {
            ms.body = ai::ManBody::Returning;
        }
    }
    return s;
}

ai::Reach ComputerStriker::reach() const {
    const StrikerHost& host = striker->gameManager;
    return host.attached() ? ai::reachFor(*host.match) : ai::Reach::Own;
}

// ---- the turn ----

void ComputerStriker::isAIWorking() {
    if (!striker->isControllerAI) return;
    sliderPos = -1.35f;
    shots = {};
    ai::ValidLists lists = ai::validLists(searchBoard());
    validP1List = std::move(lists.p1);
    validP2List = std::move(lists.p2);
    cancelInvoke("isAIWorkingPhase1");
    cancelInvoke("isOPWorkingPhase1");
    hasPlan = false;
    if (online) {
        opCounter = Random::range(0, 10);
        cancelInvoke("isHOPWorkingPhase1");
        invoke("isHOPWorkingPhase1", 1.0f, [this] { isHOPWorkingPhase1(); });
        aiDist = -1.0f;
        return;
    }
    // Started before the timer below, so the second until isAIWorkingPhase1 already serves as
    // thinking time.
    if (ComputerLevel::plans(level)) startPlanning();
    invoke("isAIWorkingPhase1", 1.0f, [this] { isAIWorkingPhase1(); });
    aiDist = -1.0f;
}

void ComputerStriker::startPlanning() {
    const StrikerHost& host = striker->gameManager;
    if (!boardModel || !host.attached()) return;
    ai::ChampionInput in;
    in.model = boardModel;
    in.board = boardSnapshot();
    // Men on their way home will be there by the time of the shot.
    for (ai::ManSnapshot& m : in.board.men)
        if (m.body == ai::ManBody::Returning) {
            m.body = ai::ManBody::Solid;
            m.pos = m.home;
        }
    // The match is copied, so the live one may change while the search runs. The copy's turn is
    // set to this striker's player, the side the plan is for.
    in.match = *host.match;
    in.match.turn = striker->thisPlayer;
    in.seed = std::uint64_t(Random::range(0, 1 << 30));
    champion_.start(std::move(in), ai::settingsAt(reach(), planning()));
    // A window's slow frames (--verbose) name their frame: this tells those that started a search.
    Debug::log("PLAN : started in frame " + std::to_string(Time::frameCount));
}

ai::ChampionSettings ComputerStriker::planning() const {
    ai::ChampionSettings s = championSettings.value_or(ai::championSettingsFor(usableCores()));
    if (const ComputerRung* r = ComputerLevel::rungOf(level)) {
        const int full = s.candidatesPerWorker;
        s.candidatesPerWorker = std::min(full, r->candidates);
        // A rung can lower the number of candidates but not raise it, and the refines shrink in
        // the same proportion, down to one at least. With 400 candidates and 40 refines, a rung of
        // 100 leaves 40 * 100 / 400 = 10. `full` is saved first because candidatesPerWorker is
        // already overwritten here, and the inner max prevents a division by zero.
        s.refinesPerWorker = std::max(1, s.refinesPerWorker * s.candidatesPerWorker / std::max(1, full));
        s.plansNext = r->plansNext;
        s.hand = {r->aimDegrees, r->power};
    }
    return s;
}

void ComputerStriker::waitForPlan() {
    // Thinking, with the power circle up: the plan is shown once it is ready, and at the latest
    // half a second before the shot, so the striker can still turn to it.
    shotDue_ = Time::time + 2.0;
    isAiFinalPhase = true;
    aiDist = 0;
    stopTask(planTask_);
    planTask_ = startTask([this](float) {
        // The shot is due two seconds after the wait begins, so this turns true 1.5 seconds in.
        // The tiny addition keeps a rounding error from putting it off by a frame.
        bool due = Time::time + 1e-6 >= shotDue_ - 0.5;
        std::optional<ai::Plan> p = champion_.collect(due);
        // True keeps the task polling in the next frame; false, below, ends it.
        if (!p) return true;
        if (p->cut) ++plansCut;
        Debug::log("PLAN : " + std::to_string(p->simulated) + " shots in " + floatText(float(p->seconds)) + " s, score " +
                   floatText(p->score) + (p->cut ? ", cut short" : "") + ", waited " + floatText(float(p->waited)) + " s");
        if (p->found) {
            showPlan(*p);
        } else {
            isAiFinalPhase = false;
            // The sweep schedules a shot of its own two seconds from now, so the time set in
            // shotDue_ no longer holds.
            classicSweep();
        }
        return false;
    });
}

void ComputerStriker::showPlan(const ai::Plan& p) {
    StrikerController& s = *striker;
    hasPlan = true;
    plan = p;
    moveTo(p.shot.x);
    if (s.visualObject) {
        Transform* t = s.visualObject->transform();
        float from = t->eulerAngles().y;
        Tweens::rotate(t, {0, from + wrapDegrees(p.shot.headingDeg - from), 0}, 0.5f);
    }
    s.thrust = p.shot.thrust;
    // Reverses the thrust formula of isAIWorkingPhase3, so that update can draw the ring for the
    // planned power. If the multipliers were 2 and 50, a thrust of 150 would give 1.5.
    aiDist = s.thrust / float(s.scaleMultiplyer * s.thrustMultiplyer);
    isAiFinalPhase = true;
    cancelInvoke("isAIWorkingPhase4");
    // Fires when the shot is due, but never sooner than the half second the turning tween takes. A
    // plan ready 0.4 seconds into the wait leaves 1.6.
    invoke("isAIWorkingPhase4", float(std::max(0.5, shotDue_ - Time::time)), [this] { isAIWorkingPhase4(); });
}

void ComputerStriker::isAIWorkingPhase1() {
    // Think once the striker has settled, or the glide's last step would put it back where the
    // sweep started.
    if (striker->isSettling) {
        invoke("isAIWorkingPhase1", 0.0f, [this] { isAIWorkingPhase1(); });
        return;
    }
    // No search was started for a level that does not plan, or without a board model or a match;
    // those turns go to the sweep.
    if (champion_.running()) {
        waitForPlan();
        return;
    }
    classicSweep();
}

void ComputerStriker::classicSweep() {
    // The whole sweep runs inside this one call, so only the chosen position is ever seen; the
    // men stand still meanwhile, so the board is read once.
    const ai::SearchBoard board = searchBoard();
    // Steps of 0.2 from -1.35 make 14 stops, the last at 1.25. This relies on isAIWorking having
    // put sliderPos back to the start, since the loop leaves it past the end.
    while (sliderPos < 1.35f) {
        moveTo(sliderPos);
        sliderPos += 0.2f;
        probeHere(board);
    }
    // A board that gets nowhere widens every level's search to Club's, and further.
    const bool cuts = level == AI_LEVEL::CLUB || reach() != ai::Reach::Own;
    // If Club's search finds a shot it has already scheduled it, and isAIWorkingPhase3 must not
    // run as well. If not, that step picks from the same sweep.
    if (cuts && boardModel && clubChoice()) return;
    isAIWorkingPhase3();
}

bool ComputerStriker::clubChoice() {
    if (!striker->visualObject) return false;
    const Vec3 at = striker->visualObject->transform()->position();
    ai::Mechanics k = ai::Mechanics::of(*boardModel, boardSnapshot());
    ai::ClubChoice c =
        ai::ClubSearch::choose(searchBoard(), {validP1List, validP2List}, shots, k, at.z, at.y, boardModel->pockets,
                               ai::handAt(reach(), clubHand));
    if (!c.found) return false;
    // The choice is dressed as a plan, so showPlan turns the striker and isAIWorkingPhase4 sets
    // the exact heading, as for a searched plan.
    ai::Plan p;
    p.found = true;
    p.shot = {striker->thisPlayer == TURN::PLAYER_1 ? 0 : 1, c.x, c.headingDeg, c.thrust};
    Debug::log(std::string(c.pocketShot ? "POCKET" : "PLAIN") + " SHOT : thrust " + floatText(c.thrust));
    shotDue_ = Time::time + 2.0;
    showPlan(p);
    return true;
}

void ComputerStriker::addToAI_ShotList(Vec3 dir, float distance, float slider, bool isPocket, bool isHardShot, float x,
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

void ComputerStriker::isAIWorkingPhase2() { probeHere(searchBoard()); }

void ComputerStriker::probeHere(const ai::SearchBoard& board) {
    Collider* sc = striker->bodyCollider();
    // A stop that cannot be probed adds nothing to `shots`; with none added at all,
    // isAIWorkingPhase3 takes its branch for no shot.
    if (!striker->visualObject || !sc || !sc->world()) return;
    sc->pushPose();
    StrikerBaseMover* mover = striker->strikerBaseMover;
    const float slider = mover && mover->baseMoverSlider ? mover->baseMoverSlider->value() : 0.0f;
    ai::ValidLists lists{validP1List, validP2List};
    ai::probe(board, lists, striker->visualObject->transform()->position(), slider, shots);
}

void ComputerStriker::isAIWorkingPhase3() {
    StrikerController& s = *striker;
    aiDist = 0;
    isAiFinalPhase = true;
    const AI_Shot* best = ai::choose(shots);
    if (best) {
        moveTo(best->sliderPos);
        if (s.visualObject) {
            Transform* t = s.visualObject->transform();
            float from = t->eulerAngles().y;
            // A steady hand, not a machine: a hair of aim error keeps the physics, which repeat
            // exactly, from playing the same shot on the same board for ever.
            float aim = directionToHeading(best->direction) + Random::range(-kAimErrorDegrees, kAimErrorDegrees);
            float to = from + wrapDegrees(aim - from);
            Tweens::rotate(t, {0, to, 0}, 0.5f);
        }
        aiDist = best->distance;
    } else if (s.visualObject && s.strikerBaseMover && s.strikerBaseMover->baseMoverSlider) {
        // The sweep left the striker at its last stop, 1.25. If no man lies there it stays, and it
        // keeps its present heading in either case.
        ai::SearchBoard b = searchBoard();
        if (ai::overlapsAMan(b, s.visualObject->transform()->position())) {
            // No shot found and a man lies under the last sample: shoot from the first free one.
            for (float x = -1.35f; x < 1.35f; x += 0.2f) {
                Vec3 p = s.visualObject->transform()->position();
                if (!ai::overlapsAMan(b, {x, p.y, p.z})) {
                    moveTo(x);
                    break;
                }
            }
        }
    }
    Debug::log("DISTANCE : " + floatText(aiDist));
    // Distance sets the power. Anything above 1.5 times maxDist drops to maxDist, a value between
    // the two passes unchanged, and zero, which means no shot was found, becomes half. With a
    // maxDist of 2, 3.5 becomes 2, 2.8 stays 2.8 and 0 becomes 1.
    if (aiDist > 1.5f * s.maxDist)
        aiDist = s.maxDist;
    else if (aiDist == 0)
        aiDist = 0.5f * s.maxDist;
    s.thrust = aiDist * float(s.scaleMultiplyer) * float(s.thrustMultiplyer);
    cancelInvoke("isAIWorkingPhase4");
    invoke("isAIWorkingPhase4", 2.0f, [this] { isAIWorkingPhase4(); });
}

// Every route ends here, with the thrust already set by the step that showed the shot. Only a plan
// sets the heading again; a swept shot or the bot's leaves as its tween left it.
void ComputerStriker::isAIWorkingPhase4() {
    StrikerController& s = *striker;
    isAiFinalPhase = false;
    s.isStrikerBlocked = false;
    if (hasPlan && s.visualObject) {
        // Exactly the facing the plan played, not the tween's last step toward it.
        Tweens::kill(s.visualObject);
        s.visualObject->transform()->setEulerAngles({0, plan.shot.headingDeg, 0});
    }
    hasPlan = false;
    s.shoot(s.thrust, false);
}

// ---- the online bot's turn ----

void ComputerStriker::isHOPWorkingPhase1() {
    moveTo(0);
    isHOPWorkingPhase2();
}

// The whole search inside this frame, from the 30 spots of the baseline the bot stands on.
void ComputerStriker::isHOPWorkingPhase2() {
    shots = {};
    const ai::SearchBoard board = searchBoard();
    if (striker->visualObject && board.world) {
        const Vec3 at = striker->visualObject->transform()->position();
        std::vector<Vec3> samples;
        // Only x differs between the samples; height and depth are those of the striker where it
        // stands.
        for (float x : sliderOPList) samples.push_back({x, at.y, at.z});
        const PhysicsWorld* w = board.world;
        const ai::SphereCast cast = [w](Vec3 o, float r, Vec3 d) { return w->sphereCast(o, r, d); };
        shots = ai::botSearch(board, {validP1List, validP2List}, samples, cast);
    }
    // Raised before the first call, because animateStriker returns at once without it.
    isStrikerAnimating = true;
    animateStriker();
    cancelInvoke("isHOPWorkingPhase3");
    // The search is already finished by now, so these 1 to 3 seconds only give the wandering time
    // to be seen.
    invoke("isHOPWorkingPhase3", Random::range(1.0f, 3.0f), [this] { isHOPWorkingPhase3(); });
}

// The wandering: a spot of the baseline at random every 0.2 to 1 s, as a person trying places.
void ComputerStriker::animateStriker() {
    if (!isStrikerAnimating || sliderOPList.empty()) return;
    // The index needs an integer range that leaves out its upper end: 30 spots give 0 to 29.
    moveTo(sliderOPList[size_t(Random::range(0, int(sliderOPList.size())))]);
    cancelInvoke("animateStriker");
    invoke("animateStriker", Random::range(0.2f, 1.0f), [this] { animateStriker(); });
}

void ComputerStriker::isHOPWorkingPhase3() {
    StrikerController& s = *striker;
    // The wandering stops before anything else, or a pending step could carry the striker off the
    // chosen spot before the shot.
    isStrikerAnimating = false;
    cancelInvoke("animateStriker");
    aiDist = 0;
    isAiFinalPhase = true;
    if (const AI_Shot* best = ai::botChoice(shots)) {
        // The slider's value is the striker's x: the striker glides to the chosen sample's spot.
        moveTo(best->strikerPos.x);
        if (s.visualObject) {
            Transform* t = s.visualObject->transform();
            const float from = t->eulerAngles().y;
            // No random error is added here, unlike in isAIWorkingPhase3: the bot turns straight
            // to the direction it found.
            const float to = from + wrapDegrees(directionToHeading(best->direction) - from);
            Tweens::rotate(t, {0, to, 0}, 0.5f);
        }
        aiDist = best->distance;
    }
    Debug::log("DISTANCE : " + floatText(aiDist));
    // The same limits as in isAIWorkingPhase3. With no shot found, the bot plays from wherever its
    // wandering ended, at half of maxDist and with its present heading.
    if (aiDist > 1.5f * s.maxDist)
        aiDist = s.maxDist;
    else if (aiDist == 0)
        aiDist = 0.5f * s.maxDist;
    s.thrust = aiDist * float(s.scaleMultiplyer) * float(s.thrustMultiplyer);
    cancelInvoke("isAIWorkingPhase4");
    invoke("isAIWorkingPhase4", 2.0f, [this] { isAIWorkingPhase4(); });
}
