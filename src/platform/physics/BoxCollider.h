/*
 * Describes a box collider by centre and size, and gives the Collider base its kind, centre,
 * validity check and Bullet shape.
 */
#pragma once
#include "platform/physics/Collider.h"

namespace hantu {

class BoxCollider : public Collider {
 public:
  Vec3 center;
  Vec3 size{1, 1, 1};

  ShapeKind shapeKind() const override { return ShapeKind::Box; }
  // Static, so values can be checked without a collider; nullopt means valid.
  static std::optional<std::string> checkShape(Vec3 center, Vec3 size);
  void setCenter(Vec3 c);
  void setSize(Vec3 s);

  btCollisionShape* createShape(Vec3 scale) const override;
  Vec3 shapeCenter() const override { return center; }

 protected:
  std::optional<std::string> shapeProblem() const override { return checkShape(center, size); }
};

}  // namespace hantu
