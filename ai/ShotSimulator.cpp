/*
 * Plays a shot by rebuilding the board in a physics world, releasing the striker and running
 * frames until the pieces rest or a limit is hit. Each frame is a batch of fixed steps, whose
 * contacts decide who falls, followed by the once-a-frame work: gliding men home, testing for the
 * end, sliding a pocketed striker. That work doesn't move bodies itself; it leaves positions in
 * glideAt and strikerAt, which are written to the world just before the next step. Contacts name
 * bodies by id, so the tags recorded during the build lead back to men and pockets.
 */
#include "ai/ShotSimulator.h"

#include <algorithm>
#include <cstddef>

using engine::BodyId;
using engine::PhysicsWorld;
using engine::Vec3;

namespace ai {

// Player 0 has the first baseline and any other value the second; x is used as given, without
// clamping.
Vec3 ShotSimulator::strikerSpot(int shooter, float x) const {
    const BoardModel& m = *model_;
    return {x, m.pieceY, m.baselineZ[shooter == 0 ? 0 : 1]};
}

void ShotSimulator::prepare() {
    if (!world_ && model_->makeWorld) world_ = model_->makeWorld();
}

ShotResult ShotSimulator::play(const BoardState& board, const PlannedShot& shot, const SimOptions& o) {
    const BoardModel& m = *model_;
    ShotResult r;
    // The world is reset before the bodies are added, since ids and materials below are collected
    // afresh for each play.
    if (world_) world_->reset();
    else if (m.makeWorld) world_ = m.makeWorld();
    if (!world_) return r;
    PhysicsWorld* w = world_.get();

    // The world as the scene makes it: materials, then the fixed bodies, the men, the strikers.
    const auto& mats = board.materials.empty() ? m.materials : board.materials;
    std::vector<engine::MaterialId> matId;
    for (const engine::PhysicsMaterial& pm : mats) matId.push_back(w->createMaterial(pm));
    // Descriptions hold indices into the material list, not world ids, so each is translated here;
    // a negative or too large index gives the default material.
    auto material = [&](engine::MaterialId index) {
        return index >= 0 && std::size_t(index) < matId.size() ? matId[std::size_t(index)] : engine::kDefaultMaterial;
    };
    if (m.groundMaterial >= 0) w->setGround(material(m.groundMaterial), m.groundGravity);

    enum class Role : std::uint8_t { Fixed, Pocket, Man, Striker, IdleStriker };
    // The index is the man's number, the pocket's place in pocketCentre or the player; it is -1
    // for other fixed bodies.
    struct Tag {
        Role role = Role::Fixed;
        int index = -1;
    };
    std::vector<Tag> tags;
    // Ids serve as indices, so the table grows to fit the largest; a refused body (negative id) is
    // not recorded.
    auto remember = [&](BodyId id, Tag t) {
        if (id < 0) return;
        if (std::size_t(id) >= tags.size()) tags.resize(std::size_t(id) + 1);
        tags[std::size_t(id)] = t;
    };
    std::vector<Vec3> pocketCentre;
    for (const engine::BodyDesc& f : m.fixed) {
        engine::BodyDesc d = f;
        d.material = material(f.material);
        BodyId id = w->addBody(d);
        bool pocket = d.tag == m.pocketTag;
        remember(id, {pocket ? Role::Pocket : Role::Fixed, pocket ? int(pocketCentre.size()) : -1});
        if (pocket) pocketCentre.push_back(d.position);
    }
    std::array<BodyId, rules::kMen> man{};
    for (int i = 0; i < rules::kMen; ++i) {
        const ManSnapshot& s = board.men[std::size_t(i)];
        engine::BodyDesc d = m.man;
        d.position = s.pos;
        d.mass = s.mass;
        d.material = material(m.man.material);
        // A man who is gone still gets a body, only disabled, so man[i] stands for man i
        // throughout. One on his way home is a trigger.
        d.enabled = s.body != ManBody::Gone;
        d.isTrigger = s.body == ManBody::Returning;
        man[std::size_t(i)] = w->addBody(d);
        remember(man[std::size_t(i)], {Role::Man, i});
        r.pos[std::size_t(i)] = s.pos;
        r.onBoard[std::size_t(i)] = s.body == ManBody::Solid;
    }
    // Men on their way home, and where they are on that way.
    std::array<bool, rules::kMen> returning{};
    std::array<Vec3, rules::kMen> glideAt{};
    for (int i = 0; i < rules::kMen; ++i) {
        returning[std::size_t(i)] = board.men[std::size_t(i)].body == ManBody::Returning;
        glideAt[std::size_t(i)] = board.men[std::size_t(i)].pos;
    }
    const int shooter = shot.shooter == 0 ? 0 : 1;
    BodyId striker = engine::kNoBody;
    for (int p = 0; p < 2; ++p) {
        engine::BodyDesc d = m.striker;
        d.position = p == shooter ? strikerSpot(p, shot.x) : board.strikerPos[p];
        d.mass = board.strikerMass;
        d.material = material(m.striker.material);
        d.isTrigger = true;
        // The shooter's striker is enabled even if the board has it absent. The other one stays a
        // trigger for the whole shot.
        d.enabled = board.strikerPresent[p] || p == shooter;
        BodyId id = w->addBody(d);
        remember(id, {p == shooter ? Role::Striker : Role::IdleStriker, p});
        if (p == shooter) striker = id;
    }
    // The release: the striker turns solid and takes the force along its facing for one step.
    w->setTrigger(striker, false);
    // By the reckoning of Mechanics::speedOf, a thrust of 7200 on a mass of 2.4 with a step of
    // 1/300 s gives 7200 / 300 / 2.4 = 10 units/s.
    w->addForce(striker, engine::headingToDirection(shot.headingDeg) * shot.thrust);

    std::array<bool, rules::kMen> fallen{};
    // A pocketed striker slides into the hole once a frame, the first step at once.
    struct Slide {
        bool on = false;
        float elapsed = 0.0f;
        Vec3 to{};
    } slide;
    Vec3 strikerAt = strikerSpot(shooter, shot.x);
    bool strikerMoved = false;
    // The share k is taken of the way still left, not of the whole way, so the slide runs ahead of
    // a linear one. With a fall time of five frames k is 0.2, 0.4, 0.6, 0.8, 1, and 0.8, 0.48,
    // 0.19, 0.04 and 0 of the way remain. A fall time of zero goes straight to the hole.
    auto slideStep = [&] {
        const float dur = m.strikerFallTime;
        if (slide.elapsed < dur) {
            slide.elapsed += m.frame;
            float k = std::clamp(slide.elapsed / dur, 0.0f, 1.0f);
            strikerAt = strikerAt + (slide.to - strikerAt) * k;
            strikerMoved = true;
            if (slide.elapsed < dur) return;
        }
        strikerAt = slide.to;
        strikerMoved = true;
        w->setVelocity(striker, {});
        slide.on = false;
    };
    auto tagOf = [&](BodyId id) { return id >= 0 && std::size_t(id) < tags.size() ? tags[std::size_t(id)] : Tag{}; };

    std::array<bool, rules::kMen> glideMoved{};
    std::vector<engine::ContactEvent> events;
    const int maxFrames = int(o.maxSeconds / m.frame) + 1;
    float thrustedAt = m.minShotSeconds;  // when the first check of moving men comes
    bool thrusted = false;
    int frame = 0;
    bool stop = false;
    bool ended = false;
    const bool watchClock = o.deadline != std::chrono::steady_clock::time_point::max();
    for (; frame < maxFrames && !stop; ++frame) {
        if (o.abort && o.abort->load(std::memory_order_relaxed)) break;
        // The clock is read on every eighth frame, starting with frame 0, so a deadline already
        // past ends the play before any step.
        if (watchClock && (frame & 7) == 0 && std::chrono::steady_clock::now() >= o.deadline) break;
        for (int s = 0; s < m.stepsPerFrame; ++s) {
            for (int i = 0; i < rules::kMen; ++i)
                if (glideMoved[std::size_t(i)]) {
                    // Written once and the flag cleared, so the later steps of the frame don't put
                    // the man back.
                    w->setPosition(man[std::size_t(i)], glideAt[std::size_t(i)]);
                    glideMoved[std::size_t(i)] = false;
                }
            if (strikerMoved) {
                w->setPosition(striker, strikerAt);
                strikerMoved = false;
            }
            w->step(m.step);
            ++r.steps;
            // Read back after each step, so that a slide begun by one of this step's contacts
            // starts from where the striker now is.
            strikerAt = w->position(striker);
            events.clear();
            w->drainEvents(events);
            for (const engine::ContactEvent& ev : events) {
                Tag a = tagOf(ev.a), b = tagOf(ev.b);
                // A pocket first; else the striker first.
                if (b.role == Role::Pocket || (a.role != Role::Pocket && b.role == Role::Striker)) std::swap(a, b);
                if (ev.kind == engine::ContactKind::TriggerEnter && a.role == Role::Pocket) {
                    if (b.role == Role::Man && !fallen[std::size_t(b.index)] && !returning[std::size_t(b.index)]) {
                        BodyId id = man[std::size_t(b.index)];
                        fallen[std::size_t(b.index)] = true;
                        // Kept now, because the final pass reads positions only for men on the
                        // board.
                        r.pos[std::size_t(b.index)] = w->position(id);
                        r.onBoard[std::size_t(b.index)] = false;
                        w->setVelocity(id, {});
                        w->setTrigger(id, true);
                        if (board.men[std::size_t(b.index)].type == rules::QUEEN) w->setEnabled(id, false);
                        r.dropped.push_back(b.index);
                    } else if (b.role == Role::Striker) {
                        w->setVelocity(striker, {});
                        r.strikerPocketed = true;
                        slide = {true, 0.0f, pocketCentre[std::size_t(a.index)]};
                        slideStep();
                        // The remaining contacts of this step are still handled before the loops
                        // are left. The result counts as finished, with seconds covering only the
                        // whole frames before this one.
                        if (o.stopAtStrikerFoul) stop = true;
                    }
                } else if (ev.kind == engine::ContactKind::CollisionEnter && a.role == Role::Striker && b.role == Role::Man &&
                           r.firstTouched < 0) {
                    r.firstTouched = b.index;
                }
            }
            if (stop) break;
        }
        if (stop) break;
        // Once a frame, in the order the frame runs them: the men gliding home, the striker's watch
        // for the end of the shot, then the slide of a pocketed striker (twice in the frame it
        // began: a task started mid-frame runs again with the frame's tasks).
        for (int i = 0; i < rules::kMen; ++i) {
            if (!returning[std::size_t(i)]) continue;
            Vec3& p = glideAt[std::size_t(i)];
            const Vec3 home = board.men[std::size_t(i)].home;
            // Arrival is judged before this frame's move. With a glide of 0.1 a man 1 unit away is
            // 0.9 away after one frame and 0.81 after two, so he never quite gets there and needs
            // the tolerance.
            if ((p - home).sqrMagnitude() < m.arrivedSqr) {
                returning[std::size_t(i)] = false;
                r.onBoard[std::size_t(i)] = true;
                w->setTrigger(man[std::size_t(i)], false);
            }
            p = p + (home - p) * m.homeGlide;
            glideMoved[std::size_t(i)] = true;
        }
        const float t = float(frame + 1) * m.frame;
        auto speed2 = [&](BodyId id) { return w->velocity(id).sqrMagnitude(); };
        // A returning man counts as moving whatever his velocity, since his position is set
        // directly; slide.on is tested beside this call for the same reason.
        auto allStill = [&] {
            if (speed2(striker) != 0.0f) return false;
            for (int i = 0; i < rules::kMen; ++i)
                if (returning[std::size_t(i)] || (r.onBoard[std::size_t(i)] && speed2(man[std::size_t(i)]) != 0.0f))
                    return false;
            return true;
        };
        if (ended) {
            // After the end the striker is out of play; the men may still creep to a stop.
            bool still = true;
            for (int i = 0; i < rules::kMen && still; ++i)
                if (r.onBoard[std::size_t(i)] && speed2(man[std::size_t(i)]) != 0.0f) still = false;
            stop = still;
        } else if (!o.toFullStop && !slide.on && allStill()) {
            // Nothing moves and nothing will: this is where the shot ends, whenever it is called.
            r.seconds = t;
            ended = stop = true;
        } else if (thrusted && speed2(striker) < m.strikerRestSpeedSqr) {
            // Limits and speeds are both squared. Men still gliding home are not on the board yet
            // and don't hold up the end.
            bool rested = true;
            for (int i = 0; i < rules::kMen && rested; ++i)
                if (r.onBoard[std::size_t(i)] && speed2(man[std::size_t(i)]) > m.manRestSpeedSqr) rested = false;
            if (rested) {
                r.seconds = t;
                ended = true;
                if (!o.toFullStop) {
                    stop = true;
                } else {
                    // As a trigger the striker no longer stops men that are still creeping, and
                    // seconds keeps the moment the shot was called over.
                    w->setTrigger(striker, true);
                    w->setVelocity(striker, {});
                }
            }
        }
        if (slide.on) slideStep();
        // The watch starts a second after the release, and waits a second more while men move.
        if (!thrusted && t + 1e-6f >= thrustedAt) {
            // If men move at the first check, at 1 s say, and at 2 s but not at 3 s, the watch
            // starts at 3 s and can end the shot from the next frame on. The small tolerance above
            // absorbs rounding in t.
            bool moving = false;
            for (int i = 0; i < rules::kMen; ++i)
                if (speed2(man[std::size_t(i)]) >= m.strikerRestSpeedSqr) moving = true;
            if (moving)
                thrustedAt += 1.0f;
            else
                thrusted = true;
        }
    }
    // Fallen men keep the spot where they fell, and men who never reached home the position they
    // had at the start.
    for (int i = 0; i < rules::kMen; ++i)
        if (r.onBoard[std::size_t(i)]) r.pos[std::size_t(i)] = w->position(man[std::size_t(i)]);
    r.strikerPos = w->position(striker);
    if (!ended) r.seconds = float(frame) * m.frame;
    // False after an abort, a passed deadline or the last frame, even if the shot had been called
    // over but men were still creeping.
    r.finished = stop;
    return r;
}

}  // namespace ai
