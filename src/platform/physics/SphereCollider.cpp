/*
 * Describes a sphere collider to the component registry, checks its shape values and builds the
 * Bullet sphere for it. Both setters store the new value before calling refresh(), so whatever
 * refresh() reads is already current.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Registry.h"
#include "platform/physics/PhysicsSlots.h"

namespace hantu {

HANTU_COMPONENT(SphereCollider) {
  t.base<Collider>();
  t.field("center", &SphereCollider::center);
  t.field("radius", &SphereCollider::radius);
}

std::optional<std::string> SphereCollider::checkShape(Vec3 center, float radius) {
  if (!center.isFinite()) return "field 'center': " + text(center) + " is not a finite point";
  // A radius of 0 is refused along with negatives, infinities and NaN.
  if (!std::isfinite(radius) || !(radius > 0)) return "field 'radius': must be a finite size above 0, got " + num(radius);
  return std::nullopt;
}

void SphereCollider::setCenter(Vec3 c) {
  center = c;
  refresh();
}

void SphereCollider::setRadius(float r) {
  radius = r;
  refresh();
}

btCollisionShape* SphereCollider::createShape(Vec3 scale) const {
  return new btSphereShape(radius * std::max({scale.x, scale.y, scale.z}));
}

}  // namespace hantu
