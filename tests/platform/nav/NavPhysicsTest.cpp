// Navigation over physics: meshes baked from static colliders, and agents sharing their
// object with a rigid body.
#include <cmath>

#include "NavFixture.h"
#include "platform/nav/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "TestSupport.h"

using namespace hantu;
using namespace hantu::testing;

namespace {

class ColliderMapTest : public ::testing::Test {
 protected:
  World world;
  NavigationWorld& nav = NavigationWorld::of(world);

  BoxCollider& box(const char* name, Vec3 at, Vec3 size, Transform* parent = nullptr) {
    SceneObject& o = world.createObject(name, parent);
    o.transform().setPosition(at);
    BoxCollider& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.refresh();
    return c;
  }
};

TEST_F(ColliderMapTest, static_colliders_under_a_surface_are_baked_and_others_are_not) {
  SceneObject& level = world.createObject("Level");
  level.addComponent<NavSurface>();
  box("Ground", {0, -0.5f, 0}, {20, 1, 20}, &level.transform());
  BoxCollider& house = box("House", {0, 1.5f, 0}, {4, 3, 4}, &level.transform());
  house.object().addComponent<NavSurface>().walkable = false;
  // Not static geometry, not solid, or not marked: none of these shape the mesh.
  BoxCollider& crate = box("Crate", {6, 0.5f, 0}, {2, 1, 2}, &level.transform());
  crate.object().addComponent<Rigidbody>().isKinematic = true;
  BoxCollider& trigger = box("Zone", {-6, 1.5f, 0}, {3, 3, 3}, &level.transform());
  trigger.setTrigger(true);
  box("Unmarked", {0, 1.5f, 6}, {3, 3, 3});

  const NavMesh* mesh = nav.mesh();
  ASSERT_TRUE(mesh) << nav.bakeError();
  const Vec3 probe{0.3f, 0.5f, 0.3f};
  EXPECT_FALSE(mesh->nearestPoint({0, 0, 0}, probe));   // the house is an obstacle
  EXPECT_FALSE(mesh->nearestPoint({0, 3, 0}, probe));   // with no walkable roof
  EXPECT_TRUE(mesh->nearestPoint({6, 0, 0}, probe));    // the crate moves, so it is not baked
  EXPECT_TRUE(mesh->nearestPoint({-6, 0, 0}, probe));   // triggers are not solid
  EXPECT_TRUE(mesh->nearestPoint({0, 0, 6}, probe));    // outside any surface
  EXPECT_FALSE(mesh->raycast({-8, 0, 0}, {8, 0, 0})->hit == false);
}

TEST_F(ColliderMapTest, a_scaled_plane_mesh_collider_is_walkable_ground) {
  SceneObject& ground = world.createObject("Ground");
  ground.transform().setLocalScale({3, 1, 3});  // the 10 x 10 primitive becomes 30 x 30
  ground.addComponent<MeshCollider>().primitive = "plane";
  ground.getComponent<MeshCollider>()->refresh();
  ground.addComponent<NavSurface>();
  const NavMesh* mesh = nav.mesh();
  ASSERT_TRUE(mesh) << nav.bakeError();
  EXPECT_EQ(mesh->findPath({-13, 0, -13}, {13, 0, 13}).status, NavPathStatus::Complete);
  EXPECT_FALSE(mesh->nearestPoint({16, 0, 0}, {0.5f, 1, 0.5f}));
}

TEST_F(ColliderMapTest, surface_for_its_own_object_only_leaves_the_children_out) {
  BoxCollider& ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  NavSurface& s = ground.object().addComponent<NavSurface>();
  s.includeChildren = false;
  box("Block", {0, 1.5f, 0}, {4, 3, 4}, &ground.transform());
  ASSERT_TRUE(nav.mesh());
  EXPECT_TRUE(nav.mesh()->nearestPoint({0, 0, 0}, {0.3f, 0.5f, 0.3f}));
  s.includeChildren = true;
  nav.geometryChanged();
  ASSERT_TRUE(nav.mesh());
  EXPECT_FALSE(nav.mesh()->nearestPoint({0, 0, 0}, {0.3f, 0.5f, 0.3f}));
}

TEST_F(ColliderMapTest, scene_without_walkable_geometry_has_no_mesh_and_agents_stay_off_it) {
  LogCapture log;
  SceneObject& o = world.createObject("Kid");
  NavAgent& a = o.addComponent<NavAgent>();
  EXPECT_FALSE(nav.mesh());
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_FALSE(a.setDestination({1, 0, 1}));
  // Geometry arriving later is baked on the next use, and the agent is placed on it.
  box("Ground", {0, -0.5f, 0}, {20, 1, 20}).object().addComponent<NavSurface>();
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_TRUE(a.setDestination({1, 0, 1}));
}

// Agent and body ---------------------------------------------------------------------------

// The kid of the game: agent, dynamic body and capsule on one object, on a collider ground.
class AgentBodyTest : public ::testing::Test {
 protected:
  World world;
  NavigationWorld& nav = NavigationWorld::of(world);
  SceneObject& kid = world.createObject("Kid");
  NavAgent* agent = nullptr;
  Rigidbody* body = nullptr;

  AgentBodyTest() {
    SceneObject& ground = world.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    auto& c = ground.addComponent<BoxCollider>();
    c.size = {40, 1, 40};
    c.refresh();
    ground.addComponent<NavSurface>();

    kid.transform().setPosition({-10, 1, 0});
    auto& capsule = kid.addComponent<CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 2;
    capsule.refresh();
    body = &kid.addComponent<Rigidbody>();
    body->freezeRotationX = body->freezeRotationZ = true;
    agent = &kid.addComponent<NavAgent>();
    agent->baseOffset = 1;  // the capsule's centre is its pivot
    agent->updateRotation = false;
  }

  void frames(int n) {
    hantu::test::frames(world, n, kFrame);
  }
};

TEST_F(AgentBodyTest, knock_back_pushes_a_chasing_agent_back_and_it_chases_again) {
  ASSERT_TRUE(agent->setDestination({10, 0, 0}));
  frames(60);
  const float before = kid.transform().position().x;
  body->addForce({-8, 0, 0}, ForceMode::Impulse);
  frames(12);
  const float knocked = kid.transform().position().x;
  EXPECT_LT(knocked, before - 0.4f);  // the impulse shows
  // 8 m/s braked at the agent's 8 m/s2 is spent within a second; then it chases again.
  frames(120);
  EXPECT_GT(kid.transform().position().x, knocked + 1.0f);
  // The knock is spent: the body is not drifting on its own any more.
  EXPECT_LT(std::hypot(body->velocity().x, body->velocity().z), 0.05f);
  ASSERT_TRUE(agent->isOnNavMesh());
  int arrived = -1;
  for (int i = 0; i < 600 && arrived < 0; ++i) {
    world.step(kFrame);
    if (agent->remainingDistance() <= agent->stoppingDistance) arrived = i;
  }
  EXPECT_GE(arrived, 0);
}

TEST_F(AgentBodyTest, gravity_does_not_build_up_under_a_body_the_agent_holds) {
  ASSERT_TRUE(agent->setDestination({10, 0, 5}));
  float lowest = 10;
  for (int i = 0; i < 240; ++i) {
    world.step(kFrame);
    lowest = std::min(lowest, kid.transform().position().y);
  }
  EXPECT_GT(lowest, 0.9f);
  EXPECT_NEAR(kid.transform().position().y, 1, 0.05f);
  EXPECT_GT(body->velocity().y, -0.5f);
}

TEST_F(AgentBodyTest, a_tween_moves_a_halted_agent_with_a_body) {
  agent->speed = 0;
  frames(5);
  const float z = kid.transform().position().z;
  for (int i = 1; i <= 50; ++i) {
    Vec3 p = kid.transform().position();
    kid.transform().setPosition({p.x + 0.05f, p.y, p.z});
    world.step(kFrame);
  }
  EXPECT_NEAR(kid.transform().position().x, -10 + 2.5f, 0.1f);
  EXPECT_NEAR(kid.transform().position().z, z, 0.05f);
  EXPECT_NEAR(kid.transform().position().y, 1, 0.05f);
}

TEST_F(AgentBodyTest, off_the_mesh_the_body_is_left_to_physics) {
  kid.transform().setPosition({0, 30, 0});
  frames(30);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_LT(kid.transform().position().y, 30 - 1);  // falling
  EXPECT_LT(body->velocity().y, -3);
}

}  // namespace
