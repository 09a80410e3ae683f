#pragma once
#include "platform/physics/Collider.h"

namespace hantu {

// A capsule along one local axis; `height` counts both caps, so a height below twice the
// radius gives a sphere.
class CapsuleCollider : public Collider {
 public:
  Vec3 center;
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // 0 x, 1 y, 2 z

  ShapeKind shapeKind() const override { return ShapeKind::Capsule; }
  static std::optional<std::string> checkShape(Vec3 center, float radius, float height, int direction);
  void setCenter(Vec3 c);
  void setRadius(float r);
  void setHeight(float h);
  void setDirection(int axis);

  btCollisionShape* createShape(Vec3 scale) const override;
  Vec3 shapeCenter() const override { return center; }

 protected:
  std::optional<std::string> shapeProblem() const override {
    return checkShape(center, radius, height, direction);
  }
};

}  // namespace hantu
