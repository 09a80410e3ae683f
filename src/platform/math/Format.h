#pragma once
// Number formatting as the game's texts show it.
// Every function is independent of the process's C locale except formatN0(double), which reads
// the user's digit grouping once.
#include <string>
#include <vector>

namespace hantu {

// Shortest text that reads back as the same 32-bit float, "." as the decimal point:
// 150 -> "150", 137.5 -> "137.5", -20 -> "-20", 0.1f -> "0.1", -0.0f -> "-0".
// Plain decimals for magnitudes in [1e-5, 1e15); outside that an exponent form with at least two
// exponent digits: 1e15 -> "1E+15", 1.5e-6 -> "1.5E-06". NaN -> "NaN", infinities ->
// "Infinity" / "-Infinity".
std::string formatReal(float v);

// Plain decimal.
std::string formatInt(long long v);

// The "00" format: rounded half away from zero, at least two digits: 5 -> "05", 4.5 -> "05",
// 120 -> "120", -3 -> "-03". A result that rounds to zero has no sign: -0.4 -> "00".
std::string format00(float v);

// Digit grouping: the separator and the group sizes counted from the right, the last size
// repeating (as POSIX LC_NUMERIC grouping: {3} gives 1,234,567; {3, 2} gives 12,34,567).
struct DigitGrouping {
  std::string separator = ",";
  std::vector<int> sizes = {3};
};

// The user's grouping, read once from the environment (LC_ALL, then LC_NUMERIC, then LANG) via
// newlocale/nl_langinfo, which keeps multi-byte separators such as U+202F whole. A locale that
// groups nothing (C, POSIX, or one not installed) falls back to "," by 3.
const DigitGrouping& userDigitGrouping();
// The grouping of a named locale ("" means the environment's), with the same fallback.
DigitGrouping digitGroupingOfLocale(const std::string& name);

// The "n0" format: rounded half away from zero, no decimals, digits grouped:
// 1234567 -> "1,234,567". A result that rounds to zero has no sign. NaN and infinities as
// formatReal.
std::string formatN0(double v);                                 // the user's grouping
std::string formatN0(double v, const std::string& separator);  // groups of 3
std::string formatN0(double v, const DigitGrouping& grouping);

// Round half to even: 2.5 -> 2, 3.5 -> 4, -2.5 -> -2. Negative values rounding to zero give -0.
float roundHalfEven(float v);

// A skill cooldown label: the seconds left rounded half to even, in shortest form, with -0
// printed as "0": 2.5 -> "2", 3.5 -> "4", 0.4 -> "0", -0.2 -> "0".
std::string formatCooldown(float secondsLeft);

}  // namespace hantu
