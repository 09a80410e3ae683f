#pragma once
#include "platform/math/Vec.h"

namespace hantu {

// A unit quaternion. Euler angles (degrees) apply z, then x, then y.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quat identity() { return {}; }
  static Quat euler(Vec3 degrees);
  static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
  static Quat angleAxis(float degrees, Vec3 axis);
  // +z toward `forward`, +y as close to `up` as possible. A zero forward gives identity.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
  // Normalised linear blend on the shorter arc, t clamped to 0..1.
  static Quat lerp(Quat a, Quat b, float t);
  static Quat slerp(Quat a, Quat b, float t);
  static Quat slerpUnclamped(Quat a, Quat b, float t);
  // Rotation from one direction to another.
  static Quat fromToRotation(Vec3 from, Vec3 to);
  // Angle in degrees between two rotations.
  static float angle(Quat a, Quat b);

  // Canonical Euler angles: x in [0, 90] or [270, 360), y and z in [0, 360).
  Vec3 eulerAngles() const;
  Quat inverse() const { return {-x, -y, -z, w}; }
  Quat normalized() const;

  Quat operator*(Quat o) const;
  Vec3 operator*(Vec3 v) const;
  constexpr bool operator==(const Quat&) const = default;
  bool isFinite() const;
};

inline float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

}  // namespace hantu
