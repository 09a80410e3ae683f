/*
 * Drives a navigation agent on a scene object through the NavTest world, a plaza with a pillar in
 * the middle. A test creates an agent, gives it a destination or writes to its transform, steps
 * the world in frames of 1/60 s and then compares the object's position with what the agent
 * reports. Requests and state queries are expected to answer at once, while walking and turning
 * need frames. The refusal tests also capture the log, because a repeated bad request must warn
 * only once.
 */
#include <cmath>

#include "NavFixture.h"

using namespace hantu;
using namespace hantu::testing;

namespace {

// Arrival --------------------------------------------------------------------------------

struct ArrivalCase {
  // Becomes the suffix of the generated test name, so gtest needs it to be unique and made of
  // letters, digits and underscores.
  const char* name;
  float stoppingDistance;
  bool autoBraking;
  float acceleration;
};

class Arrival : public NavTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(Arrival, agent_walks_around_the_pillar_and_stops_within_its_stopping_distance) {
  const ArrivalCase& c = GetParam();
  // Start and goal both lie on z = 0, so the straight line between them runs through the pillar,
  // which covers x from -2 to 2.
  NavAgent& a = agent({-7, 0, 0});
  a.stoppingDistance = c.stoppingDistance;
  a.autoBraking = c.autoBraking;
  a.acceleration = c.acceleration;
  const Vec3 goal{7, 0, 0};
  ASSERT_TRUE(a.setDestination(goal));
  const int took = runUntilArrived(a);
  // runUntilArrived returns -1 when the frame limit runs out, so a positive count is the proof of
  // arrival.
  ASSERT_GT(took, 0);
  EXPECT_LE(a.remainingDistance(), c.stoppingDistance);
  // Measured straight to the goal, independently of the path length the agent reports about
  // itself.
  const float gap = flat(a.transform().position(), goal);
  EXPECT_LE(gap, c.stoppingDistance + 0.05f);
  // It stopped there, not short of it (the path around the pillar is about 15 m).
  EXPECT_GE(gap, c.stoppingDistance - 0.05f);
  // About 15 m at 3.5 m/s; braking and acceleration add a little.
  EXPECT_GT(took * kFrame, 3.5f);
  // 15 m at 3.5 m/s is about 4.3 s; stopping 1.5 m short brings that down to about 3.9 s, so both
  // limits leave room for each row.
  EXPECT_LT(took * kFrame, 6.5f);
  // It stays put once there.
  const Vec3 there = a.transform().position();
  frames(30);
  EXPECT_LT(flat(a.transform().position(), there), 1e-3f);
  EXPECT_LE(a.remainingDistance(), c.stoppingDistance);
}

// Acceleration 0 in the last row stands for no speed-up phase at all, not for an agent that cannot
// start.
const ArrivalCase kArrivals[] = {
    {"exact_with_braking", 0, true, 8},
    {"exact_without_braking", 0, false, 8},
    {"short_with_braking", 1.5f, true, 8},
    {"short_without_braking", 1.5f, false, 8},
    {"instant_acceleration", 0.5f, true, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, Arrival, ::testing::ValuesIn(kArrivals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavTest, agent_never_enters_the_pillar_on_the_way) {
  // The small opposite z offsets make the straight line cross the pillar's centre at a slant
  // instead of along its axis.
  NavAgent& a = agent({-7, 0, 0.3f});
  ASSERT_TRUE(a.setDestination({7, 0, -0.3f}));
  for (int i = 0; i < 400; ++i) {
    world.step(kFrame);
    Vec3 p = a.transform().position();
    // Being clear on one axis is enough: beside the pillar x may be 0 as long as z is beyond 2.3.
    // The pillar ends at 2, so this keeps the agent's centre 0.3 m or more from its faces.
    ASSERT_TRUE(std::abs(p.x) > 2.3f || std::abs(p.z) > 2.3f) << "frame " << i << " at " << p.x << ", " << p.z;
  }
}

TEST_F(NavTest, remaining_distance_is_the_path_length_as_soon_as_the_destination_is_set) {
  NavAgent& a = agent({-7, 0, 0});
  EXPECT_EQ(a.remainingDistance(), 0);
  EXPECT_FALSE(a.hasPath());
  ASSERT_TRUE(a.setDestination({7, 0, 0}));
  EXPECT_FALSE(a.pathPending());
  EXPECT_TRUE(a.hasPath());
  // The same query made directly on the mesh gives the reference length, so the test does not
  // depend on the exact route around the pillar.
  const float expected = nav.mesh()->findPath({-7, 0, 0}, {7, 0, 0}).length();
  EXPECT_NEAR(a.remainingDistance(), expected, 0.05f);
  EXPECT_GT(a.remainingDistance(), 14.5f);
  frames(60);
  // One second from standing: 3.5 m less what the speed-up to 3.5 m/s at 8 m/s2 costs.
  const float walked = 3.5f - 3.5f * 3.5f / (2 * 8);
  // The speed-up costs 3.5 * 3.5 / 16, about 0.77 m, so some 2.73 m have been walked after 60
  // frames.
  EXPECT_NEAR(a.remainingDistance(), expected - walked, 0.1f);
}

// Stop, resume, speed ------------------------------------------------------------------

TEST_F(NavTest, stopped_agent_keeps_its_path_and_goes_on_when_resumed) {
  // The line z = 6 passes well clear of the pillar, so the path is straight and only stopping and
  // resuming affect the walk.
  NavAgent& a = agent({-7, 0, 6});
  ASSERT_TRUE(a.setDestination({7, 0, 6}));
  frames(30);
  a.stop();
  EXPECT_TRUE(a.isStopped());
  const Vec3 held = a.transform().position();
  const float left = a.remainingDistance();
  frames(60);
  // Compared exactly, since a stopped agent must not creep even by a rounding error.
  EXPECT_EQ(a.transform().position(), held);
  EXPECT_EQ(a.velocity(), Vec3{});
  EXPECT_FLOAT_EQ(a.remainingDistance(), left);
  EXPECT_TRUE(a.hasPath());
  a.resume();
  EXPECT_FALSE(a.isStopped());
  EXPECT_GT(runUntilArrived(a), 0);
  EXPECT_LT(flat(a.transform().position(), {7, 0, 6}), 0.05f);
}

TEST_F(NavTest, speed_zero_halts_at_once_and_a_speed_again_moves_on) {
  NavAgent& a = agent({-7, 0, 6});
  ASSERT_TRUE(a.setDestination({7, 0, 6}));
  frames(30);
  a.speed = 0;
  // The new speed takes effect in the next step, so the reference position is read only after one
  // frame has run.
  frames(1);
  const Vec3 held = a.transform().position();
  frames(60);
  EXPECT_EQ(a.transform().position(), held);
  EXPECT_EQ(a.velocity(), Vec3{});
  a.speed = 5;
  frames(40);
  // 40 frames at the full 5 m/s would cover 3.3 m; asking for 1 m leaves room for the speed-up.
  EXPECT_GT(a.transform().position().x, held.x + 1.0f);
}

// Base offset -----------------------------------------------------------------------------

TEST_F(NavTest, object_height_is_the_mesh_height_plus_the_base_offset_every_frame) {
  // Created 3 m up, but the first frame must bring it to the mesh height plus its offset of 1.
  NavAgent& a = agent({-7, 3, 6});
  a.baseOffset = 1;
  frames(1);
  EXPECT_NEAR(a.transform().position().y, 1, 0.01f);
  // The height of the mesh itself, taken from the agent, so that later checks do not assume it is
  // exactly 0.
  const float ground = a.transform().position().y - 1;
  a.baseOffset = 2.5f;
  frames(1);
  EXPECT_FLOAT_EQ(a.transform().position().y, ground + 2.5f);
  ASSERT_TRUE(a.setDestination({7, 0, 6}));
  for (int i = 0; i < 120; ++i) {
    // This step still uses the offset of the previous round; only the step after the new offset is
    // checked, so a lag of one frame would show.
    world.step(kFrame);
    a.baseOffset = 2.5f + 0.01f * i;  // tweened, as the boss's body height is
    world.step(kFrame);
    ASSERT_NEAR(a.transform().position().y, ground + a.baseOffset, 0.01f);
  }
}

// Writes to the transform ---------------------------------------------------------------

TEST_F(NavTest, a_teleport_moves_the_agent_and_it_carries_on_from_there) {
  NavAgent& a = agent({-7, 0, 6});
  ASSERT_TRUE(a.setDestination({7, 0, 6}));
  frames(30);
  a.transform().setPosition({-7, 0, -6});
  // One frame of walking covers at most 3.5 / 60, about 0.06 m, well inside the tolerance below.
  frames(1);
  // Not undone: it starts again from where it was put.
  EXPECT_LT(flat(a.transform().position(), {-7, 0, -6}), 0.2f);
  EXPECT_TRUE(a.hasPath());
  EXPECT_GT(runUntilArrived(a), 0);
  EXPECT_LT(flat(a.transform().position(), {7, 0, 6}), 0.05f);
}

TEST_F(NavTest, a_teleport_into_the_pillar_lands_beside_it) {
  NavAgent& a = agent({-7, 0, 6});
  // The nearest face is the one at x = 2, half a metre away, so the agent should come out on that
  // side with its z nearly kept.
  a.transform().setPosition({1.5f, 0, 0.2f});
  frames(1);
  ASSERT_TRUE(a.isOnNavMesh());
  Vec3 p = a.transform().position();
  EXPECT_GT(p.x, 2.3f);
  EXPECT_NEAR(p.z, 0.2f, 0.3f);
}

TEST_F(NavTest, a_teleport_far_off_the_mesh_takes_the_agent_off_it) {
  NavAgent& a = agent({-7, 0, 6});
  ASSERT_TRUE(a.setDestination({7, 0, 6}));
  a.transform().setPosition({0, 0, 40});
  // Asked before any frame has run: the write to the transform alone must change the answer.
  EXPECT_FALSE(a.isOnNavMesh());
  frames(10);
  EXPECT_EQ(a.transform().position(), (Vec3{0, 0, 40}));
  // Put back, it walks on to the destination it had.
  a.transform().setPosition({-7, 0, -6});
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_GT(runUntilArrived(a), 0);
  EXPECT_LT(flat(a.transform().position(), {7, 0, 6}), 0.05f);
}

TEST_F(NavTest, a_tween_of_a_halted_agent_moves_it_and_is_not_undone) {
  NavAgent& a = agent({-7, 0, 6});
  // With no speed of its own, any movement can come only from the writes below.
  a.speed = 0;
  a.baseOffset = 1;
  frames(1);
  const float y = a.transform().position().y;
  for (int i = 1; i <= 60; ++i) {
    // Like a move tween: only x is written, after navigation ran.
    Vec3 p = a.transform().position();
    // Written before the step, so navigation gets the chance to pull the object back. Over 60
    // rounds x goes from -7 to -1.
    a.transform().setPosition({-7 + 0.1f * i, p.y, p.z});
    world.step(kFrame);
    ASSERT_NEAR(a.transform().position().x, -7 + 0.1f * i, 1e-3f);
    ASSERT_FLOAT_EQ(a.transform().position().y, y);
  }
  EXPECT_TRUE(a.isOnNavMesh());
}

TEST_F(NavTest, turning_the_object_does_not_move_the_agent) {
  NavAgent& a = agent({-7, 0, 6});
  // Keeps navigation from turning the object itself, so the writes below are the only rotation.
  a.updateRotation = false;
  frames(1);
  const Vec3 p = a.transform().position();
  for (int i = 0; i < 30; ++i) {
    a.transform().setEulerAngles({0, 12.0f * i, 0});
    world.step(kFrame);
  }
  EXPECT_EQ(a.transform().position(), p);
}

TEST_F(NavTest, warp_places_the_agent_without_a_path) {
  NavAgent& a = agent({-7, 0, 6});
  ASSERT_TRUE(a.setDestination({7, 0, 6}));
  ASSERT_TRUE(a.warp({5, 0, -5}));
  // No frame has run since the warp, so the transform must have been moved by the call itself.
  EXPECT_LT(flat(a.transform().position(), {5, 0, -5}), 1e-3f);
  // Unlike a teleport through the transform, which keeps the path, a warp drops it.
  EXPECT_FALSE(a.hasPath());
  EXPECT_FALSE(a.warp({60, 0, 0}));
}

TEST_F(NavTest, agent_turns_toward_its_motion_at_its_angular_speed) {
  NavAgent& a = agent({-7, 0, 6});
  a.angularSpeed = 90;
  a.transform().setEulerAngles({0, 0, 0});  // facing +z; the destination lies along +x
  ASSERT_TRUE(a.setDestination({7, 0, 6}));
  frames(30);  // half a second: 45 degrees
  EXPECT_NEAR(a.transform().eulerAngles().y, 45, 2);
  // Another second at 90 degrees per second would reach 135, so this also shows that the turn ends
  // at the heading.
  frames(60);
  EXPECT_NEAR(a.transform().eulerAngles().y, 90, 1);
}

// Refusals -------------------------------------------------------------------------------

TEST_F(NavTest, agent_placed_off_the_mesh_is_not_on_it_and_does_nothing) {
  // Created before the agent, so a warning given while it is being placed is counted too.
  LogCapture log;
  NavAgent& a = agent({40, 0, 40});
  frames(1);
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_FALSE(a.setDestination({7, 0, 6}));
  EXPECT_FALSE(a.setDestination({7, 0, 6}));
  a.stop();
  a.resume();
  EXPECT_FALSE(a.isStopped());
  EXPECT_FALSE(a.hasPath());
  frames(30);
  EXPECT_EQ(a.transform().position(), (Vec3{40, 0, 40}));
  // Two refused destinations, a stop and a resume share a single warning.
  EXPECT_EQ(log.count(LogKind::Warning), 1);
  EXPECT_TRUE(log.contains("Kid:NavAgent"));
  // Moved back near the mesh, it is on it again.
  a.transform().setPosition({7, 0.5f, 7});
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_TRUE(a.setDestination({-7, 0, 7}));
}

TEST_F(NavTest, disabled_or_inactive_agent_refuses_and_is_placed_again_when_back) {
  LogCapture log;
  NavAgent& a = agent({-7, 0, 6});
  a.setEnabled(false);
  EXPECT_FALSE(a.isOnNavMesh());
  EXPECT_FALSE(a.setDestination({7, 0, 6}));
  a.setEnabled(true);
  EXPECT_TRUE(a.isOnNavMesh());
  a.object().setActive(false);
  EXPECT_FALSE(a.isOnNavMesh());
  // There is no resume after this one, so the check below shows that an inactive agent ignores the
  // stop.
  a.stop();
  EXPECT_FALSE(a.isStopped());
  a.object().setActive(true);
  EXPECT_TRUE(a.setDestination({7, 0, 6}));
  EXPECT_EQ(log.count(LogKind::Warning), 1);
}

TEST_F(NavTest, non_finite_destination_is_refused_with_one_warning) {
  LogCapture log;
  NavAgent& a = agent({-7, 0, 6});
  ASSERT_TRUE(a.setDestination({7, 0, 6}));
  // Kept to show that a refused request leaves the earlier path in place.
  const float left = a.remainingDistance();
  EXPECT_FALSE(a.setDestination({NAN, 0, 0}));
  EXPECT_FALSE(a.setDestination({0, INFINITY, 0}));
  EXPECT_EQ(log.count(LogKind::Warning), 1);
  EXPECT_TRUE(log.contains("not a finite position"));
  // The path it had is untouched.
  EXPECT_FLOAT_EQ(a.remainingDistance(), left);
}

TEST_F(NavTest, destination_beside_the_map_goes_to_the_nearest_point_with_one_warning) {
  LogCapture log;
  NavAgent& a = agent({-7, 0, 6});
  ASSERT_TRUE(a.setDestination({14, 0, 6}));
  // A slightly different point, as a moving target would give; it is accepted too but must not
  // warn again.
  ASSERT_TRUE(a.setDestination({14, 0, 5.9f}));
  EXPECT_EQ(log.count(LogKind::Warning), 1);
  EXPECT_TRUE(log.contains("off the navigation mesh"));
  // The agent reports the corrected point, not the one asked for. The ground ends at x = 10 and
  // the mesh about half a metre before it.
  EXPECT_NEAR(a.destination().x, 9.5f, 0.35f);
  EXPECT_GT(runUntilArrived(a), 0);
  EXPECT_NEAR(a.transform().position().x, 9.5f, 0.35f);
}

TEST_F(NavTest, destination_far_from_any_mesh_leaves_the_agent_standing_with_one_warning) {
  LogCapture log;
  NavAgent& a = agent({-7, 0, 6});
  ASSERT_TRUE(a.setDestination({7, 0, 6}));
  frames(10);
  EXPECT_FALSE(a.setDestination({80, 0, 80}));
  EXPECT_FALSE(a.setDestination({80, 0, 81}));
  // Here the refusal also drops the path the agent had, unlike a destination that is not finite.
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.remainingDistance(), 0);
  frames(30);
  EXPECT_EQ(a.velocity(), Vec3{});
  EXPECT_EQ(log.count(LogKind::Warning), 1);
  EXPECT_TRUE(log.contains("no navigation mesh near"));
}

TEST_F(NavTest, unreachable_destination_goes_to_the_nearest_reachable_point_with_one_warning) {
  LogCapture log;
  // The island covers x from 27 to 33 at the same height as the plaza, leaving a gap of 17 m.
  geometry("Island", {30, -0.5f, 0}, {6, 1, 6}, true);
  NavAgent& a = agent({-7, 0, 0});
  ASSERT_TRUE(a.setDestination({30, 0, 0}));
  ASSERT_TRUE(a.setDestination({30, 0, 1}));
  EXPECT_EQ(log.count(LogKind::Warning), 1);
  EXPECT_TRUE(log.contains("cannot be reached"));
  EXPECT_GT(runUntilArrived(a), 0);
  EXPECT_NEAR(a.transform().position().x, 9.5f, 0.35f);
}

// The game's patrol: set the destination every frame, start the next leg on arrival.
TEST_F(NavTest, a_destination_set_every_frame_still_arrives_and_is_seen_to_arrive) {
  NavAgent& a = agent({-7, 0, 6});
  a.stoppingDistance = 0.2f;
  const Vec3 legs[] = {{7, 0, 6}, {7, 0, -6}, {-7, 0, -6}};
  int leg = 0, frame = 0;
  for (; frame < 2000 && leg < 3; ++frame) {
    if (a.isOnNavMesh()) a.setDestination(legs[leg]);
    // The distance must already belong to the destination set just above; a value left from the
    // finished leg would end the new leg at once.
    if (!a.pathPending() && a.remainingDistance() <= a.stoppingDistance && frame > 0) {
      EXPECT_LT(flat(a.transform().position(), legs[leg]), 0.25f) << "leg " << leg;
      ++leg;
      // Skips the step, so the next round sets the new leg's destination before testing for
      // arrival again.
      continue;
    }
    world.step(kFrame);
  }
  EXPECT_EQ(leg, 3);
}

}  // namespace
