#pragma once
// A carrom board built straight from scenes/BoardGeometry.h in a PhysicsWorld, for the physics
// tests and benchmarks (no engine objects, no scene). Header-only, no test framework.
#include <memory>
#include <vector>

#include "platform/backends/bullet/BulletWorld.h"
#include "scenes/BoardGeometry.h"

namespace physics_test {

constexpr float kY = board::kPieceY;  // the height of every piece's centre

using namespace engine;

struct PhysicsBoard {
    std::unique_ptr<PhysicsWorld> world;
    MaterialId strikerMat = kDefaultMaterial, manMat = kDefaultMaterial, groundMat = kDefaultMaterial,
               cushionMat = kDefaultMaterial;
    std::vector<BodyId> cushions;  // bottom, top, left, right
    std::vector<BodyId> pockets;   // PT1 .. PT4
    std::vector<BodyId> men;
    BodyId striker = kNoBody;

    explicit PhysicsBoard(bool withGround = true) : world(createBulletWorld()) {
        strikerMat = world->createMaterial(board::kStrikerMaterial);
        manMat = world->createMaterial(board::kManMaterial);
        groundMat = world->createMaterial(board::kBoardMaterial);
        cushionMat = world->createMaterial(board::kCushionMaterial);
        world->setGround(groundMat, withGround ? board::kGroundGravity : 0.0f);
        for (const auto& c : board::kCushions) {
            BodyDesc d;
            d.name = c.name;
            d.tag = board::kBoundaryTag;
            d.position = c.centre;
            d.shape.kind = ShapeKind::Box;
            d.shape.halfExtents = c.halfExtents;
            d.material = cushionMat;
            cushions.push_back(world->addBody(d));
        }
        for (const auto& p : board::kPockets) {
            BodyDesc d;
            d.name = p.name;
            d.tag = board::kPocketTag;
            d.position = p.centre;
            d.shape.kind = ShapeKind::Capsule;
            d.shape.radius = board::kPocketTriggerRadius;
            d.shape.height = board::kPocketTriggerHeight;
            d.isTrigger = true;
            pockets.push_back(world->addBody(d));
        }
    }

    BodyId addMan(float x, float z, const char* name = "Man") {
        BodyDesc d;
        d.name = name;
        d.tag = board::kCoinTag;
        d.position = {x, board::kPieceY, z};
        d.shape.kind = ShapeKind::Capsule;
        d.shape.radius = board::kManRadius;
        d.shape.height = board::kPieceCapsuleHeight;
        d.dynamic = true;
        d.mass = board::kManMass;
        d.linearDamping = board::kManDamping;
        d.material = manMat;
        BodyId id = world->addBody(d);
        men.push_back(id);
        return id;
    }

    BodyId addStriker(float x, float z) {
        BodyDesc d;
        d.name = "Striker";
        d.tag = board::kStrikerTag;
        d.position = {x, board::kPieceY, z};
        d.shape.kind = ShapeKind::Capsule;
        d.shape.radius = board::kStrikerRadius;
        d.shape.height = board::kPieceCapsuleHeight;
        d.dynamic = true;
        d.mass = board::kStrikerMass;
        d.linearDamping = board::kStrikerDamping;
        d.material = strikerMat;
        striker = world->addBody(d);
        return striker;
    }

    void addOpeningLayout() {
        for (const Vec3& p : board::kOpeningLayout) addMan(p.x, p.z);
    }

    // The game's shot: a force along the heading for one step.
    void shoot(BodyId body, float headingDeg, float thrust) {
        world->addForce(body, headingToDirection(headingDeg) * thrust);
    }

    void step(int n = 1) {
        for (int i = 0; i < n; ++i) world->step(board::kPhysicsStep);
    }

    // Every enabled dynamic body slower than the rest threshold.
    bool allStill() const {
        for (BodyId id : men)
            if (world->enabled(id) && world->velocity(id).sqrMagnitude() >= board::kRestSpeedSqr) return false;
        if (striker != kNoBody && world->enabled(striker) &&
            world->velocity(striker).sqrMagnitude() >= board::kRestSpeedSqr)
            return false;
        return true;
    }
};

}  // namespace physics_test
