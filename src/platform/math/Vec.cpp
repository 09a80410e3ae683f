/*
 * Steps values toward a target and measures angles between directions; signedAngle takes its size
 * from angleBetween and its sign from a cross product.
 */
#include "platform/math/Vec.h"

#include <algorithm>

namespace hantu {

Vec3 moveTowards(Vec3 current, Vec3 target, float maxStep) {
  Vec3 delta = target - current;
  float d = delta.length();
  // The zero test matters for a negative maxStep, where the division below would be by zero.
  if (d <= maxStep || d == 0.0f) return target;
  return current + delta / d * maxStep;
}

float moveTowards(float current, float target, float maxStep) {
  if (std::fabs(target - current) <= maxStep) return target;
  return current + (target > current ? maxStep : -maxStep);
}

float angleBetween(Vec3 from, Vec3 to) {
  float denom = std::sqrt(from.lengthSquared() * to.lengthSquared());
  if (denom < 1e-15f) return 0.0f;
  // Rounding can carry the quotient just past 1, where acos gives NaN.
  float c = std::clamp(dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * 180.0f / 3.14159265358979323846f;
}

float signedAngle(Vec3 from, Vec3 to, Vec3 axis) {
  float unsignedAngle = angleBetween(from, to);
  float s = dot(axis, cross(from, to));
  // In a left-handed frame a positive turn about up takes +z toward +x: cross(z, x) = +y.
  return s < 0 ? -unsignedAngle : unsignedAngle;
}

}  // namespace hantu
