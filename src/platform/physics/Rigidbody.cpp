/*
 * Lets game code drive a Bullet body through a component. While slot_ is set, velocities are read
 * from and written to the Bullet body; while it is null they rest in the component's own fields.
 * Forces and accelerations only add to pending sums, whereas impulses and velocity changes act at
 * once. Settings are checked on creation, and a body refused there is not registered when enabled.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/PhysicsWorld.h"

namespace hantu {

HANTU_COMPONENT(Rigidbody) {
  t.field("mass", &Rigidbody::mass);
  t.field("drag", &Rigidbody::drag);
  t.field("angularDrag", &Rigidbody::angularDrag);
  t.field("useGravity", &Rigidbody::useGravity);
  t.field("isKinematic", &Rigidbody::isKinematic);
  t.field("freezePositionX", &Rigidbody::freezePositionX);
  t.field("freezePositionY", &Rigidbody::freezePositionY);
  t.field("freezePositionZ", &Rigidbody::freezePositionZ);
  t.field("freezeRotationX", &Rigidbody::freezeRotationX);
  t.field("freezeRotationY", &Rigidbody::freezeRotationY);
  t.field("freezeRotationZ", &Rigidbody::freezeRotationZ);
  // Properties rather than fields, so a write goes through the setter's finite check and reaches
  // the Bullet body.
  t.property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity);
  t.property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::setAngularVelocity);
  t.entry("WakeUp", &Rigidbody::wakeUp);
  t.entry("Sleep", &Rigidbody::sleep);
}

Rigidbody::~Rigidbody() = default;

std::optional<std::string> Rigidbody::checkSettings(float mass, float drag, float angularDrag) {
  // Zero is refused here though both drags accept it: addForce divides impulses by the mass, and
  // Bullet takes a zero mass to mean a static body.
  if (!std::isfinite(mass) || !(mass > 0)) return "field 'mass': must be a finite number above 0, got " + num(mass);
  if (!std::isfinite(drag) || !(drag >= 0)) return "field 'drag': must be a finite number of at least 0, got " + num(drag);
  if (!std::isfinite(angularDrag) || !(angularDrag >= 0))
    return "field 'angularDrag': must be a finite number of at least 0, got " + num(angularDrag);
  return std::nullopt;
}

void Rigidbody::onCreate() {
  if (auto p = checkSettings(mass, drag, angularDrag)) {
    refused_ = true;
    Log::designerError(describe() + ": " + *p + "; the body is left out and its colliders are static");
  }
}

void Rigidbody::onEnable() {
  if (!refused_) world().need<PhysicsWorld>().addBody(*this);
}

void Rigidbody::onDisable() {
  if (auto* physics = world().subsystem<PhysicsWorld>()) physics->removeBody(*this);
}

Vec3 Rigidbody::velocity() const { return slot_ ? fromBt(slot_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(Vec3 v) {
  if (!v.isFinite()) {
    Log::warning(describe() + ": velocity " + text(v) + " refused: not a finite vector");
    return;
  }
  if (!slot_) {
    velocity_ = v;
    return;
  }
  slot_->body->setLinearVelocity(toBt(v));
  // Bullet does not integrate a sleeping body, so without this the new velocity would not move it.
  slot_->body->activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
  return slot_ ? fromBt(slot_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vec3 w) {
  if (!w.isFinite()) {
    Log::warning(describe() + ": angular velocity " + text(w) + " refused: not a finite vector");
    return;
  }
  if (!slot_) {
    angularVelocity_ = w;
    return;
  }
  slot_->body->setAngularVelocity(toBt(w));
  slot_->body->activate(true);
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
  if (!force.isFinite()) {
    Log::warning(describe() + ": force " + text(force) + " refused: not a finite vector");
    return;
  }
  if (isKinematic) return;
  // In the world the divisor is the slot's mass, not the public field. With mass 2, an impulse of
  // (10, 0, 0) adds (5, 0, 0) to the velocity.
  float m = slot_ ? slot_->mass : mass;
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: setVelocity(velocity() + force / m); break;
    case ForceMode::VelocityChange: setVelocity(velocity() + force); break;
  }
  // Matters for Force and Acceleration, which leave the body untouched; the other modes go through
  // setVelocity, which wakes it.
  if (slot_) slot_->body->activate(true);
}

bool Rigidbody::isSleeping() const { return slot_ && !slot_->body->isActive(); }

void Rigidbody::wakeUp() {
  if (slot_) slot_->body->activate(true);
}

void Rigidbody::sleep() {
  if (slot_ && !slot_->kinematic) {
    // Cleared first so that a later wake does not resume the old motion. Pending forces are kept.
    slot_->body->setLinearVelocity(btVector3(0, 0, 0));
    slot_->body->setAngularVelocity(btVector3(0, 0, 0));
    slot_->body->setActivationState(ISLAND_SLEEPING);
  }
}

}  // namespace hantu
