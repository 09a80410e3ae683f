#include "platform/math/Quat.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace hantu {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

glm::quat toGlm(Quat q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quat fromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 toGlm(Vec3 v) { return {v.x, v.y, v.z}; }

float wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

}  // namespace

Quat Quat::euler(Vec3 d) {
  glm::quat qx = glm::angleAxis(d.x * kDegToRad, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(d.y * kDegToRad, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(d.z * kDegToRad, glm::vec3(0, 0, 1));
  return fromGlm(qy * qx * qz);
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.normalized();
  if (n == Vec3{}) return identity();
  return fromGlm(glm::angleAxis(degrees * kDegToRad, toGlm(n)));
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f == Vec3{}) return identity();
  Vec3 r = cross(up, f).normalized();
  if (r == Vec3{}) {
    // Looking straight along `up`: pick any right axis that is perpendicular.
    r = cross(Vec3::forward(), f).normalized();
    if (r == Vec3{}) r = Vec3::right();
  }
  Vec3 u = cross(f, r);
  glm::mat3 m(toGlm(r), toGlm(u), toGlm(f));  // columns
  return fromGlm(glm::normalize(glm::quat_cast(m)));
}

Quat Quat::lerp(Quat a, Quat b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float sign = dot(a, b) < 0 ? -1.0f : 1.0f;
  Quat r{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t,
         a.z + (b.z * sign - a.z) * t, a.w + (b.w * sign - a.w) * t};
  return r.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) { return slerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }

Quat Quat::slerpUnclamped(Quat a, Quat b, float t) {
  glm::quat ga = toGlm(a), gb = toGlm(b);
  if (glm::dot(ga, gb) < 0) gb = -gb;
  return fromGlm(glm::normalize(glm::slerp(ga, gb, t)));
}

Quat Quat::fromToRotation(Vec3 from, Vec3 to) {
  Vec3 f = from.normalized(), t = to.normalized();
  if (f == Vec3{} || t == Vec3{}) return identity();
  float d = dot(f, t);
  if (d < -0.999999f) {
    Vec3 axis = cross(Vec3::right(), f);
    if (axis.lengthSquared() < 1e-6f) axis = cross(Vec3::up(), f);
    return angleAxis(180.0f, axis);
  }
  Vec3 c = cross(f, t);
  return Quat{c.x, c.y, c.z, 1.0f + d}.normalized();
}

float Quat::angle(Quat a, Quat b) {
  // Half the angle of the rotation from a to b, by atan2: acos of a float dot close to 1 read
  // identical rotations as 0.05 degrees apart.
  Quat d = a.normalized().inverse() * b.normalized();
  double v = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
  return static_cast<float>(2.0 * std::atan2(v, std::fabs(double(d.w)))) * kRadToDeg;
}

Quat Quat::normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < 1e-12f) return identity();
  return {x / l, y / l, z / l, w / l};
}

Vec3 Quat::eulerAngles() const {
  // The matrix of Ry * Rx * Rz has row 1 = (cx sz, cx cz, -sx) and column 2 =
  // (sy cx, -sx, cy cx), so x comes from -m12 against the length of (m02, m22), y from
  // (m02, m22) and z from (m10, m11). atan2 keeps x accurate next to +-90 degrees, where asin is
  // not; only when cos x is about the size of the rounding error is z taken as 0 and y read from
  // row 0 and 2 instead (the gimbal lock).
  glm::mat3 m = glm::mat3_cast(glm::normalize(toGlm(*this)));
  auto at = [&](int row, int col) { return m[col][row]; };
  float sx = -at(1, 2);
  float cx = std::hypot(at(0, 2), at(2, 2));
  float ex = std::atan2(sx, cx);
  float ey, ez;
  if (cx > 2e-4f) {
    ey = std::atan2(at(0, 2), at(2, 2));
    ez = std::atan2(at(1, 0), at(1, 1));
  } else {
    ey = std::atan2(-at(2, 0), at(0, 0));
    ez = 0;
  }
  return {wrap360(ex * kRadToDeg), wrap360(ey * kRadToDeg), wrap360(ez * kRadToDeg)};
}

Quat Quat::operator*(Quat o) const { return fromGlm(toGlm(*this) * toGlm(o)); }

Vec3 Quat::operator*(Vec3 v) const {
  glm::vec3 r = toGlm(*this) * toGlm(v);
  return {r.x, r.y, r.z};
}

bool Quat::isFinite() const {
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

}  // namespace hantu
