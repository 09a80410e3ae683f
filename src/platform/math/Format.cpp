/*
 * Turns numbers into text by two main routes. formatReal takes the shortest digits from
 * std::to_chars and places the point or exponent itself; format00 and formatN0 round to a whole
 * number first and then write out all its digits. In the floating-point formatters NaN and
 * infinities leave early through nonFinite. Digit grouping comes from the caller or from the
 * user's locale, which is read on first use and then kept.
 */
#include "platform/math/Format.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace hantu {
namespace {

std::string nonFinite(double v) {
  // Tested first, since NaN < 0 is false and would otherwise come out as "Infinity".
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

// The exact decimal digits of a whole number held in a double (no sign).
std::string wholeDigits(double whole) {
  // The largest finite double has 309 digits before the point, so the buffer holds any of them.
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(whole), std::chars_format::fixed, 0);
  return std::string(buf, res.ptr);
}

// Cuts groups off the right end, then joins them in reverse. "1234567" with sizes {3, 2} yields
// "567", "45", "12" and so "12,34,567".
std::string group(const std::string& digits, const DigitGrouping& grouping) {
  std::vector<std::string> groups;  // from the right
  size_t end = digits.size(), sizeIndex = 0;
  int size = grouping.sizes.empty() ? 0 : grouping.sizes[0];
  while (end > 0) {
    // A size of zero or less, or CHAR_MAX, ends the grouping: whatever digits remain form one
    // group. The >= keeps a separator from appearing before the first digit.
    if (size <= 0 || size == CHAR_MAX || static_cast<size_t>(size) >= end) {
      groups.push_back(digits.substr(0, end));
      break;
    }
    groups.push_back(digits.substr(end - size, size));
    end -= size;
    if (sizeIndex + 1 < grouping.sizes.size()) size = grouping.sizes[++sizeIndex];
  }
  std::string out;
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
    if (!out.empty()) out += grouping.separator;
    out += *it;
  }
  return out;
}

}  // namespace

DigitGrouping digitGroupingOfLocale(const std::string& name) {
  const char* localeName = name.c_str();
  DigitGrouping fallback;
  locale_t loc = newlocale(LC_NUMERIC_MASK, localeName, static_cast<locale_t>(nullptr));
  if (!loc) return fallback;
  // Copied into strings before freelocale, because the pointers nl_langinfo_l returns may not
  // outlive the locale.
  std::string separator = nl_langinfo_l(THOUSANDS_SEP, loc);
  std::string sizes = nl_langinfo_l(GROUPING, loc);
  freelocale(loc);
  if (sizes.empty() || sizes[0] <= 0 || sizes[0] == CHAR_MAX) return fallback;
  DigitGrouping g;
  g.separator = separator;
  g.sizes.assign(sizes.begin(), sizes.end());
  return g;
}

std::string formatReal(float v) {
  if (!std::isfinite(v)) return nonFinite(v);
  // Shortest round-trip digits in scientific form, e.g. "-1.375e+02", then laid out ourselves.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
  std::string out;
  if (s.front() == '-') {
    out = "-";
    s.remove_prefix(1);
  }
  size_t e = s.find('e');
  std::string digits;
  // Drops the point so the digits can be laid out again: 137.5 arrives as "1.375e+02" and becomes
  // digits "1375" with exponent 2.
  for (char c : s.substr(0, e))
    if (c != '.') digits += c;
  int exponent = 0;
  std::string_view exp = s.substr(e + 1);
  // std::from_chars accepts a minus sign but not a plus.
  if (exp.front() == '+') exp.remove_prefix(1);
  std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
  int n = static_cast<int>(digits.size());

  // The exponent says where the point falls among the n digits. 1500 is "15" with exponent 3, so
  // two zeros are appended; 137.5 is split after three digits; 0.05 is "5" with exponent -2, so
  // one zero goes between the point and the digit.
  if (exponent >= -5 && exponent < 15) {
    if (exponent >= n - 1) {
      out += digits + std::string(static_cast<size_t>(exponent - (n - 1)), '0');
    } else if (exponent >= 0) {
      out += digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    } else {
      out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    return out;
  }
  out += digits.substr(0, 1);
  if (n > 1) out += "." + digits.substr(1);
  std::string magnitude = std::to_string(std::abs(exponent));
  if (magnitude.size() < 2) magnitude = "0" + magnitude;
  out += std::string("E") + (exponent < 0 ? "-" : "+") + magnitude;
  return out;
}

std::string formatInt(long long v) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string format00(float v) {
  if (!std::isfinite(v)) return nonFinite(v);
  double r = std::round(static_cast<double>(v));  // exact, half away from zero
  std::string digits = wholeDigits(r);
  // Padding comes before the sign is added, so -3 gives "-03" rather than "-3".
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  // -0.4 rounds to -0.0, which is not below zero, so no sign is written.
  return (r < 0 ? "-" : "") + digits;
}

const DigitGrouping& userDigitGrouping() {
  // Initialised on the first call, so later changes to the environment have no effect.
  static const DigitGrouping grouping = digitGroupingOfLocale("");  // "": from LC_ALL / LC_NUMERIC / LANG
  return grouping;
}

std::string formatN0(double v) { return formatN0(v, userDigitGrouping()); }

std::string formatN0(double v, const std::string& separator) {
  return formatN0(v, DigitGrouping{separator, {3}});
}

std::string formatN0(double v, const DigitGrouping& grouping) {
  if (!std::isfinite(v)) return nonFinite(v);
  double r = std::round(v);
  std::string out = r < 0 ? "-" : "";
  out += group(wholeDigits(r), grouping);
  return out;
}

float roundHalfEven(float v) {
  if (!std::isfinite(v)) return v;
  float below = std::floor(v);
  float fraction = v - below;  // exact for floats
  float r;
  if (fraction < 0.5f) {
    r = below;
  } else if (fraction > 0.5f) {
    r = below + 1.0f;
  } else {
    // A tie goes to the even neighbour: for -2.5, below is -3, which is odd, so the result is -2.
    r = std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
  }
  // For -0.4 the sum -1 + 1 gives +0, so the sign is put back from v.
  return r == 0.0f ? std::copysign(0.0f, v) : r;
}

std::string formatCooldown(float secondsLeft) {
  float r = roundHalfEven(secondsLeft);
  if (r == 0.0f) r = 0.0f;  // the label never shows "-0"
  return formatReal(r);
}

}  // namespace hantu
