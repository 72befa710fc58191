/*
 * Connects world components to the running engine, its physics world and its audio device. A
 * collider makes its body on demand from the object's name, tag, pose, scale and Rigidbody, and a
 * remembered pose version then tells whether the transform has moved since the two last agreed.
 * Rigidbody works through the collider on the same object, keeping mass and drag itself so that a
 * body made later starts with them. Cameras register with the engine on waking and use its view
 * size to convert between world and screen, while a sound source remembers the voice of its last
 * play().
 */
#include "platform/Components.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Preferences.h"

namespace engine {

// ---- Camera ----

void Camera::awake() { Engine::current().registerCamera(this); }
void Camera::onDestroy() { Engine::current().unregisterCamera(this); }

float Camera::pixelsPerUnit() const {
    // A size of 5 in a view 1000 pixels high gives 1000 / 10 = 100 pixels per unit. The floor of
    // 1e-4 keeps a zero or negative size from breaking the division.
    return float(Engine::current().viewHeight()) / (2.0f * std::max(orthographicSize, 1e-4f));
}

float Camera::heading() const {
    Vec3 e = transform()->eulerAngles();
    return e.y - e.z;  // looking down, a roll about the view axis turns the picture like a yaw
}
Vec3 Camera::viewUp() const { return headingToDirection(heading()); }
Vec3 Camera::viewRight() const { return headingToDirection(heading() + 90.0f); }

Vec2 Camera::worldToScreenPoint(Vec3 world) const {
    const Engine& e = Engine::current();
    Vec3 rel = world - transform()->position();
    float ppu = pixelsPerUnit();
    float u = rel.dot(viewRight());
    float v = rel.dot(viewUp());
    // Screen y grows downward, so the up part is subtracted. In an 800 by 1000 view at 100 pixels
    // per unit and heading 0, a point 1 unit along +x and 2 along +z from the camera lands at
    // (500, 300).
    return {e.screenWidth() * 0.5f + u * ppu, e.viewHeight() * 0.5f - v * ppu};
}

Vec3 Camera::screenToWorldPoint(Vec2 screen, float distance) const {
    const Engine& e = Engine::current();
    float ppu = pixelsPerUnit();
    float u = (screen.x - e.screenWidth() * 0.5f) / ppu;
    float v = (e.viewHeight() * 0.5f - screen.y) / ppu;
    Vec3 p = transform()->position() + viewRight() * u + viewUp() * v;
    p.y = transform()->position().y - distance;
    return p;
}

// ---- Collider ----

PhysicsWorld* Collider::world() const {
    Scene* s = gameObject() ? gameObject()->scene() : nullptr;
    return s ? s->physics() : nullptr;
}

void Collider::ensureBody() {
    // Repeated calls are harmless. Without a physics world, or on a destroyed object, body_ stays
    // empty and a later call tries again.
    if (body_ != kNoBody) return;
    PhysicsWorld* w = world();
    if (!w || gameObject()->isDestroyed()) return;
    BodyDesc d;
    d.name = gameObject()->name();
    d.tag = gameObject()->tag();
    d.position = transform()->position();
    d.headingDeg = transform()->eulerAngles().y;
    d.shape = shape_;
    Vec3 sc = transform()->lossyScale();
    // The collider is sized by the object's scale when the body is made.
    if (shape_.kind == ShapeKind::Box) {
        d.shape.halfExtents = scaleBy(shape_.halfExtents, {std::abs(sc.x), std::abs(sc.y), std::abs(sc.z)});
    } else {
        // One radius has to serve both ground axes, so the larger scale wins: scale (2, 3, 1)
        // turns radius 0.5 and height 1 into radius 1 and height 3.
        float r = std::max(std::abs(sc.x), std::abs(sc.z));
        d.shape.radius = shape_.radius * r;
        d.shape.height = shape_.height * std::abs(sc.y);
    }
    if (Rigidbody* rb = gameObject()->rigidbody_) {
        d.dynamic = true;
        d.mass = rb->mass_;
        d.linearDamping = rb->drag_;
    }
    d.isTrigger = trigger_;
    d.material = material_;
    d.enabled = isActiveAndEnabled();
    // Engine casts this value back to a Collider for contacts and raycasts, so the body must be
    // removed before the collider is freed; onDestroy() does that.
    d.user = reinterpret_cast<std::uintptr_t>(this);
    body_ = w->addBody(d);
    bodyWorld_ = w;
    syncedPose = transform()->poseVersion();
}

float Collider::worldRadius() const {
    Vec3 sc = transform()->lossyScale();
    return shape_.radius * std::max(std::abs(sc.x), std::abs(sc.z));
}

bool Collider::pushPose() {
    if (body_ == kNoBody) return false;
    std::uint64_t v = transform()->poseVersion();
    // An unchanged version means the body already has this pose, so nothing is sent.
    if (v == syncedPose) return false;
    bodyWorld_->setPosition(body_, transform()->position());
    bodyWorld_->setHeading(body_, transform()->eulerAngles().y);
    syncedPose = v;
    return true;
}

void Collider::pullPose() {
    if (body_ == kNoBody || !gameObject()->rigidbody_) return;
    if (!bodyWorld_->enabled(body_)) return;
    transform()->setPositionFromPhysics(bodyWorld_->position(body_));
    // Taking over the new version keeps the next pushPose() from sending the body its own position
    // back.
    syncedPose = transform()->poseVersion();
}

void Collider::awake() { ensureBody(); }

void Collider::onEnable() {
    ensureBody();
    if (body_ != kNoBody) {
        // The object may have moved while disabled, so the body gets its new pose before it takes
        // part again.
        pushPose();
        bodyWorld_->setEnabled(body_, true);
    }
}

void Collider::onDisable() {
    if (body_ != kNoBody) bodyWorld_->setEnabled(body_, false);
}

void Collider::onDestroy() {
    if (body_ != kNoBody) bodyWorld_->removeBody(body_);
    body_ = kNoBody;
}

void Collider::setTrigger(bool t) {
    trigger_ = t;
    if (body_ != kNoBody) bodyWorld_->setTrigger(body_, t);
}

void Collider::setMaterial(MaterialId m) {
    material_ = m;
    if (body_ != kNoBody) bodyWorld_->setBodyMaterial(body_, m);
}

// ---- Rigidbody ----

Collider* Rigidbody::collider() const {
    auto* c = gameObject()->getComponent<Collider>();
    // Making the body here lets mass, drag, velocity and force be set before the collider has
    // woken.
    if (c) c->ensureBody();
    return c && c->body() != kNoBody ? c : nullptr;
}

float Rigidbody::mass() const {
    Collider* c = collider();
    return c ? c->world()->mass(c->body()) : mass_;
}

void Rigidbody::setMass(float m) {
    mass_ = m;
    if (Collider* c = collider()) c->world()->setMass(c->body(), m);
}

void Rigidbody::setDrag(float d) {
    drag_ = d;
    if (Collider* c = collider()) c->world()->setLinearDamping(c->body(), d);
}

Vec3 Rigidbody::velocity() const {
    Collider* c = collider();
    return c ? c->world()->velocity(c->body()) : Vec3{};
}

void Rigidbody::setVelocity(Vec3 v) {
    if (Collider* c = collider()) c->world()->setVelocity(c->body(), v);
}

void Rigidbody::addForce(Vec3 force) {
    if (Collider* c = collider()) {
        // A move made by code since the last sync reaches the body before the force does.
        c->pushPose();
        c->world()->addForce(c->body(), force);
    }
}

// ---- AudioSource ----

void AudioSource::play() {
    if (!clip) return;
    Engine& e = Engine::current();
    // Stopping the old voice leaves at most one for stop() and setVolume() to control; voices from
    // playOneShot() are not remembered.
    if (voice_ != kNoVoice) e.audio().stop(voice_);
    voice_ = e.audio().play(clip, volume, loop);
    e.recordSound({0, clip->name, volume, loop, gameObject()->name()});
}

void AudioSource::stop() {
    // The check matters because current() asserts when there is no engine.
    if (voice_ != kNoVoice && Engine::exists()) Engine::current().audio().stop(voice_);
    voice_ = kNoVoice;
}

bool AudioSource::isPlaying() const { return voice_ != kNoVoice && Engine::current().audio().isPlaying(voice_); }

void AudioSource::playOneShot(const ClipPtr& c, float vol) {
    if (!c) return;
    Engine& e = Engine::current();
    float v = std::clamp(vol * volume, 0.0f, 1.0f);
    e.audio().play(c, v, false);
    e.recordSound({0, c->name, vol, false, gameObject()->name()});
}

void AudioSource::setVolume(float v) {
    volume = v;
    if (voice_ != kNoVoice) Engine::current().audio().setVolume(voice_, v);
}

}  // namespace engine
