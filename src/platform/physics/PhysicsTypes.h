#pragma once
// Values the physics layer hands to game code: force modes, contacts, ray and overlap results.
// Units: metres, kilograms, seconds; angular velocity in radians per second (world axes).
#include <cstdint>
#include <vector>

#include "platform/math/Vec.h"

namespace hantu {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

enum class ForceMode {
  Force,           // continuous: over the next physics step, dv = F / m * step
  Acceleration,    // continuous, mass ignored: dv = a * step
  Impulse,         // at once: dv = J / m
  VelocityChange,  // at once, mass ignored: dv = v
};

// Whether queries see trigger volumes.
enum class QueryTriggers { Ignore, Include };

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
inline constexpr int kLayerCount = 32;

struct ContactPoint {
  Vec3 point;
  // Points toward the body receiving the call: a body resting on the ground sees (0, 1, 0).
  Vec3 normal;
  float separation = 0;  // negative while the shapes overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a collision hook receives; everything in it is about the other side. Valid only during
// the call.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Rigidbody* rigidbody = nullptr;  // its body, nullptr for static geometry
  SceneObject* object = nullptr;   // the other collider's object
  std::vector<ContactPoint> contacts;
  // The receiver's velocity minus the other's, both as they were before the step.
  Vec3 relativeVelocity;

  SceneObject& otherObject() const { return *object; }
  Transform& transform() const;
};

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  SceneObject* object = nullptr;
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

}  // namespace hantu
