/*
 * Tests evaluate, which maps a progress from 0 to 1 onto an easing curve. One table lists the
 * curves with their hand-computed midpoints, and each runs through the same checks for exact ends,
 * clamping, midpoint and continuity. A second table groups the in, out and in-out forms of a
 * family to check their symmetry. Single tests cover the overshoot of the Back curves and the
 * default ease.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/tween/Ease.h"

using namespace hantu;

namespace {

struct CurveCase {
  const char* name;
  Ease ease;
  float half;  // worked out by hand from the curve's formula at t = 0.5
};

// Within a family the in and out midpoints add up to 1, as the curves mirror each other: for
// Bounce 0.234375 + 0.765625. In-out forms pass through 0.5. A new curve needs a row here, or the
// enumeration test below fails.
const std::vector<CurveCase> kCurves = {
    {"Linear", Ease::Linear, 0.5f},
    {"InQuad", Ease::InQuad, 0.25f},
    {"OutQuad", Ease::OutQuad, 0.75f},
    {"InOutQuad", Ease::InOutQuad, 0.5f},
    {"InCubic", Ease::InCubic, 0.125f},
    {"OutCubic", Ease::OutCubic, 0.875f},
    {"InOutCubic", Ease::InOutCubic, 0.5f},
    {"InQuart", Ease::InQuart, 0.0625f},
    {"OutQuart", Ease::OutQuart, 0.9375f},
    {"InOutQuart", Ease::InOutQuart, 0.5f},
    {"InQuint", Ease::InQuint, 0.03125f},
    {"OutQuint", Ease::OutQuint, 0.96875f},
    {"InOutQuint", Ease::InOutQuint, 0.5f},
    {"InSine", Ease::InSine, 1 - std::sqrt(0.5f)},
    {"OutSine", Ease::OutSine, std::sqrt(0.5f)},
    {"InOutSine", Ease::InOutSine, 0.5f},
    {"InExpo", Ease::InExpo, 0.03125f},  // 2^-5
    {"OutExpo", Ease::OutExpo, 0.96875f},
    {"InOutExpo", Ease::InOutExpo, 0.5f},
    {"InCirc", Ease::InCirc, 1 - std::sqrt(0.75f)},
    {"OutCirc", Ease::OutCirc, std::sqrt(0.75f)},
    {"InOutCirc", Ease::InOutCirc, 0.5f},
    {"InBack", Ease::InBack, 2.70158f / 8 - 1.70158f / 4},
    {"OutBack", Ease::OutBack, 1 - 2.70158f / 8 + 1.70158f / 4},
    {"InOutBack", Ease::InOutBack, 0.5f},
    {"InElastic", Ease::InElastic, -0.015625f},  // -2^-5 * sin(-23pi/6)
    {"OutElastic", Ease::OutElastic, 1.015625f},
    {"InOutElastic", Ease::InOutElastic, 0.5f},
    {"InBounce", Ease::InBounce, 0.234375f},
    {"OutBounce", Ease::OutBounce, 0.765625f},
    {"InOutBounce", Ease::InOutBounce, 0.5f},
};

class EaseCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(EaseCurve, starts_at_exactly_zero_and_ends_at_exactly_one) {
  // Compared exactly, because a formula may only come close: 2^(10t - 10) gives about 0.001 at t =
  // 0, not 0.
  EXPECT_EQ(evaluate(GetParam().ease, 0.0f), 0.0f);
  EXPECT_EQ(evaluate(GetParam().ease, 1.0f), 1.0f);
}

TEST_P(EaseCurve, clamps_progress_outside_zero_to_one) {
  EXPECT_EQ(evaluate(GetParam().ease, -0.5f), 0.0f);
  EXPECT_EQ(evaluate(GetParam().ease, 1.5f), 1.0f);
  // NaN compares false with everything, so a clamp that only asked t < 0 and t > 1 would let it
  // through.
  EXPECT_EQ(evaluate(GetParam().ease, std::nanf("")), 0.0f);
}

TEST_P(EaseCurve, passes_its_known_midpoint) {
  EXPECT_NEAR(evaluate(GetParam().ease, 0.5f), GetParam().half, 1e-5f);
}

// A wrong branch in a piecewise curve shows up as a jump (circ is steep, never this steep).
TEST_P(EaseCurve, has_no_jump_anywhere) {
  const int steps = 10000;
  float previous = evaluate(GetParam().ease, 0.0f);
  for (int i = 1; i <= steps; ++i) {
    float value = evaluate(GetParam().ease, static_cast<float>(i) / steps);
    // A step is 0.0001. OutCirc, vertical at its start, rises by about 0.014 in the first one,
    // well under the limit of 0.05.
    ASSERT_LT(std::fabs(value - previous), 0.05f) << "at t = " << static_cast<float>(i) / steps;
    previous = value;
  }
}

// The row's name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(AllCurves, EaseCurve, ::testing::ValuesIn(kCurves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EaseCurve, covers_every_curve_of_the_enumeration) {
  std::vector<bool> seen(kEaseCount, false);
  // Uses the enum value as an index, which relies on the values running from 0 to kEaseCount - 1.
  for (const CurveCase& c : kCurves) seen[static_cast<int>(c.ease)] = true;
  for (int i = 0; i < kEaseCount; ++i) EXPECT_TRUE(seen[i]) << "curve " << i << " has no case";
}

// The three forms of one curve. Linear has no such forms and so no row.
struct Family {
  const char* name;
  Ease in, out, inOut;
};

const std::vector<Family> kFamilies = {
    {"Quad", Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {"Cubic", Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {"Quart", Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {"Quint", Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {"Sine", Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {"Expo", Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {"Circ", Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {"Back", Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {"Elastic", Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {"Bounce", Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

class EaseFamily : public ::testing::TestWithParam<Family> {};

// Out is in played backwards; in-out is point-symmetric about (0.5, 0.5).
TEST_P(EaseFamily, out_mirrors_in_and_in_out_is_symmetric) {
  const Family& f = GetParam();
  // Runs from 0.01 to 0.99; the ends are already checked exactly above.
  for (int i = 1; i < 100; ++i) {
    float t = i / 100.0f;
    // For Quad at t = 0.25, out gives 0.4375 and in at 0.75 gives 0.5625, which add up to 1.
    EXPECT_NEAR(evaluate(f.out, t), 1 - evaluate(f.in, 1 - t), 2e-5f) << "t = " << t;
    EXPECT_NEAR(evaluate(f.inOut, t) + evaluate(f.inOut, 1 - t), 1.0f, 2e-5f) << "t = " << t;
  }
}

INSTANTIATE_TEST_SUITE_P(AllFamilies, EaseFamily, ::testing::ValuesIn(kFamilies),
                         [](const auto& info) { return std::string(info.param.name); });

// Finds the highest or lowest value by sampling 100,001 evenly spaced points, so the result can
// miss the true peak by a tiny amount.
float extreme(Ease ease, bool highest) {
  float best = evaluate(ease, 0.0f);
  for (int i = 0; i <= 100000; ++i) {
    float v = evaluate(ease, i / 100000.0f);
    best = highest ? std::max(best, v) : std::min(best, v);
  }
  return best;
}

TEST(EaseBack, overshoots_by_ten_percent) {
  // OutBack climbs past its target to about 1.1 before settling; InBack, its mirror, first dips to
  // about -0.1.
  EXPECT_NEAR(extreme(Ease::OutBack, true), 1.1f, 2e-4f);
  EXPECT_NEAR(extreme(Ease::InBack, false), -0.1f, 2e-4f);
}

TEST(EaseDefault, is_out_quad) { EXPECT_EQ(kDefaultEase, Ease::OutQuad); }

}  // namespace
