#pragma once
// A 20 x 20 plaza (top at y = 0) with a 4 x 4 pillar in the middle, baked from NavGeometry
// components, and helpers to run frames.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavigationWorld.h"
#include "TestSupport.h"

namespace hantu::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

class NavTest : public ::testing::Test {
 protected:
  World world;
  NavigationWorld& nav = NavigationWorld::of(world);

  NavTest() {
    geometry("Ground", {0, -0.5f, 0}, {20, 1, 20}, true);
    geometry("Pillar", {0, 1.5f, 0}, {4, 3, 4}, false);
  }

  NavGeometry& geometry(const char* name, Vec3 at, Vec3 size, bool walkable) {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(at);
    NavGeometry& g = o.addComponent<NavGeometry>();
    g.size = size;
    g.walkable = walkable;
    return g;
  }

  NavAgent& agent(Vec3 at, const char* name = "Kid") {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(at);
    return o.addComponent<NavAgent>();
  }

  void frames(int n) {
    hantu::test::frames(world, n, kFrame);
  }

  // Runs frames until the agent stands within its stopping distance, at most `limit` frames;
  // returns how many it took, or -1.
  int runUntilArrived(NavAgent& a, int limit = 1200) {
    for (int i = 1; i <= limit; ++i) {
      world.step(kFrame);
      if (!a.pathPending() && a.remainingDistance() <= a.stoppingDistance && a.velocity().length() == 0) return i;
    }
    return -1;
  }

  static float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
};

}  // namespace hantu::testing
