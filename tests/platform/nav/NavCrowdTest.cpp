/*
 * Exercises NavCrowd directly, without a world or scene objects. Agents are added, then placed on
 * the mesh, then given destinations, and update() moves them by one time step. The tests look at
 * two things: where the agents end up, including how closely they pack, and how many path plans
 * were spent on getting them there. The plan counts matter because destinations may be set for
 * many agents in every frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/nav/NavCrowd.h"

namespace hantu {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// Boxes are given by centre and half size, so the field is 50 x 50 with its top at y = 0. Baking
// goes through the cache, which returns the same mesh for the same input. EXPECT is used because
// ASSERT cannot be used in a function that returns a value.
std::shared_ptr<NavMesh> openField() {
  NavInput in;
  in.addBox({0, -0.5f, 0}, {25, 0.5f, 25}, {}, NavArea::Walkable);
  in.addBox({0, 1, 8}, {6, 1, 0.5f}, {}, NavArea::Obstacle);  // a wall across the north
  NavBakeResult r = NavMeshCache::bake(in, NavBakeSettings{});
  EXPECT_TRUE(r.mesh) << r.error;
  return r.mesh;
}

float flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class NavCrowdTest : public ::testing::Test {
 protected:
  NavCrowd crowd{openField()};

  // Adds n agents evenly spaced on a circle around (0, 0, -8) and returns their ids in order of
  // angle. For n = 12 and radius 10, i = 3 is a quarter turn and lands at (0, 0, 2).
  std::vector<NavCrowd::AgentId> ring(int n, float radius) {
    std::vector<NavCrowd::AgentId> ids;
    for (int i = 0; i < n; ++i) {
      const float a = 6.2831853f * i / n;
      NavCrowd::AgentId id = crowd.add({});
      EXPECT_TRUE(crowd.place(id, {radius * std::cos(a), 0, radius * std::sin(a) - 8}));
      ids.push_back(id);
    }
    return ids;
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) crowd.update(kDt);
  }
};

TEST_F(NavCrowdTest, agents_sent_to_one_point_gather_around_it_without_overlapping) {
  auto ids = ring(12, 10);
  for (auto id : ids) ASSERT_EQ(crowd.setDestination(id, {0, 0, -8}), NavDestination::Accepted);
  run(600);
  for (size_t i = 0; i < ids.size(); ++i) {
    const Vec3 p = crowd.position(ids[i]);
    EXPECT_LT(flat(p, {0, 0, -8}), 3.0f) << i;
    // Starting at i + 1 tests each pair once: 66 pairs for 12 agents.
    for (size_t j = i + 1; j < ids.size(); ++j)
      EXPECT_GT(flat(p, crowd.position(ids[j])), 0.8f) << i << " and " << j;
  }
}

TEST_F(NavCrowdTest, a_big_crowd_packs_instead_of_squeezing_together) {
  // Neighbours start only about 0.67 m apart (2 * pi * 16 / 150), closer than the 0.8 m checked at
  // the end, so the crowd has to open up as well as gather.
  auto ids = ring(150, 16);
  for (auto id : ids) crowd.setDestination(id, {0, 0, -8});
  run(900);
  int squeezed = 0;
  for (size_t i = 0; i < ids.size(); ++i)
    for (size_t j = i + 1; j < ids.size(); ++j)
      squeezed += flat(crowd.position(ids[i]), crowd.position(ids[j])) < 0.8f;
  EXPECT_EQ(squeezed, 0);
}

TEST_F(NavCrowdTest, two_agents_meeting_head_on_pass_each_other) {
  auto a = crowd.add({});
  auto b = crowd.add({});
  // Both walk the same line in opposite directions, so neither can arrive without one of them
  // giving way sideways.
  ASSERT_TRUE(crowd.place(a, {-8, 0, -12}));
  ASSERT_TRUE(crowd.place(b, {8, 0, -12}));
  crowd.setDestination(a, {8, 0, -12});
  crowd.setDestination(b, {-8, 0, -12});
  run(600);
  EXPECT_LT(flat(crowd.position(a), {8, 0, -12}), 0.05f);
  EXPECT_LT(flat(crowd.position(b), {-8, 0, -12}), 0.05f);
}

TEST_F(NavCrowdTest, nothing_moves_while_time_stands_still_not_even_overlapping_agents) {
  auto a = crowd.add({});
  auto b = crowd.add({});
  ASSERT_TRUE(crowd.place(a, {0, 0, 0}));
  // The agents are a metre wide, so at 0.3 m apart they overlap and would be pushed apart by any
  // update with time in it.
  ASSERT_TRUE(crowd.place(b, {0.3f, 0, 0}));
  crowd.setDestination(a, {10, 0, 0});
  for (int i = 0; i < 10; ++i) crowd.update(0);
  // The height is compared with itself, which leaves only x and z under test.
  EXPECT_EQ(crowd.position(a), (Vec3{0, crowd.position(a).y, 0}));
  EXPECT_FLOAT_EQ(crowd.position(b).x, 0.3f);
  crowd.update(kDt);
  EXPECT_GT(flat(crowd.position(a), crowd.position(b)), 0.3f);
}

TEST_F(NavCrowdTest, without_avoidance_they_pile_onto_the_point) {
  // Set before the destinations, so the whole walk runs without it. The agents may then share one
  // spot, hence the tight 0.02 m below.
  crowd.settings().avoidance = false;
  auto ids = ring(6, 10);
  for (auto id : ids) crowd.setDestination(id, {0, 0, -8});
  run(600);
  for (auto id : ids) EXPECT_LT(flat(crowd.position(id), {0, 0, -8}), 0.02f);
}

TEST_F(NavCrowdTest, a_moving_target_bends_the_paths_instead_of_planning_each_frame) {
  auto ids = ring(20, 12);
  Vec3 target{0, 0, -8};
  for (int f = 0; f < 600; ++f) {
    // At most about 3 m/s, slower than the agents.
    target = {3 * std::sin(f * kDt), 0, -8 + 3 * std::cos(f * kDt * 0.7f)};
    // 600 frames with 20 agents make 12000 calls, yet fewer than 800 plans are allowed below, so
    // most calls must reuse the path the agent has.
    for (auto id : ids) crowd.setDestination(id, target);
    crowd.update(kDt);
  }
  // One plan each to begin with; a chase re-plans now and then, not 600 times per agent.
  EXPECT_LT(crowd.planCount(), ids.size() * 40);
  // The average catches a crowd that trails behind as a whole, which the looser limit of 6 m for a
  // single agent would let pass.
  float sum = 0;
  for (auto id : ids) {
    EXPECT_LT(flat(crowd.destination(id), target), 0.05f);
    EXPECT_LT(flat(crowd.position(id), target), 6.0f);
    sum += flat(crowd.position(id), target);
  }
  // Twenty agents a metre wide crowd into a disc about 3 m across around the target.
  EXPECT_LT(sum / ids.size(), 3.5f);
}

TEST_F(NavCrowdTest, plans_for_a_far_jump_are_spread_over_frames) {
  crowd.settings().plansPerFrame = 4;
  auto ids = ring(20, 6);
  for (auto id : ids) crowd.setDestination(id, {0, 0, -20});
  run(1);
  // Counted from here, so the plans for the first destination do not matter.
  const uint64_t before = crowd.planCount();
  // The target jumps behind the wall: every agent needs a new plan.
  for (auto id : ids) {
    EXPECT_EQ(crowd.setDestination(id, {0, 0, 12}), NavDestination::Accepted);
    EXPECT_TRUE(crowd.hasPath(id));  // bent toward it meanwhile
  }
  // The calls themselves spent the four plans allowed; the other sixteen agents are accepted but
  // still wait for theirs.
  EXPECT_EQ(crowd.planCount() - before, 4u);
  run(1);  // this frame's plans are spent
  EXPECT_EQ(crowd.planCount() - before, 4u);
  run(1);
  EXPECT_EQ(crowd.planCount() - before, 8u);
  // Twelve agents still wait, which takes three frames at four plans each; the two spare frames
  // show that no agent plans twice.
  run(5);
  EXPECT_EQ(crowd.planCount() - before, 20u);
  for (auto id : ids) EXPECT_LT(flat(crowd.destination(id), {0, 0, 12}), 0.05f);
  run(900);
  // Twenty agents a metre wide pack into a disc some 5 m across.
  for (auto id : ids) EXPECT_LT(flat(crowd.position(id), {0, 0, 12}), 3.5f);
}

TEST(NavCrowdIsland, chasing_a_target_out_of_reach_waits_at_the_edge_without_planning_every_frame) {
  NavInput in;
  in.addBox({0, -0.5f, 0}, {10, 0.5f, 10}, {}, NavArea::Walkable);
  in.addBox({20, -0.5f, 0}, {4, 0.5f, 4}, {}, NavArea::Walkable);  // across a gap
  // The ground ends at x = 10 and the island begins at x = 16, so no path can join them.
  NavCrowd crowd(NavMesh::bake(in, NavBakeSettings{}).mesh);
  std::vector<NavCrowd::AgentId> ids;
  for (int i = 0; i < 10; ++i) {
    ids.push_back(crowd.add({}));
    ASSERT_TRUE(crowd.place(ids.back(), {-8, 0, -8 + 1.6f * i}));
  }
  const uint64_t before = crowd.planCount();
  for (int f = 0; f < 400; ++f) {
    const Vec3 target{20, 0, 2 * std::sin(f * kDt)};  // wanders about on the island
    for (auto id : ids) crowd.setDestination(id, target);
    crowd.update(kDt);
  }
  // 4000 destinations were set, so this allows fewer than ten plans per agent on average, even
  // though the target keeps moving and is never reached.
  EXPECT_LT(crowd.planCount() - before, 100u);
  for (auto id : ids) {
    EXPECT_TRUE(crowd.partial(id));
    EXPECT_GT(crowd.position(id).x, 5.0f);  // packed at the near side of the gap
  }
}

TEST_F(NavCrowdTest, a_new_mesh_places_every_agent_again_and_keeps_its_destination) {
  auto ids = ring(4, 5);
  for (auto id : ids) crowd.setDestination(id, {10, 0, -10});
  run(30);
  NavInput in;
  in.addBox({0, -0.5f, 0}, {25, 0.5f, 25}, {}, NavArea::Walkable);
  NavBakeResult r = NavMesh::bake(in, NavBakeSettings{});
  ASSERT_TRUE(r.mesh);
  // The new mesh has no wall. The checks that follow run before any update, so placing the agents
  // and restoring their paths must happen inside this call.
  crowd.setMesh(r.mesh);
  EXPECT_EQ(crowd.mesh(), r.mesh.get());
  for (auto id : ids) {
    EXPECT_TRUE(crowd.onMesh(id));
    EXPECT_TRUE(crowd.hasPath(id));
    EXPECT_LT(flat(crowd.destination(id), {10, 0, -10}), 0.05f);
  }
  run(600);
  for (auto id : ids) EXPECT_LT(flat(crowd.position(id), {10, 0, -10}), 2.5f);
}

TEST_F(NavCrowdTest, removed_agents_free_their_slot_for_new_ones) {
  auto a = crowd.add({});
  auto b = crowd.add({});
  crowd.remove(a);
  EXPECT_EQ(crowd.agentCount(), 1u);
  auto c = crowd.add({});
  // Ids are reused, so one kept after remove() can come to name a different agent.
  EXPECT_EQ(c, a);
  // The new agent must not inherit the place or the path of the one that had the slot.
  EXPECT_FALSE(crowd.onMesh(c));
  EXPECT_FALSE(crowd.hasPath(c));
  EXPECT_EQ(crowd.agentCount(), 2u);
  (void)b;
}

}  // namespace
}  // namespace hantu
