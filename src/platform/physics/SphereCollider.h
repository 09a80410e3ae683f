#pragma once
#include "platform/physics/Collider.h"

namespace hantu {

class SphereCollider : public Collider {
 public:
  Vec3 center;
  float radius = 0.5f;

  ShapeKind shapeKind() const override { return ShapeKind::Sphere; }
  static std::optional<std::string> checkShape(Vec3 center, float radius);
  void setCenter(Vec3 c);
  void setRadius(float r);

  // The largest absolute scale axis sizes the sphere, so it always encloses the scaled one.
  btCollisionShape* createShape(Vec3 scale) const override;
  Vec3 shapeCenter() const override { return center; }

 protected:
  std::optional<std::string> shapeProblem() const override { return checkShape(center, radius); }
};

}  // namespace hantu
