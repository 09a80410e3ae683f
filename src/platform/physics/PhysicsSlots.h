#pragma once
// Internal to the physics module: what the physics world keeps for each body and collider.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/math/Quat.h"
#include "platform/math/Vec.h"

namespace hantu {

class Collider;
class Rigidbody;
class SceneObject;
class PhysicsWorld;

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return {float(q.x()), float(q.y()), float(q.z()), float(q.w())}; }

// Numbers in messages, shortest form.
inline std::string num(float f) {
  std::ostringstream s;
  s << f;
  return s.str();
}
inline std::string text(Vec3 v) {
  std::ostringstream s;
  s << '(' << v.x << ", " << v.y << ", " << v.z << ')';
  return s.str();
}

// Tags in btCollisionObject::getUserIndex, telling what its user pointer is.
inline constexpr int kBodyTag = 1;
inline constexpr int kColliderTag = 2;

struct ColliderSlot;

struct BodySlot {
  Rigidbody* component = nullptr;
  SceneObject* object = nullptr;
  size_t index = 0;  // in PhysicsWorld::bodies_
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;  // only with several solids or an offset one
  std::vector<ColliderSlot*> solids;          // compound children, in child order
  // Where Bullet's body sits on the object: at the shape of a single solid, else the object.
  btTransform offset = btTransform::getIdentity();
  std::vector<ColliderSlot*> triggers;        // own objects that follow the body
  uint32_t layerBits = 0;                     // layers of the solids
  uint64_t stamp = 0;                         // transform stamp the body last matched
  bool inWorld = false;
  bool activeBefore = false;
  bool slidesOnWalls = false;  // one of its solids asks for it
  // Settings last applied to Bullet; field writes are noticed against these.
  float mass = 1;
  float drag = 0;
  float angularDrag = 0;
  bool kinematic = false;
  uint8_t freeze = 0;  // bits: position x y z, rotation x y z
  Vec3 preStepVelocity;
};

struct ColliderSlot {
  Collider* component = nullptr;
  SceneObject* object = nullptr;
  PhysicsWorld* world = nullptr;
  size_t index = 0;     // in PhysicsWorld::colliders_
  uint32_t serial = 0;  // new for every registration, so old contact pairs never match again
  int layer = 0;
  int kind = 0;  // ShapeKind, kept here so queries need not ask the component
  bool trigger = false;
  bool moved = false;
  BodySlot* body = nullptr;  // nullptr: static geometry
  std::unique_ptr<btCollisionShape> shape;
  // Static colliders and triggers have a collision object of their own; solids of a body
  // are part of the body's shape.
  std::unique_ptr<btCollisionObject> own;
  btTransform local = btTransform::getIdentity();  // a solid's place in its body's shape
  Vec3 scale{1, 1, 1};
  uint64_t stamp = 0;
};

}  // namespace hantu
