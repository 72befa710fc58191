/*
 * Turns a backend's name into the function that makes its world.
 */
#include "platform/backends/physics/PhysicsBackends.h"

#include "platform/backends/box2d/Box2DWorld.h"
#include "platform/backends/bullet/BulletWorld.h"
#include "platform/physics/PlaneWorld.h"

namespace engine {

bool isPhysicsBackend(const std::string& name) { return name == "plane" || name == "bullet" || name == "box2d"; }

PhysicsFactory physicsFactory(const std::string& name) {
    // Either branch gives a temporary string, which the reference keeps alive to the end of the
    // function.
    const std::string& n = isPhysicsBackend(name) ? name : std::string(kDefaultPhysics);
    if (n == "bullet") return &createBulletWorld;
    if (n == "box2d") return &createBox2DWorld;
    return &createPlaneWorld;
}

}  // namespace engine
