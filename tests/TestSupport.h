#pragma once
// Helpers that tests across the tree share: running a world for a number of frames or physics
// steps, comparing vectors and colours within a tolerance, and naming objects made in a loop.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/core/World.h"
#include "platform/math/Vec.h"

namespace hantu::test {

inline constexpr float kFrame = 1.0f / 60.0f;

// `n` frames of `seconds` each.
inline void frames(World& world, int n, float seconds = kFrame) {
  for (int i = 0; i < n; ++i) world.step(seconds);
}

// `n` frames of exactly one physics step each.
inline void steps(World& world, int n) { frames(world, n, world.time().fixedDeltaTime); }

// Each component within `tolerance`; a failure names the component.
inline void expectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
}
inline void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}
// The same, each failure line saying which comparison it was.
inline void expectNear(Vec3 actual, Vec3 expected, float tolerance, std::string_view what) {
  SCOPED_TRACE(what);
  expectNear(actual, expected, tolerance);
}
inline void expectNear(Color actual, Color expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << "r";
  EXPECT_NEAR(actual.g, expected.g, tolerance) << "g";
  EXPECT_NEAR(actual.b, expected.b, tolerance) << "b";
  EXPECT_NEAR(actual.a, expected.a, tolerance) << "a";
}

// "Box3": a name for the i-th object a test makes. (Built by appending: GCC 12 at -O3 warns
// wrongly about overlapping copies in `"Box" + std::to_string(i)`.)
inline std::string numbered(std::string_view prefix, int i) {
  std::string name(prefix);
  name += std::to_string(i);
  return name;
}

}  // namespace hantu::test
