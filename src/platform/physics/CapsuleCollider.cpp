/*
 * Checks a capsule's data and turns it into a Bullet shape. Each setter writes one field and calls
 * refresh(), which runs checkShape through shapeProblem() and then rebuilds the collider or takes
 * it out, so a bad value stays in the field while the collider is out of the physics world.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/physics/PhysicsSlots.h"

namespace hantu {

HANTU_COMPONENT(CapsuleCollider) {
  t.base<Collider>();
  t.field("center", &CapsuleCollider::center);
  t.field("radius", &CapsuleCollider::radius);
  t.field("height", &CapsuleCollider::height);
  t.field("direction", &CapsuleCollider::direction);
}

std::optional<std::string> CapsuleCollider::checkShape(Vec3 center, float radius, float height, int direction) {
  if (!center.isFinite()) return "field 'center': " + text(center) + " is not a finite point";
  if (!std::isfinite(radius) || !(radius > 0)) return "field 'radius': must be a finite size above 0, got " + num(radius);
  if (!std::isfinite(height) || !(height > 0)) return "field 'height': must be a finite size above 0, got " + num(height);
  if (direction < 0 || direction > 2)
    return "field 'direction': must be 0 (x), 1 (y) or 2 (z), got " + std::to_string(direction);
  return std::nullopt;
}

void CapsuleCollider::setCenter(Vec3 c) {
  center = c;
  refresh();
}

void CapsuleCollider::setRadius(float r) {
  radius = r;
  refresh();
}

void CapsuleCollider::setHeight(float h) {
  height = h;
  refresh();
}

void CapsuleCollider::setDirection(int axis) {
  direction = axis;
  refresh();
}

btCollisionShape* CapsuleCollider::createShape(Vec3 scale) const {
  int axis = std::clamp(direction, 0, 2);
  float along = scale[axis];
  // A capsule has one radius, so the larger of the two cross scales wins. Direction 1 with scale
  // (2, 3, 1), radius 0.5 and height 2 gives along 3, across 2, r 1 and a straight part of 6 - 2 =
  // 4.
  float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  float r = radius * across;
  // Bullet measures only the straight part between the two cap centres.
  float straight = std::max(0.0f, height * along - 2 * r);
  if (axis == 0) return new btCapsuleShapeX(r, straight);
  if (axis == 2) return new btCapsuleShapeZ(r, straight);
  return new btCapsuleShape(r, straight);
}

}  // namespace hantu
