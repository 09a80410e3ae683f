/*
 * Gives the tween tests their shared ground: two comparisons that explain a mismatch, and a
 * fixture with a world and one object to tween.
 */
#pragma once
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec.h"
#include "platform/tween/Tween.h"
#include "TestSupport.h"

namespace hantu::tweentest {

// Compares axis by axis, with the tolerance itself still accepted. A NaN fails every comparison
// and so counts as a mismatch.
inline ::testing::AssertionResult near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  Vec3 d = actual - expected;
  if (std::fabs(d.x) <= tolerance && std::fabs(d.y) <= tolerance && std::fabs(d.z) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                       << ") is not (" << expected.x << ", " << expected.y << ", "
                                       << expected.z << ")";
}

// Measures the angle between the rotations, so yaw 350 and yaw -10 are the same although their
// numbers differ. The Euler angles are worked out for the message alone.
inline ::testing::AssertionResult near(Quat actual, Quat expected, float degrees = 0.01f) {
  float angle = Quat::angle(actual, expected);
  if (angle <= degrees) return ::testing::AssertionSuccess();
  Vec3 a = actual.eulerAngles(), e = expected.eulerAngles();
  return ::testing::AssertionFailure() << "rotation (" << a.x << ", " << a.y << ", " << a.z
                                       << ") is " << angle << " degrees from (" << e.x << ", "
                                       << e.y << ", " << e.z << ")";
}

// A world with one object at the origin, stepped in fixed frames.
class TweenFixture : public ::testing::Test {
 protected:
  void steps(int n, float seconds) {
    hantu::test::frames(world, n, seconds);
  }
  float x() const { return object.transform().position().x; }

  World world;
  // Must stay below the world: members are initialised in the order they are declared, and this
  // reference comes from it.
  SceneObject& object = world.createObject("A");
};

}  // namespace hantu::tweentest
