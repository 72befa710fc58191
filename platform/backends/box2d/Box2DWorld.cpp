/*
 * Solves the contacts of solid bodies in a Box2D world that mirrors the base class's body list. A
 * change to the solid set only drops the mirror; beginStep() builds it again, and each substep()
 * steps it and copies positions and velocities back into bodies_. Pose, velocity and mass changes
 * go straight through while the mirror stands; otherwise build() picks them up from bodies_.
 * During a step Box2D calls PreSolve(), which sets the contact's materials and reports the touch.
 * A body's id is its index in both bodies_ and b2_.
 */
#include "platform/backends/box2d/Box2DWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/physics/PlanarWorld.h"

namespace engine {
namespace {

constexpr float kScale = 8.0f;  // Box2D metres per unit; a power of two
constexpr float kUnit = 1.0f / kScale;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

class Box2DWorldImpl final : public PlanarWorld, public b2ContactListener {
public:
    // Box2D asks before solving every touching contact: the averaged materials, and a touch.
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        const BodyId a = BodyId(contact->GetFixtureA()->GetBody()->GetUserData().pointer);
        const BodyId b = BodyId(contact->GetFixtureB()->GetBody()->GetUserData().pointer);
        const PhysicsMaterial& ma = mat(bodies_[std::size_t(a)].material);
        const PhysicsMaterial& mb = mat(bodies_[std::size_t(b)].material);
        // Replaces the zeros that build() gives the fixtures: bounciness 0.2 against 0.6
        // restitutes 0.4.
        contact->SetRestitution(0.5f * (ma.bounciness + mb.bounciness));
        contact->SetFriction(std::max(0.0f, 0.5f * (ma.dynamicFriction + mb.dynamicFriction)));
        // The threshold is a speed, so it is scaled like every length.
        contact->SetRestitutionThreshold(planar::kRestitutionThreshold * kScale);
        touched(a, b);
    }

private:
    static b2Vec2 toB2(Vec3 v) { return b2Vec2(v.x * kScale, v.z * kScale); }
    // Our heading turns +z toward +x; Box2D's angle turns its x (our x) toward its y (our z).
    static float angleOf(const Body& b) { return b.shape.kind == ShapeKind::Box ? -b.heading * kDeg2Rad : 0.0f; }
    // Null for a body that is not solid, and for every id while the mirror is dropped.
    b2Body* b2Of(BodyId id) const { return std::size_t(id) < b2_.size() ? b2_[std::size_t(id)] : nullptr; }

    // The solid bodies changed: Box2D's world is made again from ours at the next step.
    void solidsChanged() override { drop(); }
    void solverReset() override { drop(); }
    void poseChanged(BodyId id) override {
        if (b2Body* p = b2Of(id)) p->SetTransform(toB2(bodies_[std::size_t(id)].centre), angleOf(bodies_[std::size_t(id)]));
    }
    void velocityChanged(BodyId id) override {
        if (b2Body* p = b2Of(id)) p->SetLinearVelocity(toB2(bodies_[std::size_t(id)].velocity));
    }
    void massChanged(BodyId id) override {
        if (b2Body* p = b2Of(id); p && bodies_[std::size_t(id)].dynamic) setMassOf(p, bodies_[std::size_t(id)].mass);
    }
    void beginStep(float, float) override {
        if (!box2d_) build();
    }

    void substep(float h) override {
        // With no solid body there is nothing to solve, and the loop below still moves the rest.
        if (hasSolids_) box2d_->Step(h, kVelocityIterations, kPositionIterations);
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            Body& b = bodies_[i];
            if (!b.moves()) continue;
            if (b2Body* p = b2_[i]) {
                const b2Vec2 x = p->GetPosition(), v = p->GetLinearVelocity();
                // Only the plane's two axes are copied back; the centre's y stays as it was.
                b.centre.x = x.x * kUnit;
                b.centre.z = x.y * kUnit;
                b.velocity.x = v.x * kUnit;
                b.velocity.z = v.y * kUnit;
            } else {
                // A moving body without a Box2D counterpart meets no contacts, so it goes straight
                // on: velocity 2 over h = 0.01 adds 0.02.
                b.centre = b.centre + b.velocity * h;
            }
        }
    }

    void drop() {
        // The world owns the bodies, so these pointers would dangle once it is reset.
        b2_.clear();
        box2d_.reset();
    }

    static void setMassOf(b2Body* p, float mass) {
        b2MassData md;
        md.mass = mass;
        md.center.SetZero();
        // No rotational inertia is needed, as build() fixes every body's rotation.
        md.I = 0.0f;
        p->SetMassData(&md);
    }

    void build() {
        box2d_.emplace(b2Vec2(0.0f, 0.0f));
        box2d_->SetAllowSleeping(true);
        box2d_->SetWarmStarting(false);
        box2d_->SetContinuousPhysics(true);
        box2d_->SetAutoClearForces(false);
        box2d_->SetContactListener(this);
        hasSolids_ = false;
        b2_.assign(bodies_.size(), nullptr);
        for (std::size_t i = 0; i < bodies_.size(); ++i) {
            Body& b = bodies_[i];
            if (!b.solid()) continue;
            b2BodyDef def;
            def.type = b.dynamic ? b2_dynamicBody : b2_staticBody;
            def.position = toB2(b.centre);
            def.angle = angleOf(b);
            def.fixedRotation = true;
            def.allowSleep = true;
            def.bullet = b.dynamic;
            if (b.dynamic) def.linearVelocity = toB2(b.velocity);
            def.userData.pointer = std::uintptr_t(i);
            b2Body* p = box2d_->CreateBody(&def);
            b2_[i] = p;
            b2FixtureDef fd;
            fd.density = 0.0f;
            fd.friction = 0.0f;
            fd.restitution = 0.0f;
            fd.restitutionThreshold = planar::kRestitutionThreshold * kScale;
            b2CircleShape circle;
            b2PolygonShape box;
            if (b.shape.kind == ShapeKind::Box) {
                // Box2D rounds a polygon by its skin: the faces stand where ours are.
                const float hx = std::max(b.shape.halfExtents.x * kScale - b2_polygonRadius, 0.5f * b2_linearSlop);
                // A half extent of 0.5 becomes 4 - 0.01 = 3.99; one thinner than the skin stops at
                // half the slop, never at zero or below.
                const float hz = std::max(b.shape.halfExtents.z * kScale - b2_polygonRadius, 0.5f * b2_linearSlop);
                box.SetAsBox(hx, hz);
                fd.shape = &box;
            } else {
                // The floor keeps a zero radius from making a degenerate circle.
                circle.m_radius = std::max(b.shape.radius, 1e-4f) * kScale;
                fd.shape = &circle;
            }
            // Box2D clones the shape, so the local circle and box may go out of scope.
            p->CreateFixture(&fd);
            // The fixture's density is zero and gives no mass, so it is set explicitly here.
            if (b.dynamic) setMassOf(p, b.mass);
            hasSolids_ = true;
        }
    }

    std::optional<b2World> box2d_;
    std::vector<b2Body*> b2_;  // by body id, while it is a solid body of the current Box2D world
    bool hasSolids_ = false;
};

}  // namespace

std::unique_ptr<PhysicsWorld> createBox2DWorld() { return std::make_unique<Box2DWorldImpl>(); }

}  // namespace engine
