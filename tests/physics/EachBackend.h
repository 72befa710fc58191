#pragma once
// The physics tests are one table run against every backend: a suite declared with
// PHYSICS_ON_EACH_BACKEND(Suite) runs each of its TEST_P cases once per backend.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/physics/PhysicsBoard.h"

namespace physics_test {

class OnEachBackend : public ::testing::TestWithParam<Backend> {
protected:
    PhysicsBoard board(bool withGround = true) const { return PhysicsBoard(GetParam().make, withGround); }
    std::unique_ptr<PhysicsWorld> world() const { return GetParam().make(); }
    bool bullet() const { return GetParam().bullet; }
};

inline void PrintTo(const Backend& b, std::ostream* os) { *os << b.name; }
inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) { return info.param.name; }

}  // namespace physics_test

#define PHYSICS_ON_EACH_BACKEND(Suite)                                  \
    class Suite : public physics_test::OnEachBackend {};                 \
    INSTANTIATE_TEST_SUITE_P(On, Suite, ::testing::ValuesIn(physics_test::backends()), physics_test::backendName)
