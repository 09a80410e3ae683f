/*
 * Checks how bodies answer forces, drag, gravity, direct writes and changes of their place in the
 * scene. Force modes and drag are tables of expected velocities, while the other tests follow
 * single bodies step by step. Velocity writes and impulses read back at once, whereas continuous
 * forces, field changes and transform writes are taken up by a step. Bad numbers are refused with
 * a log entry, and the last good state stays in use.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/core/Log.h"

using namespace hantu;
using namespace hantu::testing;

namespace {

struct ForceCase {
  const char* name;
  ForceMode mode;
  float mass;
  Vec3 push;
  Vec3 expectedChange;  // after one physics step of 0.02 s
};

// Force gives push / mass * step, so 10 / 2 * 0.02 = 0.1; Impulse gives push / mass, so 10 / 2 =
// 5. Acceleration drops the mass and keeps the step (10 * 0.02 = 0.2), and VelocityChange is added
// as it is.
const ForceCase kForceCases[] = {
    {"force_on_unit_mass", ForceMode::Force, 1, {10, 0, 0}, {0.2f, 0, 0}},
    {"force_on_double_mass", ForceMode::Force, 2, {10, 0, 0}, {0.1f, 0, 0}},
    {"projectile_launch_force", ForceMode::Force, 1, {0, 0, 500}, {0, 0, 10}},
    {"impulse_on_unit_mass", ForceMode::Impulse, 1, {10, 0, 0}, {10, 0, 0}},
    {"impulse_on_double_mass", ForceMode::Impulse, 2, {10, 0, 0}, {5, 0, 0}},
    {"acceleration_ignores_mass", ForceMode::Acceleration, 4, {0, 10, 0}, {0, 0.2f, 0}},
    {"velocity_change_ignores_mass", ForceMode::VelocityChange, 4, {0, 0, -3}, {0, 0, -3}},
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, changes_velocity_by_the_rule_of_its_mode) {
  const ForceCase& c = GetParam();
  Rigidbody& rb = ball("Ball", {0, 5, 0});
  rb.mass = c.mass;
  // The ball starts at rest without gravity, so with no drag either its velocity equals the change
  // the push made.
  rb.drag = 0;
  steps(1);  // the new mass is applied at a step
  rb.addForce(c.push, c.mode);
  steps(1);
  EXPECT_TRUE(near(rb.velocity(), c.expectedChange, 1e-4f));
  // Nothing of it carries over into the next step.
  steps(1);
  EXPECT_TRUE(near(rb.velocity(), c.expectedChange, 1e-4f));
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest, ::testing::ValuesIn(kForceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The impulse sets velocity 4 on a mass of 1 immediately. The force stays in pendingForce() until
// the step turns it into 100 * 0.02 = 2 more, and the sum is then exactly zero again.
TEST_F(PhysicsTest, impulse_is_readable_at_once_but_a_continuous_force_waits_for_the_step) {
  Rigidbody& rb = ball("Ball", {0, 5, 0});
  rb.addForce({4, 0, 0}, ForceMode::Impulse);
  EXPECT_TRUE(near(rb.velocity(), {4, 0, 0}, 1e-6f));
  rb.addForce({100, 0, 0}, ForceMode::Force);
  EXPECT_TRUE(near(rb.velocity(), {4, 0, 0}, 1e-6f));
  EXPECT_TRUE(near(rb.pendingForce(), {100, 0, 0}, 1e-6f));
  steps(1);
  EXPECT_TRUE(near(rb.velocity(), {6, 0, 0}, 1e-4f));
  EXPECT_TRUE(near(rb.pendingForce(), {}, 0));
}

struct DragCase {
  const char* name;
  float drag;
  float angularDrag;
};

// The heavy row divides speed by 1 + 10 * 0.02 = 1.2 per step, so 10 becomes 8.33. The death_stop
// row divides by 201, and the speed shrinks without changing sign, as a factor of 1 - drag * step
// would make it do.
const DragCase kDragCases[] = {
    {"no_drag", 0, 0}, {"light", 0.5f, 0.05f}, {"heavy", 10, 5}, {"death_stop", 10000, 1000},
};

class DragTest : public PhysicsTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragTest, scales_velocity_by_one_over_one_plus_drag_times_step_each_step) {
  const DragCase& c = GetParam();
  Rigidbody& rb = ball("Ball", {0, 5, 0});
  rb.drag = c.drag;
  rb.angularDrag = c.angularDrag;
  rb.setVelocity({10, 0, 0});
  rb.setAngularVelocity({0, 5, 0});
  float v = 10, w = 5;
  // The expected values are carried forward by the same rule, so an error in one step shows up in
  // those after it as well.
  for (int i = 0; i < 3; ++i) {
    steps(1);
    v /= 1 + c.drag * kStep;
    w /= 1 + c.angularDrag * kStep;
    EXPECT_NEAR(rb.velocity().x, v, 1e-4f * 10) << "step " << i;
    EXPECT_NEAR(rb.angularVelocity().y, w, 1e-4f * 5) << "step " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Drags, DragTest, ::testing::ValuesIn(kDragCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Ten steps of free fall give about -1.96. Under the huge drag each step adds 0.196 of gravity and
// divides by 201, leaving about 0.001; this holds because the gain is damped within the same step.
TEST_F(PhysicsTest, huge_drag_stops_a_falling_body_dead) {
  Rigidbody& rb = ball("Ball", {0, 5, 0}, 0.25f, true);
  steps(10);
  ASSERT_LT(rb.velocity().y, -1.5f);
  rb.drag = 10000;
  rb.setVelocity({});
  steps(5);
  EXPECT_LT(rb.velocity().length(), 0.002f);
}

TEST_F(PhysicsTest, gravity_accelerates_a_body_and_moves_its_object) {
  Rigidbody& rb = ball("Ball", {0, 10, 0}, 0.25f, true);
  rb.drag = 0;
  steps(50);  // one second
  EXPECT_NEAR(rb.velocity().y, -9.81f, 1e-3f);
  // Bullet updates velocity before position, so the fall is about 5.00 instead of the exact 4.905.
  // The tolerance of 0.1 just covers that gap.
  EXPECT_NEAR(rb.transform().position().y, 10 - 9.81f * 0.5f, 0.1f);
}

TEST_F(PhysicsTest, written_velocity_reads_back_at_once_and_can_be_added_to) {
  Rigidbody& rb = ball("Player", {0, 5, 0});
  rb.setVelocity({2, -1, 3});
  EXPECT_EQ(rb.velocity(), Vec3(2, -1, 3));
  rb.setVelocity(rb.velocity() + Vec3{1, 0, 0});
  EXPECT_EQ(rb.velocity(), Vec3(3, -1, 3));
}

// The write is taken up before the body moves in that step: x ends at 20 plus one step of travel,
// 3 * 0.02 = 0.06.
TEST_F(PhysicsTest, writing_the_transform_teleports_the_body_and_keeps_its_velocity) {
  Rigidbody& rb = ball("Ball", {0, 5, 0});
  rb.setVelocity({3, 0, 0});
  steps(2);
  rb.transform().setPosition({20, 7, -4});
  steps(1);
  EXPECT_TRUE(near(rb.transform().position(), {20 + 3 * kStep, 7, -4}, 1e-4f));
  EXPECT_TRUE(near(rb.velocity(), {3, 0, 0}, 1e-5f));
}

// Gravity is on and spin is written on all three axes, so the freezes have something to hold back.
// The free axes go on: x covers 10 * 0.02 = 0.2, and the spin about y survives.
TEST_F(PhysicsTest, frozen_axes_do_not_move) {
  Rigidbody& rb = ball("Ball", {0, 5, 0}, 0.25f, true);
  rb.freezePositionY = true;
  rb.freezeRotationX = true;
  rb.freezeRotationZ = true;
  rb.setVelocity({1, 0, 0});
  rb.setAngularVelocity({4, 4, 4});
  steps(10);
  EXPECT_NEAR(rb.transform().position().y, 5, 1e-5f);
  EXPECT_NEAR(rb.transform().position().x, 10 * kStep, 1e-4f);
  EXPECT_NEAR(rb.angularVelocity().x, 0, 1e-6f);
  EXPECT_NEAR(rb.angularVelocity().z, 0, 1e-6f);
  EXPECT_GT(rb.angularVelocity().y, 3.5f);
}

// The impulse comes right after the flag is set, with no step between, and must still have no
// effect. The ray at x 1 misses a shape of radius 0.25 left at x 0, so a hit proves the shape
// followed.
TEST_F(PhysicsTest, kinematic_body_ignores_gravity_and_forces_but_follows_its_transform) {
  Rigidbody& rb = ball("Platform", {0, 5, 0}, 0.25f, true);
  rb.isKinematic = true;
  rb.addForce({0, 100, 0}, ForceMode::Impulse);
  steps(5);
  EXPECT_TRUE(near(rb.transform().position(), {0, 5, 0}, 0));
  rb.transform().setPosition({1, 5, 0});
  steps(1);
  auto hit = physics().raycast({1, 10, 0}, Vec3::down());
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, &rb.object());
}

TEST_F(PhysicsTest, body_resting_on_the_ground_falls_asleep_and_wakes_on_a_push) {
  ground();
  Rigidbody& rb = ball("Ball", {0, 0.3f, 0}, 0.25f, true);
  // The fixture switches angular drag off; a little is given back so that leftover spin can fade,
  // since Bullet lets a body sleep only when its turning is slow too.
  rb.angularDrag = 0.05f;
  steps(200);
  EXPECT_TRUE(rb.isSleeping());
  EXPECT_NEAR(rb.transform().position().y, 0.25f, 0.02f);
  rb.addForce({0, 5, 0}, ForceMode::VelocityChange);
  EXPECT_FALSE(rb.isSleeping());
  // In 0.1 seconds at 5 up the ball rises about 0.44 from 0.25, well past 0.5.
  steps(5);
  EXPECT_GT(rb.transform().position().y, 0.5f);
}

// Each of the four refused calls logs its own warning, and the velocity written beforehand
// survives both them and the steps.
TEST_F(PhysicsTest, non_finite_force_and_velocity_are_refused_with_one_warning_each) {
  Rigidbody& rb = ball("Ball", {0, 5, 0});
  rb.setVelocity({1, 0, 0});
  LogCapture log;
  rb.addForce({NAN, 0, 0});
  rb.addForce({0, INFINITY, 0}, ForceMode::Impulse);
  rb.setVelocity({0, 0, NAN});
  rb.setAngularVelocity({INFINITY, 0, 0});
  EXPECT_EQ(log.count(LogKind::Warning), 4);
  steps(2);
  EXPECT_TRUE(near(rb.velocity(), {1, 0, 0}, 1e-6f));
  EXPECT_TRUE(rb.transform().position().isFinite());
}

TEST_F(PhysicsTest, non_finite_field_writes_are_refused_at_the_step_and_restored) {
  Rigidbody& rb = ball("Ball", {0, 5, 0});
  rb.drag = 2;
  // Makes drag 2 the last accepted value, the one the later step restores.
  steps(1);
  LogCapture log;
  rb.drag = NAN;
  rb.mass = -1;
  // Fields can be written without a call, so the check happens here. Both fields get their good
  // values back, which is why the next step finds nothing to warn about.
  steps(1);
  EXPECT_EQ(log.count(LogKind::Warning), 2);
  EXPECT_EQ(rb.drag, 2);
  EXPECT_EQ(rb.mass, 1);
  steps(1);
  EXPECT_EQ(log.count(LogKind::Warning), 2);
}

TEST_F(PhysicsTest, teleport_to_a_non_finite_place_is_refused) {
  Rigidbody& rb = ball("Ball", {0, 5, 0});
  LogCapture log;
  rb.transform().setPosition({NAN, 0, 0});
  steps(1);
  EXPECT_EQ(log.count(LogKind::Warning), 1);
  // The body is still hit at its old place, with the top of the ball at 5 + 0.25.
  auto hit = physics().raycast({0, 10, 0}, Vec3::down());
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 5.25f, 1e-3f);
}

// The object is built detached so that the bad mass is already there when it enters the scene.
// Unlike a bad write on a live body, this leaves the body out altogether, and the box has no body
// attached.
TEST_F(PhysicsTest, body_with_bad_mass_in_its_data_is_left_out_with_one_designer_error) {
  SceneObject& o = world.createDetached("Crate");
  o.addComponent<BoxCollider>();
  auto& rb = o.addComponent<Rigidbody>();
  rb.mass = 0;
  LogCapture log;
  world.addToScene(o);
  EXPECT_EQ(log.count(LogKind::DesignerError), 1);
  EXPECT_TRUE(log.contains("mass"));
  EXPECT_FALSE(rb.isInWorld());
  EXPECT_EQ(o.getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
}

// While the body is disabled its collider stays in the world on its own and nothing moves.
// Enabling takes the collider back and resumes the old velocity, so one step covers 2 * 0.02 =
// 0.04.
TEST_F(PhysicsTest, disabling_and_enabling_a_body_keeps_its_velocity_and_its_colliders_follow) {
  Rigidbody& rb = ball("Ball", {0, 5, 0});
  auto* sphere = rb.object().getComponent<SphereCollider>();
  rb.setVelocity({0, 0, 2});
  EXPECT_EQ(sphere->attachedRigidbody(), &rb);
  rb.setEnabled(false);
  EXPECT_FALSE(rb.isInWorld());
  EXPECT_TRUE(sphere->isInWorld());
  EXPECT_EQ(sphere->attachedRigidbody(), nullptr);
  steps(3);
  EXPECT_TRUE(near(rb.transform().position(), {0, 5, 0}, 0));
  rb.setEnabled(true);
  EXPECT_EQ(sphere->attachedRigidbody(), &rb);
  EXPECT_TRUE(near(rb.velocity(), {0, 0, 2}, 1e-6f));
  steps(1);
  EXPECT_NEAR(rb.transform().position().z, 2 * kStep, 1e-4f);
}

// Deactivation and reactivation change the counts at once, while the destroyed object's counts are
// read after a step. Only A can come back, so the last count is 1.
TEST_F(PhysicsTest, destroyed_and_deactivated_bodies_leave_the_world) {
  Rigidbody& a = ball("A", {0, 5, 0});
  Rigidbody& b = ball("B", {3, 5, 0});
  EXPECT_EQ(physics().bodyCount(), 2u);
  a.object().setActive(false);
  EXPECT_EQ(physics().bodyCount(), 1u);
  EXPECT_EQ(physics().colliderCount(), 1u);
  world.destroy(b.object());
  world.step(kStep);
  EXPECT_EQ(physics().bodyCount(), 0u);
  EXPECT_EQ(physics().colliderCount(), 0u);
  a.object().setActive(true);
  EXPECT_EQ(physics().bodyCount(), 1u);
}

TEST_F(PhysicsTest, colliders_on_children_form_one_compound_body_with_their_offsets) {
  ground();
  SceneObject& root = world.createObject("Kid");
  root.transform().setPosition({0, 3, 0});
  SceneObject& feet = world.createObject("Feet", &root.transform());
  feet.transform().setLocalPosition({0, -1, 0});
  feet.addComponent<BoxCollider>();
  SceneObject& head = world.createObject("Head", &root.transform());
  head.transform().setLocalPosition({0, 1, 0});
  head.addComponent<SphereCollider>();
  // The body is added after the colliders on the children and has to gather them. With rotation
  // frozen, the tall shape can't topple, which would change the resting height.
  auto& rb = root.addComponent<Rigidbody>();
  rb.freezeRotationX = rb.freezeRotationY = rb.freezeRotationZ = true;
  EXPECT_EQ(feet.getComponent<BoxCollider>()->attachedRigidbody(), &rb);
  EXPECT_EQ(head.getComponent<SphereCollider>()->attachedRigidbody(), &rb);
  steps(150);
  // The feet box rests on the ground, so the body's origin sits one unit above its centre.
  EXPECT_NEAR(root.transform().position().y, 1.5f, 0.03f);
}

}  // namespace
