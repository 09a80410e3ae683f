/*
 * Pins the exact text that the number formatters produce, along with the rounding beneath it. Most
 * tests walk a table of inputs and expected strings, and the sweep parses its text back instead.
 * Two rounding rules are kept apart: format00 and formatN0 send halves away from zero, while
 * roundHalfEven and formatCooldown send them to the even neighbour. Digit grouping comes from a
 * plain separator, an explicit DigitGrouping or a named locale.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/math/Format.h"

using namespace hantu;

namespace {

// Shared by the formatReal, format00 and formatCooldown tables.
struct RealCase {
  float v;
  const char* text;
};

// The shortest text need not be the stored value: 123456789 is held as 123456792 in a float, and
// "123456790" is enough to read it back. Plain digits give way to an exponent at 1e15 and for
// small values such as 1.5e-6, with at least two exponent digits. Negative zero keeps its sign.
TEST(FormatReal, prints_the_shortest_round_trip_form) {
  const std::vector<RealCase> cases = {
      {150, "150"},
      {137.5f, "137.5"},
      {-20, "-20"},
      {0.1f, "0.1"},
      {0, "0"},
      {-0.0f, "-0"},
      {1, "1"},
      {0.5f, "0.5"},
      {-0.25f, "-0.25"},
      {1.0f / 3.0f, "0.33333334"},
      {100000, "100000"},
      {123456789.0f, "123456790"},
      {1e10f, "10000000000"},
      {99999990000000.0f, "99999990000000"},
      {0.0001f, "0.0001"},
      {0.00001f, "0.00001"},
      {0.000123f, "0.000123"},
      {3.14159f, "3.14159"},
      {16777216.0f, "16777216"},
      {1e15f, "1E+15"},
      {-2.5e20f, "-2.5E+20"},
      {1.5e-6f, "1.5E-06"},
      {std::numeric_limits<float>::max(), "3.4028235E+38"},
      {std::numeric_limits<float>::denorm_min(), "1E-45"},
  };
  for (const RealCase& c : cases) EXPECT_EQ(formatReal(c.v), c.text) << c.text;
}

TEST(FormatReal, names_the_values_that_are_not_numbers) {
  EXPECT_EQ(formatReal(std::numeric_limits<float>::quiet_NaN()), "NaN");
  EXPECT_EQ(formatReal(std::numeric_limits<float>::infinity()), "Infinity");
  EXPECT_EQ(formatReal(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(FormatReal, reads_back_as_the_same_float) {
  // A sweep of magnitudes in the plain range: the text parses back to the very same bits.
  float v = 1.0001e-5f;
  // The sweep stays below 1e15, where the exponent form begins, so finding an "e" in the text is a
  // failure.
  while (v < 1e15f) {
    for (float x : {v, -v}) {
      std::string s = formatReal(x);
      EXPECT_EQ(s.find_first_of("eE"), std::string::npos) << s;
      float back = 0;
      // On a failed parse from_chars leaves back at 0, which no swept value equals, so the
      // comparison below catches that too.
      std::from_chars(s.data(), s.data() + s.size(), back);
      EXPECT_EQ(back, x) << s;
    }
    v *= 1.37f;
  }
}

TEST(FormatInt, prints_plain_decimals) {
  EXPECT_EQ(formatInt(0), "0");
  EXPECT_EQ(formatInt(12), "12");
  EXPECT_EQ(formatInt(-12), "-12");
  EXPECT_EQ(formatInt(2147483647), "2147483647");
  // The smallest long long has no positive counterpart, so negating it before printing would
  // overflow.
  EXPECT_EQ(formatInt(std::numeric_limits<long long>::min()), "-9223372036854775808");
}

// The minus sign does not count as a digit, so -3 gives "-03", and a value that rounds to zero
// loses its sign. Adding 0.5 and truncating in float would fail for 0.49999997, because that sum
// already rounds to 1.
TEST(Format00, has_at_least_two_digits_rounding_half_away_from_zero) {
  const std::vector<RealCase> cases = {
      {5, "05"},   {4.5f, "05"},   {0, "00"},    {9, "09"},     {10, "10"},         {120, "120"},
      {-3, "-03"}, {-4.5f, "-05"}, {2.5f, "03"}, {0.4f, "00"},  {-0.4f, "00"},      {59.5f, "60"},
      {0.49999997f, "00"},  // the largest float below 0.5 does not round up
      {1234567.0f, "1234567"},
  };
  for (const RealCase& c : cases) EXPECT_EQ(format00(c.v), c.text) << c.v;
}

// Holds a double because a float cannot represent values such as 2147483647 exactly.
struct N0Case {
  double v;
  const char* text;
};

TEST(FormatN0, groups_thousands_and_rounds_half_away_from_zero) {
  const std::vector<N0Case> cases = {
      {1234567, "1,234,567"}, {0, "0"},        {999, "999"},         {1000, "1,000"},
      {-1234, "-1,234"},      {1234.5, "1,235"}, {-1234.5, "-1,235"}, {0.5, "1"},
      {-0.4, "0"},            {100000, "100,000"}, {2147483647, "2,147,483,647"}, {12.49, "12"},
  };
  for (const N0Case& c : cases) EXPECT_EQ(formatN0(c.v, ","), c.text) << c.v;
  EXPECT_EQ(formatN0(1234567, "."), "1.234.567");
  EXPECT_EQ(formatN0(1234567, ""), "1234567");
  // This separator takes three bytes in UTF-8, so it has to go in whole and in order.
  EXPECT_EQ(formatN0(1234567, "\u202f"), "1\u202f234\u202f567");  // a multi-byte separator
}

TEST(FormatN0, follows_uneven_group_sizes) {
  // Sizes count from the right and the last one repeats: 567, then 34, then 12.
  DigitGrouping indian{",", {3, 2}};
  EXPECT_EQ(formatN0(1234567, indian), "12,34,567");
  EXPECT_EQ(formatN0(123, indian), "123");
  // CHAR_MAX ends the grouping, so the remaining 1234 stays in one piece.
  DigitGrouping once{" ", {3, CHAR_MAX}};  // group only the last three digits
  EXPECT_EQ(formatN0(1234567, once), "1234 567");
}

TEST(FormatN0, falls_back_to_commas_by_three_when_the_locale_groups_nothing) {
  DigitGrouping c = digitGroupingOfLocale("C");
  EXPECT_EQ(c.separator, ",");
  EXPECT_EQ(c.sizes, std::vector<int>{3});
  // An unknown locale name gives the same fallback as "C" rather than an error.
  DigitGrouping missing = digitGroupingOfLocale("xx_NOWHERE.UTF-8");
  EXPECT_EQ(missing.separator, ",");
  EXPECT_EQ(formatN0(1234567, missing), "1,234,567");
}

TEST(FormatN0, reads_an_installed_locale_grouping) {
  DigitGrouping en = digitGroupingOfLocale("en_US.UTF-8");
  DigitGrouping de = digitGroupingOfLocale("de_DE.UTF-8");
  // A comma here means the fallback was returned. The en_US result cannot show that, since it
  // looks the same either way.
  if (de.separator == ",") GTEST_SKIP() << "de_DE.UTF-8 is not installed here";
  EXPECT_EQ(formatN0(1234567, de), "1.234.567");
  EXPECT_EQ(formatN0(1234567, en), "1,234,567");
}

TEST(FormatN0, names_the_values_that_are_not_numbers) {
  EXPECT_EQ(formatN0(std::nan(""), ","), "NaN");
  EXPECT_EQ(formatN0(-INFINITY, ","), "-Infinity");
}

TEST(RoundHalfEven, rounds_halves_to_the_even_neighbour) {
  // 2.4999998 and 2.5000002 are the floats on either side of 2.5, so only the exact half uses the
  // even rule. 1e20 must come back unchanged although it does not fit a 64-bit integer.
  const std::vector<std::pair<float, float>> cases = {
      {2.5f, 2}, {3.5f, 4}, {0.5f, 0}, {1.5f, 2}, {-2.5f, -2}, {-3.5f, -4}, {0.4f, 0}, {0.6f, 1},
      {2.4999998f, 2}, {2.5000002f, 3}, {7, 7}, {-7, -7}, {16777216.0f, 16777216.0f}, {1e20f, 1e20f},
  };
  for (auto [in, out] : cases) EXPECT_EQ(roundHalfEven(in), out) << in;
  // Negative zero compares equal to zero, so the sign bit has to be tested directly.
  EXPECT_TRUE(std::signbit(roundHalfEven(-0.2f)));  // IEEE: -0.2 rounds to -0
  EXPECT_FALSE(std::signbit(roundHalfEven(0.2f)));
}

// Here 2.5 gives "2", where format00 gives "03". Unlike roundHalfEven, -0.2 must not keep its sign
// in the text.
TEST(FormatCooldown, prints_the_seconds_rounded_half_to_even_without_minus_zero) {
  const std::vector<RealCase> cases = {
      {2.5f, "2"}, {3.5f, "4"}, {0.4f, "0"}, {-0.2f, "0"}, {-0.0f, "0"}, {0, "0"},
      {0.5f, "0"}, {1.5f, "2"}, {9.7f, "10"}, {12, "12"}, {-1.6f, "-2"},
  };
  for (const RealCase& c : cases) EXPECT_EQ(formatCooldown(c.v), c.text) << c.v;
}

}  // namespace
