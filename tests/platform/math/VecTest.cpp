/*
 * Checks the vector and scalar helpers on inputs worked out by hand: normalising, cross and dot
 * products, clamping, stepping toward a target, angles in degrees and conversion to int. The tests
 * share no state, so their order does not matter. Exact comparison is used where the result must
 * be one particular value, such as the zero vector or the target itself, and a small tolerance
 * where rounding may show.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/math/Vec.h"
#include "TestSupport.h"

using namespace hantu;

namespace {

using hantu::test::expectNear;

TEST(Vec3, normalized_has_length_one_in_the_same_direction) {
  // The length is sqrt(9 + 16) = 5, so the parts become 3/5 and 4/5.
  expectNear(Vec3{3, 0, 4}.normalized(), {0.6f, 0, 0.8f});
  EXPECT_NEAR(Vec3(-2, 7, 1).normalized().length(), 1.0f, 1e-6f);
}

TEST(Vec3, normalized_of_a_vector_shorter_than_1e_5_is_zero) {
  EXPECT_EQ(Vec3(0, 0, 0).normalized(), Vec3::zero());
  EXPECT_EQ(Vec3(9e-6f, 0, 0).normalized(), Vec3::zero());
  EXPECT_EQ(Vec3(5e-6f, 5e-6f, 5e-6f).normalized(), Vec3::zero());  // length 8.7e-6
  // Just above the threshold it still normalises.
  expectNear(Vec3(2e-5f, 0, 0).normalized(), Vec3::right());
}

TEST(Vec2, normalized_of_a_vector_shorter_than_1e_5_is_zero) {
  // The length is 6e-6 * sqrt(2), about 8.5e-6, still under the limit.
  EXPECT_EQ(Vec2(6e-6f, 6e-6f).normalized(), Vec2());
  EXPECT_NEAR(Vec2(3, 4).normalized().x, 0.6f, 1e-6f);
  EXPECT_NEAR(Vec2(3, 4).normalized().y, 0.8f, 1e-6f);
}

TEST(Vec3, cross_follows_the_engine_frame_z_cross_x_is_up) {
  // Argument order sets the sign: swapping the two vectors would give down instead of up.
  EXPECT_EQ(cross(Vec3::forward(), Vec3::right()), Vec3::up());
  EXPECT_EQ(cross(Vec3::up(), Vec3::forward()), Vec3::right());
  EXPECT_EQ(cross(Vec3::right(), Vec3::up()), Vec3::forward());
  EXPECT_EQ(dot(Vec3(1, 2, 3), Vec3(4, -5, 6)), 12.0f);
}

struct ClampCase {
  float v, lo, hi, expected;
};

TEST(Clamp, tests_the_lower_bound_first) {
  const std::vector<ClampCase> cases = {
      {5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {0, 0, 10, 0}, {10, 0, 10, 10},
      // Reversed bounds: the lower bound wins because it is tested first.
      {5, 10, 0, 10}, {-5, 10, 0, 10},
      // ... and a value above both passes the lower test, so the upper bound applies.
      {15, 10, 0, 0},
  };
  for (const ClampCase& c : cases)
    EXPECT_EQ(clamp(c.v, c.lo, c.hi), c.expected) << "clamp(" << c.v << ", " << c.lo << ", " << c.hi << ")";
  EXPECT_EQ(clamp01(1.5f), 1.0f);
  EXPECT_EQ(clamp01(-0.5f), 0.0f);
}

TEST(MoveTowards, steps_by_at_most_max_step_and_never_passes_the_target) {
  Vec3 target{10, 0, 0};
  Vec3 p{0, 0, 0};
  // Three full steps reach x = 9 and the fourth covers the last metre; the other sixteen must
  // leave the point on the target.
  for (int i = 0; i < 20; ++i) {
    Vec3 next = moveTowards(p, target, 3.0f);
    EXPECT_LE(distance(p, next), 3.0f + 1e-5f);
    EXPECT_LE(next.x, target.x);
    p = next;
  }
  EXPECT_EQ(p, target);
  // A step larger than the distance lands exactly on the target.
  EXPECT_EQ(moveTowards(Vec3(1, 2, 3), Vec3(1, 2, 3.5f), 100.0f), Vec3(1, 2, 3.5f));
  // The distance is zero, so there is no direction to step in; the result must be the point
  // itself, not NaN.
  EXPECT_EQ(moveTowards(Vec3(1, 2, 3), Vec3(1, 2, 3), 1.0f), Vec3(1, 2, 3));
}

TEST(MoveTowards, scalar_form_never_passes_the_target_from_either_side) {
  EXPECT_EQ(moveTowards(0.0f, 1.0f, 0.3f), 0.3f);
  EXPECT_EQ(moveTowards(0.9f, 1.0f, 0.3f), 1.0f);
  EXPECT_EQ(moveTowards(5.0f, 1.0f, 3.0f), 2.0f);
  EXPECT_EQ(moveTowards(2.0f, 1.0f, 3.0f), 1.0f);
  // From -4 to 2.5 is 6.5, so six full steps and a half step arrive, and the last three calls
  // change nothing.
  float v = -4;
  for (int i = 0; i < 10; ++i) {
    v = moveTowards(v, 2.5f, 1.0f);
    EXPECT_LE(v, 2.5f);
  }
  EXPECT_EQ(v, 2.5f);
}

TEST(SignedAngle, about_up_is_positive_from_forward_toward_right) {
  EXPECT_NEAR(signedAngle(Vec3::forward(), Vec3::right(), Vec3::up()), 90.0f, 1e-4f);
  EXPECT_NEAR(signedAngle(Vec3::forward(), Vec3::left(), Vec3::up()), -90.0f, 1e-4f);
  EXPECT_NEAR(signedAngle(Vec3::right(), Vec3::forward(), Vec3::up()), -90.0f, 1e-4f);
  EXPECT_NEAR(signedAngle(Vec3::forward(), Vec3(1, 0, 1), Vec3::up()), 45.0f, 1e-4f);
  EXPECT_NEAR(signedAngle(Vec3::forward(), Vec3::forward(), Vec3::up()), 0.0f, 1e-4f);
  // The heading ignores height only through the caller; a tilted target still turns right.
  EXPECT_GT(signedAngle(Vec3::forward(), Vec3(1, 0.5f, 0.2f), Vec3::up()), 0.0f);
}

TEST(AngleBetween, is_unsigned_and_zero_for_a_zero_vector) {
  EXPECT_NEAR(angleBetween(Vec3::forward(), Vec3::back()), 180.0f, 1e-3f);
  EXPECT_NEAR(angleBetween(Vec3::up(), Vec3(1, 1, 0)), 45.0f, 1e-4f);
  EXPECT_EQ(angleBetween(Vec3::zero(), Vec3::up()), 0.0f);
}

TEST(TruncateToInt, truncates_toward_zero) {
  EXPECT_EQ(truncateToInt(2.9f), 2);
  // Rounding down would give -3 here and -1 for the next case.
  EXPECT_EQ(truncateToInt(-2.9f), -2);
  EXPECT_EQ(truncateToInt(-0.5f), 0);
  EXPECT_EQ(truncateToInt(7.0f), 7);
}

}  // namespace
