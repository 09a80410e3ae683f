/*
 * A destroyed object stays reachable through its Ref until the next step carries out the
 * destruction.
 */
#include <gtest/gtest.h>

#include "platform/core/Registry.h"
#include "platform/core/World.h"

using namespace hantu;

TEST(WorldSmoke, CreatesAndDestroys) {
  World world;
  SceneObject& o = world.createObject("A");
  Ref<SceneObject> ref(o);
  EXPECT_TRUE(ref);
  world.destroy(o);
  EXPECT_TRUE(ref);
  world.step(0.016f);
  EXPECT_FALSE(ref);
}
