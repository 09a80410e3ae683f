/*
 * Evaluates keyed curves, builds the common shapes and checks key lists. evaluate folds a time
 * outside the keys back into their span, binary-searches for the segment and hands its two keys to
 * hermite. The search relies on increasing time order, which evaluate does not check; sortKeys
 * establishes it and problem reports its absence.
 */
#include "platform/math/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace hantu {

float hermite(const Keyframe& a, const Keyframe& b, float time) {
  const float span = b.time - a.time;
  const float s = (time - a.time) / span;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  // Slopes are per unit of time while s runs 0..1, hence the factor span. Keys (0, 0) leaving at
  // slope 2 and (1, 1) arriving flat give 0.125 * 2 + 0.5 * 1 = 0.75 at time 0.5.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

namespace {

// `offset` from the first key, brought into 0..span by the wrap mode (never Clamp here).
float wrapped(float offset, float span, CurveWrap mode) {
  // fmod keeps the sign of the offset, so a time before the first key needs one more span: offset
  // -0.5 with span 2 gives 1.5.
  if (mode == CurveWrap::Loop) {
    float m = std::fmod(offset, span);
    return m < 0 ? m + span : m;
  }
  // One period is there and back, 2 * span. With span 2, offset 3 lies on the way back and gives 4
  // - 3 = 1.
  float m = std::fmod(offset, 2 * span);
  if (m < 0) m += 2 * span;
  return m > span ? 2 * span - m : m;
}

}  // namespace

float AnimationCurve::evaluate(float time) const {
  if (keys.empty()) return 0;
  const Keyframe& first = keys.front();
  const Keyframe& last = keys.back();
  const float span = last.time - first.time;
  // Without a positive span, wrapping and hermite would divide by zero, so keys that all share one
  // time act as a step from the first value to the last.
  if (keys.size() == 1 || !(span > 0)) return time <= first.time ? first.value : last.value;
  if (time < first.time) {
    if (preWrapMode == CurveWrap::Clamp) return first.value;
    time = first.time + wrapped(time - first.time, span, preWrapMode);
  } else if (time > last.time) {
    if (postWrapMode == CurveWrap::Clamp) return last.value;
    time = first.time + wrapped(time - first.time, span, postWrapMode);
  }
  // At exactly the last key's time upper_bound would return end(), leaving no key to close the
  // segment.
  if (time >= last.time) return last.value;
  // The segment whose end is the first key after `time`.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  if (next == keys.begin()) return first.value;
  return hermite(*(next - 1), *next, time);
}

AnimationCurve AnimationCurve::constant(float value, float from, float to) {
  return {{{from, value, 0, 0}, {to, value, 0, 0}}};
}

AnimationCurve AnimationCurve::linear(float fromTime, float fromValue, float toTime, float toValue) {
  // Equal slopes at both ends, matching the chord, make the cubic a straight line.
  const float slope = toTime != fromTime ? (toValue - fromValue) / (toTime - fromTime) : 0;
  return {{{fromTime, fromValue, slope, slope}, {toTime, toValue, slope, slope}}};
}

AnimationCurve AnimationCurve::easeInOut(float fromTime, float fromValue, float toTime, float toValue) {
  return {{{fromTime, fromValue, 0, 0}, {toTime, toValue, 0, 0}}};
}

bool AnimationCurve::isSorted() const {
  return std::is_sorted(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::sortKeys() {
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

std::optional<std::string> AnimationCurve::problem() const {
  // Finiteness comes first because a NaN time compares false with everything and could slip
  // through the order check.
  for (size_t i = 0; i < keys.size(); ++i) {
    const Keyframe& k = keys[i];
    if (!std::isfinite(k.time) || !std::isfinite(k.value) || !std::isfinite(k.inTangent) ||
        !std::isfinite(k.outTangent))
      return "key " + std::to_string(i) + " holds a number that is not finite";
  }
  if (!isSorted()) return "its keys are not in increasing time order";
  return std::nullopt;
}

}  // namespace hantu
