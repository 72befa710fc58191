#include "platform/backends/physics/PhysicsBackends.h"

#include "platform/backends/box2d/Box2DWorld.h"
#include "platform/backends/bullet/BulletWorld.h"

namespace engine {

bool isPhysicsBackend(const std::string& name) { return name == "bullet" || name == "box2d"; }

PhysicsFactory physicsFactory(const std::string& name) {
    const std::string& n = isPhysicsBackend(name) ? name : std::string(kDefaultPhysics);
    return n == "box2d" ? &createBox2DWorld : &createBulletWorld;
}

}  // namespace engine
