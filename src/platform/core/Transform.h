#pragma once
#include <string_view>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

namespace hantu {

class SceneObject;

// Placement of a scene object: local position, rotation and scale relative to its parent, and
// its ordered children. Every scene object has exactly one, as a member.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalScale(Vec3 s);
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const { return rotation().eulerAngles(); }
  // World scale ignoring shear: the product of the scales up the parent chain.
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
  void setPositionAndRotation(Vec3 p, Quat q);

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

  // Points +z at the target with world up; a target at this position changes nothing.
  void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());
  void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
  // Rotates by Euler angles in the object's own frame.
  void rotate(Vec3 degrees) { setLocalRotation(localRotation_ * Quat::euler(degrees)); }

  Transform* parent() const;
  // Re-parents, keeping the world placement when asked (the default), else the local one.
  void setParent(Transform* parent, bool keepWorldPlacement = true);
  size_t childCount() const { return children_.size(); }
  Transform& child(size_t index) const;
  const std::vector<SceneObject*>& children() const { return children_; }
  size_t siblingIndex() const;
  Transform& root();
  // Finds a descendant by a path of names separated by '/', inactive ones included.
  Transform* find(std::string_view path) const;
  bool isChildOf(const Transform& ancestor) const;

  // Bumped by every write to this transform or any ancestor; lets physics and navigation
  // notice teleports cheaply.
  uint64_t changeStamp() const;

 private:
  friend class SceneObject;
  friend class World;
  void touch() { ++stamp_; }

  SceneObject& owner_;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  uint64_t stamp_ = 0;
};

}  // namespace hantu
