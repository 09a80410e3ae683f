/*
 * Registers the box's fields, validates them and builds its Bullet shape; the setters store a
 * value and then call refresh().
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Registry.h"
#include "platform/physics/PhysicsSlots.h"

namespace hantu {

HANTU_COMPONENT(BoxCollider) {
  t.base<Collider>();
  t.field("center", &BoxCollider::center);
  t.field("size", &BoxCollider::size);
}

std::optional<std::string> BoxCollider::checkShape(Vec3 center, Vec3 size) {
  if (!center.isFinite()) return "field 'center': " + text(center) + " is not a finite point";
  // Written as a negated "greater than 0", so a zero or negative size on any axis is refused.
  if (!size.isFinite() || !(size.x > 0 && size.y > 0 && size.z > 0))
    return "field 'size': every axis must be a finite size above 0, got " + text(size);
  return std::nullopt;
}

void BoxCollider::setCenter(Vec3 c) {
  center = c;
  refresh();
}

void BoxCollider::setSize(Vec3 s) {
  size = s;
  refresh();
}

btCollisionShape* BoxCollider::createShape(Vec3 scale) const {
  // Bullet takes half extents: a size of 1 at scale 1 becomes 0.5.
  return new btBoxShape(toBt(hantu::scale(size, scale) * 0.5f));
}

}  // namespace hantu
