#include "NavFixture.h"
#include "platform/core/Registry.h"

using namespace hantu;
using namespace hantu::testing;

namespace {

// A scene loader that builds a plaza, a pillar and a kid, as scene data would.
void buildPlaza(World& w, const std::string&) {
  for (auto [name, at, size, walkable] :
       {std::tuple{"Ground", Vec3{0, -0.5f, 0}, Vec3{20, 1, 20}, true},
        std::tuple{"Pillar", Vec3{0, 1.5f, 0}, Vec3{4, 3, 4}, false}}) {
    SceneObject& o = w.createObject(name);
    o.transform().setPosition(at);
    NavGeometry& g = o.addComponent<NavGeometry>();
    g.size = size;
    g.walkable = walkable;
  }
  SceneObject& kid = w.createObject("Kid");
  kid.transform().setPosition({-7, 0.3f, 6});
  kid.addComponent<NavAgent>().baseOffset = 1;
}

TEST(NavSceneLoad, the_mesh_is_baked_once_when_the_scene_has_loaded_and_agents_stand_on_it) {
  World world;
  NavigationWorld& nav = NavigationWorld::of(world);
  world.setSceneLoader(buildPlaza);
  world.loadSceneNow("Game");
  EXPECT_EQ(nav.bakeCount(), 1u);
  ASSERT_TRUE(nav.mesh());
  SceneObject* kid = world.findObject("Kid");
  ASSERT_TRUE(kid);
  // Placed at load: at the mesh height plus its base offset, before any frame.
  EXPECT_NEAR(kid->transform().position().y, 1, 0.01f);
  EXPECT_TRUE(kid->getComponent<NavAgent>()->isOnNavMesh());
  EXPECT_EQ(nav.bakeCount(), 1u);
}

TEST(NavSceneLoad, loading_the_same_scene_again_reuses_the_baked_mesh) {
  World world;
  NavigationWorld& nav = NavigationWorld::of(world);
  world.setSceneLoader(buildPlaza);
  world.loadSceneNow("Game");
  const NavMesh* first = nav.mesh();
  const uint64_t bakes = NavMeshCache::bakeCount();
  world.loadSceneNow("Game");
  EXPECT_EQ(nav.bakeCount(), 2u);
  EXPECT_EQ(NavMeshCache::bakeCount(), bakes);
  EXPECT_EQ(nav.mesh(), first);
  NavAgent* a = world.findObject("Kid")->getComponent<NavAgent>();
  EXPECT_TRUE(a->setDestination({7, 0, 6}));
}

TEST_F(NavTest, geometry_added_later_is_baked_on_next_use_and_agents_are_placed_again) {
  NavAgent& a = agent({-7, 0, 6});
  ASSERT_TRUE(a.setDestination({7, 0, 6}));
  const uint64_t before = nav.bakeCount();
  // A wall across the way.
  geometry("Wall", {3, 1, 3}, {1, 2, 14}, false);
  EXPECT_EQ(nav.bakeCount(), before);
  frames(1);
  EXPECT_EQ(nav.bakeCount(), before + 1);
  EXPECT_TRUE(a.hasPath());
  EXPECT_GT(runUntilArrived(a), 0);
  EXPECT_LT(flat(a.transform().position(), {7, 0, 6}), 0.05f);
}

TEST_F(NavTest, failed_bake_is_reported_once_and_leaves_agents_off_the_mesh) {
  LogCapture log;
  NavAgent& a = agent({-7, 0, 6});
  ASSERT_TRUE(a.isOnNavMesh());
  nav.bakeSettings().cellSize = -1;
  nav.geometryChanged();
  frames(3);
  EXPECT_FALSE(nav.mesh());
  EXPECT_NE(nav.bakeError().find("cell size"), std::string::npos);
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_EQ(log.count(LogKind::Warning), 1);
  nav.bakeSettings().cellSize = 0.3f;
  nav.geometryChanged();
  EXPECT_TRUE(a.isOnNavMesh());
}

// Scene data names the agent's fields; a misspelt registration would fail every scene load.
TEST(NavRegistry, agent_fields_carry_the_names_scene_data_uses) {
  const TypeInfo* type = Registry::instance().find("NavAgent");
  ASSERT_TRUE(type);
  for (const char* name : {"speed", "angularSpeed", "acceleration", "stoppingDistance", "baseOffset", "radius",
                           "height", "autoBraking", "updateRotation"})
    EXPECT_TRUE(type->findField(name)) << name;
  for (const char* name : {"NavGeometry", "NavSurface"}) EXPECT_TRUE(Registry::instance().find(name)) << name;
}

TEST_F(NavTest, a_cloned_agent_walks_on_its_own) {
  NavAgent& a = agent({-7, 0, 6});
  a.speed = 5;
  a.baseOffset = 0.5f;
  SceneObject& copy = world.clone(a.object(), Vec3{-7, 0, -6}, Quat{});
  NavAgent* b = copy.getComponent<NavAgent>();
  ASSERT_TRUE(b);
  EXPECT_FLOAT_EQ(b->speed, 5);
  ASSERT_TRUE(b->isOnNavMesh());
  EXPECT_NEAR(copy.transform().position().y, 0.5f, 0.01f);
  ASSERT_TRUE(b->setDestination({7, 0, -6}));
  EXPECT_GT(runUntilArrived(*b), 0);
  EXPECT_LT(flat(copy.transform().position(), {7, 0, -6}), 0.05f);
  EXPECT_LT(flat(a.transform().position(), {-7, 0, 6}), 0.05f);
  EXPECT_FALSE(a.hasPath());
}

TEST_F(NavTest, time_scale_zero_freezes_agents) {
  NavAgent& a = agent({-7, 0, 6});
  ASSERT_TRUE(a.setDestination({7, 0, 6}));
  frames(10);
  world.time().timeScale = 0;
  const Vec3 held = a.transform().position();
  frames(30);
  EXPECT_EQ(a.transform().position(), held);
  world.time().timeScale = 1;
  frames(10);
  EXPECT_GT(a.transform().position().x, held.x + 0.1f);
}

TEST_F(NavTest, destroyed_agent_leaves_the_crowd) {
  NavAgent& a = agent({-7, 0, 6});
  agent({7, 0, 6}, "Other");
  frames(1);
  ASSERT_TRUE(nav.crowd());
  EXPECT_EQ(nav.crowd()->agentCount(), 2u);
  world.destroy(a.object());
  frames(1);
  EXPECT_EQ(nav.crowd()->agentCount(), 1u);
}

}  // namespace
