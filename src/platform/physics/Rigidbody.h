#pragma once
// A simulated body. Its colliders are those on its object and below (until another body).
// Fields are read at every physics step, so game code may write them directly
// (`rb.drag = 10000` stops a body dead).
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace hantu {

class PhysicsWorld;
struct BodySlot;

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  float mass = 1;
  // Each physics step velocity is scaled by 1 / (1 + drag * step); any non-negative value.
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  // Moved only by writes to its transform; pushes dynamic bodies, is never pushed.
  bool isKinematic = false;
  // Constraints, on world axes.
  bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
  bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;

  static std::optional<std::string> checkSettings(float mass, float drag, float angularDrag);

  Vec3 velocity() const;
  // Readable at once; non-finite values are refused with a warning.
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 radiansPerSecond);
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // Force(s) waiting for the next physics step.
  Vec3 pendingForce() const { return pendingForce_; }
  Vec3 pendingAcceleration() const { return pendingAcceleration_; }

  bool isSleeping() const;
  void wakeUp();
  void sleep();

  bool isInWorld() const { return slot_ != nullptr; }
  bool isRefused() const { return refused_; }

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsWorld;
  BodySlot* slot_ = nullptr;
  bool refused_ = false;
  // Kept while the body is out of the world so enabling it again resumes the motion.
  Vec3 velocity_;
  Vec3 angularVelocity_;
  Vec3 pendingForce_;
  Vec3 pendingAcceleration_;
};

}  // namespace hantu
