#pragma once
// The physics backends by name, for every program that plays the board: the game (--physics) and
// the record service, which judges live matches on the same engine code.
#include <memory>
#include <string>

#include "platform/physics/PhysicsWorld.h"

namespace engine {

constexpr const char* kDefaultPhysics = "plane";  // our own, platform/physics/PlaneWorld.h
bool isPhysicsBackend(const std::string& name);
using PhysicsFactory = std::unique_ptr<PhysicsWorld> (*)();
// The backend's world maker; an empty or unknown name gives the default's.
PhysicsFactory physicsFactory(const std::string& name);

}  // namespace engine
