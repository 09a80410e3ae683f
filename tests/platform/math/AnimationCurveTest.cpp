/*
 * Checks that an AnimationCurve evaluates to hand-worked values between its keys, at them and
 * outside their range, and that it reports keys it cannot use as given. The evaluation table feeds
 * one parameterised test, while jumps, key order and non-finite numbers have tests of their own.
 * Key literals read as time, value, incoming slope, outgoing slope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/math/AnimationCurve.h"

using namespace hantu;

namespace {

// The label becomes the test's name, so googletest needs it to be unique and made of letters,
// digits and underscores.
struct CurveCase {
  const char* label;
  AnimationCurve curve;
  float time;
  float expected;
};

// Value equals time along this line from 0 to 2, so an expected result is simply the wrapped time.
// At 2.5, looping gives 2.5 − 2 = 0.5 and ping-pong gives 4 − 2.5 = 1.5.
AnimationCurve ramp(CurveWrap pre, CurveWrap post) {
  AnimationCurve c = AnimationCurve::linear(0, 0, 2, 2);
  c.preWrapMode = pre;
  c.postWrapMode = post;
  return c;
}

class CurveValue : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveValue, evaluates_as_a_hermite_curve) {
  EXPECT_NEAR(GetParam().curve.evaluate(GetParam().time), GetParam().expected, 1e-5f);
}

// The last key's own time counts as inside the curve: a looping ramp at 2.0 gives 2, not the 0 of
// a new lap.
INSTANTIATE_TEST_SUITE_P(
    Curves, CurveValue,
    ::testing::Values(
        // Flat slopes at both ends: the smooth step 3s² − 2s³.
        CurveCase{"flat_ends_half_way", AnimationCurve::easeInOut(0, 0, 1, 1), 0.5f, 0.5f},
        CurveCase{"flat_ends_a_quarter", AnimationCurve::easeInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        CurveCase{"straight_line", AnimationCurve::linear(0, 0, 1, 1), 0.3f, 0.3f},
        // A steep start (slope 2) overshoots the straight line: 0.125 · 2 + 0.5.
        CurveCase{"outgoing_slope_shapes_the_segment", AnimationCurve{{{0, 0, 0, 2}, {1, 1, 0, 0}}}, 0.5f, 0.75f},
        // Slopes are per unit of time, so a segment two seconds long scales them by two.
        CurveCase{"slopes_scale_with_the_segment_length", AnimationCurve{{{2, 10, 0, 4}, {4, 0, -4, 0}}}, 3.0f, 7.0f},
        CurveCase{"a_middle_key_is_hit_exactly", AnimationCurve{{{0, 0, 0, 0}, {1, 5, 3, -3}, {2, 0, 0, 0}}}, 1.0f, 5.0f},
        CurveCase{"the_second_segment", AnimationCurve{{{0, 0, 0, 0}, {1, 4, 0, 0}, {3, 0, 0, 0}}}, 2.0f, 2.0f},
        CurveCase{"no_keys_is_zero", AnimationCurve{}, 0.7f, 0.0f},
        CurveCase{"one_key_everywhere", AnimationCurve{{{1, 3, 9, 9}}}, -4.0f, 3.0f},
        CurveCase{"clamped_before", ramp(CurveWrap::Clamp, CurveWrap::Clamp), -1.0f, 0.0f},
        CurveCase{"clamped_after", ramp(CurveWrap::Clamp, CurveWrap::Clamp), 7.0f, 2.0f},
        CurveCase{"the_last_key", ramp(CurveWrap::Clamp, CurveWrap::Loop), 2.0f, 2.0f},
        CurveCase{"looped_after", ramp(CurveWrap::Clamp, CurveWrap::Loop), 2.5f, 0.5f},
        CurveCase{"looped_far_after", ramp(CurveWrap::Clamp, CurveWrap::Loop), 9.0f, 1.0f},
        CurveCase{"looped_before", ramp(CurveWrap::Loop, CurveWrap::Clamp), -0.5f, 1.5f},
        CurveCase{"back_and_forth_on_the_way_back", ramp(CurveWrap::Clamp, CurveWrap::PingPong), 2.5f, 1.5f},
        CurveCase{"back_and_forth_forward_again", ramp(CurveWrap::Clamp, CurveWrap::PingPong), 4.5f, 0.5f},
        CurveCase{"back_and_forth_before", ramp(CurveWrap::PingPong, CurveWrap::Clamp), -0.5f, 0.5f}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(AnimationCurve, keys_at_the_same_time_jump_from_one_value_to_the_other) {
  // Two keys share time 1, making a segment of zero length. The later one wins at exactly 1.0, so
  // the value is already 5 there.
  AnimationCurve step{{{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}}};
  EXPECT_NEAR(step.evaluate(0.999f), 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(step.evaluate(1.0f), 5.0f);
  EXPECT_FLOAT_EQ(step.evaluate(1.5f), 5.0f);
}

TEST(AnimationCurve, keys_written_out_of_order_are_reported_and_sorted) {
  AnimationCurve c{{{1, 1, 0, 0}, {0, 0, 0, 0}}};
  // ASSERT stops the test here, because the next line dereferences the result.
  ASSERT_TRUE(c.problem().has_value());
  EXPECT_NE(c.problem()->find("order"), std::string::npos);
  c.sortKeys();
  EXPECT_FALSE(c.problem().has_value());
  EXPECT_FLOAT_EQ(c.evaluate(0.5f), 0.5f);
}

TEST(AnimationCurve, a_number_that_is_not_finite_is_reported) {
  // Only the outgoing slope of the first key is infinite, so times and values alone are not enough
  // to check. The message counts keys from 0.
  AnimationCurve c{{{0, 0, 0, std::numeric_limits<float>::infinity()}, {1, 1, 0, 0}}};
  ASSERT_TRUE(c.problem().has_value());
  EXPECT_NE(c.problem()->find("key 0"), std::string::npos);
}

}  // namespace
