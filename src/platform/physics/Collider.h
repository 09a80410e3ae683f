#pragma once
// Base of every collider. A collider belongs to the nearest enabled Rigidbody on its own object
// or above it (several colliders under one body make one compound shape); with no body it is
// static geometry. Object scale applies to the shape.
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Quat.h"
#include "platform/physics/PhysicsTypes.h"

class btCollisionShape;

namespace hantu {

class PhysicsWorld;
class Rigidbody;
struct ColliderSlot;

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;
  // On a body's collider: no friction from surfaces too steep to stand on. A character whose
  // controller writes its velocity into a wall every frame presses on it so hard that
  // friction would hold it in mid-air; with this it slides down, and still stands on slopes.
  bool slidesOnWalls = false;

  virtual ShapeKind shapeKind() const = 0;
  // What is wrong with the shape's data (non-finite numbers, zero or negative sizes), or
  // nothing. Object scale is checked as well.
  std::optional<std::string> problem() const;

  // The body this collider belongs to now, nullptr for static geometry or while disabled.
  Rigidbody* attachedRigidbody() const;
  // Registered with the physics world (enabled, active, data accepted).
  bool isInWorld() const { return slot_ != nullptr; }
  // Refused at creation or at the last refresh because of bad data.
  bool isRefused() const { return refused_; }

  void setTrigger(bool trigger);
  // Rebuilds the shape after its fields were written directly.
  void refresh();

  // For the physics world: a new shape sized by `scale` (the object's absolute world scale).
  virtual btCollisionShape* createShape(Vec3 scale) const = 0;
  // Offset of the shape's origin in the object's own frame (before scale).
  virtual Vec3 shapeCenter() const { return {}; }

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 protected:
  virtual std::optional<std::string> shapeProblem() const = 0;

 private:
  friend class PhysicsWorld;
  ColliderSlot* slot_ = nullptr;
  bool refused_ = false;
};

}  // namespace hantu
