/*
 * Pins the conventions of Quat: the direction of positive turns, the order of Euler angles, the
 * ranges they read back in, and how blends and degenerate inputs behave. Rotations are mostly
 * compared by the angle between them or by what they do to a vector, since the four components can
 * differ in sign for the same rotation. Later tests build their expected values with Quat::euler,
 * so a fault there can show up as failures in the blend and look-rotation tests as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/math/Quat.h"
#include "TestSupport.h"

using namespace hantu;

namespace {

using hantu::test::expectNear;

// Same rotation: q and -q are equal rotations.
void expectSameRotation(Quat a, Quat b, float toleranceDegrees = 0.01f) {
  // The limit is in degrees, and the components are printed only when the check fails.
  EXPECT_LT(Quat::angle(a, b), toleranceDegrees)
      << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x << ", " << b.y << ", "
      << b.z << ", " << b.w << ")";
}

float length(Quat q) { return std::sqrt(dot(q, q)); }

// Angle difference on the circle, in [0, 180].
float circleDistance(float a, float b) {
  // fmod drops whole turns, then anything past half a turn is measured the other way: 350 against
  // 10 differs by 340, which becomes 20.
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

// These turns fix the signs that the other tests build on: positive yaw takes forward to right,
// positive pitch takes forward to down, and positive roll takes right to up.
TEST(QuatEuler, single_axis_turns_follow_the_left_handed_frame) {
  expectNear(Quat::euler(0, 90, 0) * Vec3::forward(), Vec3::right());
  expectNear(Quat::euler(0, -90, 0) * Vec3::forward(), Vec3::left());
  expectNear(Quat::euler(0, 180, 0) * Vec3::forward(), Vec3::back());
  expectNear(Quat::euler(90, 0, 0) * Vec3::forward(), Vec3::down());  // pitch 90 looks down
  expectNear(Quat::euler(-90, 0, 0) * Vec3::forward(), Vec3::up());
  expectNear(Quat::euler(0, 0, 90) * Vec3::right(), Vec3::up());
  expectNear(Quat::euler(0, 0, 90) * Vec3::up(), Vec3::left());
}

TEST(QuatEuler, applies_z_then_x_then_y) {
  const std::vector<Vec3> angles = {{30, 60, 45}, {-20, 130, 10}, {80, -45, 170}, {10, 20, 30}};
  for (Vec3 a : angles) {
    Quat combined = Quat::euler(a);
    // The rightmost factor acts first, so z is written last.
    Quat product = Quat::euler(0, a.y, 0) * Quat::euler(a.x, 0, 0) * Quat::euler(0, 0, a.z);
    expectSameRotation(combined, product);
    for (Vec3 v : {Vec3::forward(), Vec3::up(), Vec3::right(), Vec3(1, 2, 3)}) {
      // Turning the vector one axis at a time also checks that multiplying quaternions agrees with
      // applying them in sequence.
      Vec3 stepwise = Quat::euler(0, a.y, 0) * (Quat::euler(a.x, 0, 0) * (Quat::euler(0, 0, a.z) * v));
      expectNear(combined * v, stepwise, 1e-4f);
    }
  }
  // Worked by hand: roll 90 takes up to left, then yaw 90 takes left to forward.
  expectNear(Quat::euler(0, 90, 90) * Vec3::up(), Vec3::forward());
  // Pitch 90 takes forward to down; yaw does not move down.
  expectNear(Quat::euler(90, 90, 0) * Vec3::forward(), Vec3::down());
  // In the other order (y first, then x) forward would end at down as well but right would
  // differ: pin the right axis too.
  expectNear(Quat::euler(90, 90, 0) * Vec3::right(), Vec3::back());
}

TEST(QuatEuler, is_a_unit_quaternion) {
  EXPECT_NEAR(length(Quat::euler(33, -71, 205)), 1.0f, 1e-6f);
  EXPECT_EQ(Quat::euler(0, 0, 0), Quat::identity());
}

// Many angle triples describe one rotation, so the table states which one must come back: (80,
// 370, -10) reads back as (80, 10, 350).
struct EulerCase {
  Vec3 in;
  Vec3 canonical;
};

class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, reads_back_canonical_angles) {
  const EulerCase& c = GetParam();
  Vec3 out = Quat::euler(c.in).eulerAngles();
  // Angles are compared on the circle because 0 may read back as 359.999, which is just as right.
  EXPECT_NEAR(circleDistance(out.x, c.canonical.x), 0.0f, 0.01f) << "x " << out.x;
  EXPECT_NEAR(circleDistance(out.y, c.canonical.y), 0.0f, 0.01f) << "y " << out.y;
  EXPECT_NEAR(circleDistance(out.z, c.canonical.z), 0.0f, 0.01f) << "z " << out.z;
  // Canonical ranges: x in [0, 90] or [270, 360), y and z in [0, 360).
  EXPECT_TRUE((out.x >= 0 && out.x <= 90) || (out.x >= 270 && out.x < 360)) << out.x;
  EXPECT_GE(out.y, 0.0f);
  // The upper bound is strict: adding 360 to a tiny negative angle can round to exactly 360 in
  // float, and that must not be returned.
  EXPECT_LT(out.y, 360.0f);
  EXPECT_GE(out.z, 0.0f);
  EXPECT_LT(out.z, 360.0f);
  // Comparing the whole rotation also catches angles that are each within tolerance but do not
  // combine into the same turn.
  expectSameRotation(Quat::euler(out), Quat::euler(c.in));
}

// The cases have no name generator, so googletest numbers them, and inserting one in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, EulerRoundTrip,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{30, 0, 0}, {30, 0, 0}},
                      EulerCase{{-30, 0, 0}, {330, 0, 0}}, EulerCase{{0, -90, 0}, {0, 270, 0}},
                      EulerCase{{0, 90, 0}, {0, 90, 0}}, EulerCase{{0, 0, 45}, {0, 0, 45}},
                      EulerCase{{0, 0, -45}, {0, 0, 315}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                      EulerCase{{-30, -90, 0}, {330, 270, 0}}, EulerCase{{45, 200, 300}, {45, 200, 300}},
                      EulerCase{{80, 370, -10}, {80, 10, 350}}, EulerCase{{-85, 123, 77}, {275, 123, 77}},
                      EulerCase{{0, 359.5f, 0}, {0, 359.5f, 0}}, EulerCase{{0, 720, 0}, {0, 0, 0}},
                      // x beyond 90 folds over: (120, 0, 0) is (60, 180, 180).
                      EulerCase{{120, 0, 0}, {60, 180, 180}}, EulerCase{{180, 0, 0}, {0, 180, 180}},
                      // Close to the gimbal lock the angles must still read back.
                      EulerCase{{89, 30, 20}, {89, 30, 20}}, EulerCase{{-89, 40, 10}, {271, 40, 10}}));

// At pitch 90 yaw and roll turn about the same vertical axis, so only their difference survives:
// (90, 30, 20) is the same rotation as (90, 10, 0). At -90 it is their sum. The separate angles
// therefore cannot be compared, only the rotation and the range of x.
TEST(QuatEulerAngles, at_the_gimbal_lock_reads_back_the_same_rotation) {
  for (Vec3 a : {Vec3{90, 30, 20}, Vec3{-90, 40, 10}, Vec3{90, 0, 0}, Vec3{270, 15, 0}}) {
    Vec3 out = Quat::euler(a).eulerAngles();
    expectSameRotation(Quat::euler(out), Quat::euler(a), 0.05f);
    EXPECT_TRUE((out.x >= 0 && out.x <= 90) || (out.x >= 270 && out.x < 360)) << out.x;
  }
}

TEST(QuatEulerAngles, near_the_gimbal_lock_reads_back_the_same_rotation) {
  // The pitches close in on 90 and -90 in small steps, where yaw and roll become hard to tell
  // apart. 269.6 lies just past -90, so its canonical pitch is 270.4, with yaw and roll each moved
  // by 180.
  for (float x : {89.0f, 89.2f, 89.5f, 89.9f, 89.99f, 89.999f, -89.3f, -89.7f, -89.95f, 269.6f})
    for (Vec3 yz : {Vec3{0, 30, 20}, Vec3{0, 200, 170}, Vec3{0, -45, 90}}) {
      Vec3 in{x, yz.y, yz.z};
      Vec3 out = Quat::euler(in).eulerAngles();
      EXPECT_LT(Quat::angle(Quat::euler(out), Quat::euler(in)), 0.05f)
          << "(" << in.x << ", " << in.y << ", " << in.z << ") read back as (" << out.x << ", " << out.y << ", "
          << out.z << ")";
    }
}

TEST(QuatLookRotation, points_forward_at_the_target_with_world_up) {
  for (Vec3 dir : {Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{3, 0, 4}, Vec3{1, 1, 1}, Vec3{-2, -1, 0.5f}}) {
    Quat q = Quat::lookRotation(dir);
    // The directions need not have unit length: (3, 0, 4) has length 5 and is compared as (0.6, 0,
    // 0.8).
    expectNear(q * Vec3::forward(), dir.normalized(), 1e-5f);
    // Right stays horizontal, up leans toward world up.
    EXPECT_NEAR((q * Vec3::right()).y, 0.0f, 1e-5f);
    // Holds because none of these directions is vertical. For a vertical one, up would lie flat.
    EXPECT_GT((q * Vec3::up()).y, 0.0f);
    EXPECT_NEAR(length(q), 1.0f, 1e-5f);
  }
  expectSameRotation(Quat::lookRotation(Vec3::right()), Quat::euler(0, 90, 0));
  expectSameRotation(Quat::lookRotation(Vec3::back()), Quat::euler(0, 180, 0));
  expectSameRotation(Quat::lookRotation(Vec3::forward()), Quat::identity());
}

TEST(QuatLookRotation, zero_forward_gives_identity) {
  EXPECT_EQ(Quat::lookRotation(Vec3::zero()), Quat::identity());
  // A direction this short counts as zero, even though it could still be normalised.
  EXPECT_EQ(Quat::lookRotation(Vec3(1e-7f, 0, 0)), Quat::identity());
}

// Forward is parallel to world up here, so world up cannot settle the roll. Only the forward axis
// is pinned, and the roll is left open.
TEST(QuatLookRotation, straight_up_or_down_still_points_forward_there) {
  expectNear(Quat::lookRotation(Vec3::up()) * Vec3::forward(), Vec3::up());
  expectNear(Quat::lookRotation(Vec3::down()) * Vec3::forward(), Vec3::down());
}

TEST(QuatLerp, is_normalised_takes_the_shorter_arc_and_clamps_t) {
  Quat a = Quat::euler(0, 10, 0), b = Quat::euler(0, 70, 0);
  Quat half = Quat::lerp(a, b, 0.5f);
  // A plain average of these two would have length cos 15°, about 0.966, so this fails if the
  // blend is not normalised.
  EXPECT_NEAR(length(half), 1.0f, 1e-6f);
  expectSameRotation(half, Quat::euler(0, 40, 0), 0.05f);
  // t is clamped to 0..1.
  expectSameRotation(Quat::lerp(a, b, -1.0f), a);
  expectSameRotation(Quat::lerp(a, b, 2.0f), b);
  // The same rotation written as -b still blends the short way.
  Quat negB{-b.x, -b.y, -b.z, -b.w};
  // Without flipping the sign of one input, these would nearly cancel and the blend would swing
  // the long way round.
  expectSameRotation(Quat::lerp(a, negB, 0.5f), Quat::euler(0, 40, 0), 0.05f);
  // 350 to 10 goes through 0, not through 180.
  expectSameRotation(Quat::lerp(Quat::euler(0, 350, 0), Quat::euler(0, 10, 0), 0.5f), Quat::identity(), 0.05f);
}

TEST(QuatSlerp, moves_at_constant_angle_and_clamps_t) {
  Quat a = Quat::identity(), b = Quat::euler(0, 120, 0);
  // A quarter of 120 degrees is exactly 30, which shows the constant speed. A normalised linear
  // blend is only sure to match at the ends and the middle.
  expectSameRotation(Quat::slerp(a, b, 0.25f), Quat::euler(0, 30, 0));
  expectSameRotation(Quat::slerp(a, b, 5.0f), b);
  // The unclamped form carries on past the end: 1.5 times 40 degrees is 60.
  expectSameRotation(Quat::slerpUnclamped(a, Quat::euler(0, 40, 0), 1.5f), Quat::euler(0, 60, 0));
}

TEST(QuatFromToRotation, turns_one_direction_onto_the_other) {
  expectNear(Quat::fromToRotation(Vec3::forward(), Vec3::right()) * Vec3::forward(), Vec3::right());
  // Neither input has unit length, and the result must depend on their directions alone.
  expectNear(Quat::fromToRotation(Vec3(1, 2, 3), Vec3(-3, 0, 1)) * Vec3(1, 2, 3).normalized(),
             Vec3(-3, 0, 1).normalized(), 1e-5f);
  // Opposite directions turn half way round.
  expectNear(Quat::fromToRotation(Vec3::forward(), Vec3::back()) * Vec3::forward(), Vec3::back());
  // Opposite vectors have a zero cross product, so the turning axis must be chosen some other way.
  // Trying two different lines guards against a fallback axis that happens to be parallel to the
  // input.
  expectNear(Quat::fromToRotation(Vec3::right(), Vec3::left()) * Vec3::right(), Vec3::left());
  EXPECT_EQ(Quat::fromToRotation(Vec3::zero(), Vec3::up()), Quat::identity());
}

TEST(QuatAngle, between_rotations_in_degrees) {
  EXPECT_NEAR(Quat::angle(Quat::identity(), Quat::euler(0, 90, 0)), 90.0f, 1e-3f);
  // The short way from 350 to 10 is 20 degrees, not 340.
  EXPECT_NEAR(Quat::angle(Quat::euler(0, 350, 0), Quat::euler(0, 10, 0)), 20.0f, 1e-2f);
}

TEST(QuatInverse, undoes_the_rotation) {
  Quat q = Quat::euler(25, 80, -40);
  // The brackets make q act first, so the inverse is applied to an already turned vector.
  expectNear(q.inverse() * (q * Vec3(1, 2, 3)), Vec3(1, 2, 3), 1e-5f);
  expectSameRotation(q * q.inverse(), Quat::identity());
}

TEST(QuatAngleAxis, positive_about_up_turns_forward_toward_right) {
  expectNear(Quat::angleAxis(90, Vec3::up()) * Vec3::forward(), Vec3::right());
  expectNear(Quat::angleAxis(90, Vec3(0, 5, 0)) * Vec3::forward(), Vec3::right());  // axis normalised
  // A zero axis has no direction to normalise, so the result is no rotation, whatever the angle.
  EXPECT_EQ(Quat::angleAxis(90, Vec3::zero()), Quat::identity());
}

}  // namespace
