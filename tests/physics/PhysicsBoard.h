#pragma once
// A carrom board in a bare PhysicsWorld of either backend, built from the game scene's own
// description of it, for the physics tests and benchmarks (no engine objects, no scene).
// Header-only, no test framework.
#include <memory>
#include <vector>

#include "platform/backends/box2d/Box2DWorld.h"
#include "platform/backends/bullet/BulletWorld.h"
#include "platform/physics/PlaneWorld.h"
#include "board/BoardDescription.h"
#include "board/BoardGeometry.h"

namespace physics_test {

constexpr float kY = board::kPieceY;  // the height of every piece's centre

using namespace engine;

using WorldMaker = std::unique_ptr<PhysicsWorld> (*)();

struct Backend {
    const char* name;
    WorldMaker make;
    bool bullet;  // Bullet's own generic queries and bookkeeping can be checked too
};
inline const std::vector<Backend>& backends() {
    static const std::vector<Backend> all = {
        {"Plane", &createPlaneWorld, false}, {"Bullet", &createBulletWorld, true}, {"Box2D", &createBox2DWorld, false}};
    return all;
}

struct PhysicsBoard {
    std::unique_ptr<PhysicsWorld> world;
    MaterialId strikerMat = kDefaultMaterial, manMat = kDefaultMaterial, groundMat = kDefaultMaterial,
               cushionMat = kDefaultMaterial;
    std::vector<BodyId> cushions;  // bottom, top, left, right
    std::vector<BodyId> pockets;   // PT1 .. PT4
    std::vector<BodyId> men;
    BodyId striker = kNoBody;
    std::shared_ptr<const ai::BoardModel> model;
    std::vector<MaterialId> materials;

    // A material of the description (an index into its list; -1 the world's default).
    MaterialId material(int index) const {
        return index < 0 ? kDefaultMaterial : materials[std::size_t(index)];
    }

    // The bodies as the game scene makes them (the description the computer plans on).
    explicit PhysicsBoard(WorldMaker make, bool withGround = true)
        : world(make()), model(board::describeBoard(nullptr)) {
        for (const PhysicsMaterial& m : model->materials) materials.push_back(world->createMaterial(m));
        strikerMat = material(model->striker.material);
        manMat = material(model->man.material);
        groundMat = material(model->groundMaterial);
        world->setGround(groundMat, withGround ? model->groundGravity : 0.0f);
        for (BodyDesc d : model->fixed) {
            d.material = material(d.material);
            if (d.tag == board::kBoundaryTag) cushionMat = d.material;
            (d.tag == board::kPocketTag ? pockets : cushions).push_back(world->addBody(d));
        }
    }

    BodyId addMan(float x, float z, const char* name = "Man") {
        BodyDesc d = model->man;
        d.name = name;
        d.position = {x, board::kPieceY, z};
        d.material = manMat;
        BodyId id = world->addBody(d);
        men.push_back(id);
        return id;
    }

    BodyId addStriker(float x, float z) {
        BodyDesc d = model->striker;
        d.name = "Striker";
        d.position = {x, board::kPieceY, z};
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
