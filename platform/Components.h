#pragma once
// The engine's built-in components for the world: camera, sprites, colliders, bodies, sound.
#include <string>

#include "platform/AudioDevice.h"
#include "platform/Object.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

// Orthographic, looking straight down (-y). The object's heading turns the view: at heading 0
// screen-up is world +z and screen-right is world +x.
class Camera : public Component {
public:
    float orthographicSize = 5.0f;  // half the view height in world units
    float nearClipPlane = 0.3f;
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
    int depth = 0;

    void awake() override;
    void onDestroy() override;
    float pixelsPerUnit() const;
    Vec2 worldToScreenPoint(Vec3 world) const;
    // The world point under a screen pixel, `distance` below the camera.
    Vec3 screenToWorldPoint(Vec2 screen, float distance) const;
    Vec3 screenToWorldPoint(Vec2 screen) const { return screenToWorldPoint(screen, nearClipPlane); }
    Vec3 viewRight() const;
    Vec3 viewUp() const;
    // The turn of the picture about the view axis, in degrees.
    float heading() const;
};

// A flat picture lying on the board: `size` spans local x (width) and local z (height).
class SpriteRenderer : public Component {
public:
    std::string picture;  // empty: a plain rectangle of `color`
    Vec2 size{1, 1};
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;
};

class Rigidbody;

// A round spot on the board that takes the pointer (press, drag, release) without being a
// physics collider, so casts never meet it.
class TouchArea : public Component {
public:
    float radius = 0.5f;  // world units
};

// Owns the object's body in the scene's physics world. A Rigidbody on the same object makes it
// dynamic; otherwise it is fixed. Bodies follow positions set by code and drive the transform.
class Collider : public Component {
public:
    explicit Collider(ShapeDesc shape) : shape_(shape) {}
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool t);
    MaterialId material() const { return material_; }
    void setMaterial(MaterialId m);
    const ShapeDesc& shape() const { return shape_; }
    // Radius of the body as made, the object's scale included.
    float worldRadius() const;
    BodyId body() const { return body_; }
    PhysicsWorld* world() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Creates the body if the scene has a physics world and the body is not there yet.
    void ensureBody();
    bool pushPose();   // transform -> body, when code moved the object; true if it did
    void pullPose();   // body -> transform, after a step
    std::uint64_t syncedPose = ~0ull;

private:
    ShapeDesc shape_;
    bool trigger_ = false;
    MaterialId material_ = kDefaultMaterial;
    BodyId body_ = kNoBody;
    PhysicsWorld* bodyWorld_ = nullptr;
};

class CapsuleCollider : public Collider {
public:
    CapsuleCollider(float radius, float height) : Collider(make(radius, height)) {}
    static ShapeDesc make(float radius, float height) {
        ShapeDesc s;
        s.kind = ShapeKind::Capsule;
        s.radius = radius;
        s.height = height;
        return s;
    }
};

class BoxCollider : public Collider {
public:
    explicit BoxCollider(Vec3 size) : Collider(make(size)) {}
    static ShapeDesc make(Vec3 size) {
        ShapeDesc s;
        s.kind = ShapeKind::Box;
        s.halfExtents = size * 0.5f;
        return s;
    }
};

class Rigidbody : public Component {
public:
    float mass() const;
    void setMass(float m);
    float drag() const { return drag_; }
    void setDrag(float d);
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    // A continuous force for the next physics step.
    void addForce(Vec3 force);

private:
    friend class Collider;
    Collider* collider() const;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
};

// Plays clips on the engine's audio device; every play is logged with its clip and volume.
class AudioSource : public Component {
public:
    ClipPtr clip;
    bool loop = false;
    float volume = 1.0f;

    void play();
    void stop();
    bool isPlaying() const;
    void playOneShot(const ClipPtr& c, float vol = 1.0f);
    void setVolume(float v);
    void onDestroy() override { stop(); }

private:
    VoiceId voice_ = kNoVoice;
};

}  // namespace engine
