#pragma once
// A curve drawn by a designer: keys (time, value, incoming and outgoing slope) joined by cubic
// Hermite segments, so each key's slopes shape the curve on either side of it. Outside the
// keys the curve clamps, loops or goes back and forth, by its wrap modes.
//
//   AnimationCurve c{{{0, 0, 0, 2}, {1, 1, 0, 0}}};
//   c.evaluate(0.5f);  // between the keys, eased by their slopes
//
// With no keys a curve is 0 everywhere; with one key, that key's value. Keys are kept in
// increasing time order; sortKeys() puts a list written out of order right.
#include <optional>
#include <string>
#include <vector>

namespace hantu {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key, value per unit of time
  float outTangent = 0;  // slope leaving it
};

enum class CurveWrap {
  Clamp,     // the first or last key's value
  Loop,      // the keys' span repeats
  PingPong,  // the span runs forward, then backward, and so on
};

struct AnimationCurve {
  std::vector<Keyframe> keys;
  CurveWrap preWrapMode = CurveWrap::Clamp;   // before the first key
  CurveWrap postWrapMode = CurveWrap::Clamp;  // after the last key

  float evaluate(float time) const;

  // Common shapes.
  static AnimationCurve constant(float value, float from = 0, float to = 1);
  static AnimationCurve linear(float fromTime, float fromValue, float toTime, float toValue);
  // Flat slopes at both ends: starts and ends gently.
  static AnimationCurve easeInOut(float fromTime, float fromValue, float toTime, float toValue);

  bool isSorted() const;
  // Stable: keys at the same time keep their order.
  void sortKeys();
  // What a designer should fix: keys out of order, numbers that are not finite.
  std::optional<std::string> problem() const;
};

// The Hermite segment from key a to key b at `time` (a.time < b.time).
float hermite(const Keyframe& a, const Keyframe& b, float time);

}  // namespace hantu
