/*
 * Moves bursts of particles frame by frame and turns them into draw commands. play() adds a burst,
 * update() ages and moves it, and draw() or drawWorld() hand a centre and a scale to emitDraw().
 * Positions are relative to that centre, so particles in flight move along with their object.
 */
#include "platform/Particles.h"

#include <cmath>

#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace engine {

namespace {
Color hue(float h) {
    // Three overlapping ramps, cut to 0..1, give full-strength colours: h = 0 is red, 1/3 is
    // green, 2/3 is blue.
    float r = std::abs(h * 6 - 3) - 1, g = 2 - std::abs(h * 6 - 2), b = 2 - std::abs(h * 6 - 4);
    return {clamp01(r), clamp01(g), clamp01(b), 1};
}
}  // namespace

void ParticleSystem::play() {
    paused_ = false;
    playing_ = true;
    // Particles still in flight are kept, so playing again adds a second burst to them.
    emit();
}

void ParticleSystem::emit() {
    for (int i = 0; i < burst; ++i) {
        float a = Random::range(0.0f, 2 * kPi);
        // Varied speeds spread the burst over a disc instead of a thin ring.
        float s = speed * Random::range(0.4f, 1.0f);
        Color c = randomHues ? hue(Random::range(0.0f, 1.0f)) : startColor;
        particles_.push_back({{0, 0}, {std::cos(a) * s, std::sin(a) * s}, 0.0f, c, Random::range(-360.0f, 360.0f), 0.0f});
    }
}

void ParticleSystem::update() {
    if (paused_ || particles_.empty()) {
        if (playing_ && !paused_ && loop) emit();
        return;
    }
    float dt = Time::deltaTime;
    for (P& p : particles_) {
        p.age += dt;
        p.vel.y += gravity * dt;
        p.pos = p.pos + p.vel * dt;
        p.angle += p.spin * dt;
    }
    // Removing the expired ones here keeps the fade in emitDraw() from going below zero.
    std::erase_if(particles_, [&](const P& p) { return p.age >= lifetime; });
    if (particles_.empty()) {
        if (loop)
            emit();
        else
            playing_ = false;
    }
}

void ParticleSystem::emitDraw(DrawList& out, Vec2 centre, float unitPx, float alpha) const {
    for (const P& p : particles_) {
        DrawCmd cmd;
        cmd.picture = picture;
        cmd.cx = centre.x + p.pos.x * unitPx;
        cmd.cy = centre.y + p.pos.y * unitPx;
        cmd.w = cmd.h = size * unitPx;
        cmd.rotationDeg = p.angle;
        cmd.color = p.color;
        cmd.color.a *= alpha * (1.0f - p.age / lifetime);
        out.cmds.push_back(cmd);
    }
}

void ParticleSystem::draw(DrawList& out) const {
    RectTransform* r = gameObject()->rect();
    if (!r || particles_.empty()) return;
    // One unit is 100 canvas units, so a speed of 1 crosses 100 of them per second.
    emitDraw(out, r->pivotOnScreen(), r->canvasScale() * 100.0f, effectiveAlpha());
}

void ParticleSystem::drawWorld(DrawList& out) const {
    Camera* cam = Engine::current().mainCamera();
    if (!cam || particles_.empty()) return;
    emitDraw(out, cam->worldToScreenPoint(transform()->position()), cam->pixelsPerUnit(), color.a);
}

}  // namespace engine
