/*
 * Ties a collider component's life to its place in the PhysicsWorld. onCreate checks the data,
 * onEnable registers and onDisable unregisters; setTrigger changes its field and calls refresh(),
 * which checks again and rebuilds or removes. The refused_ flag carries the last verdict, and
 * slot_, written by PhysicsWorld, says whether the collider is registered.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hantu {

HANTU_COMPONENT(Collider) {
  t.field("isTrigger", &Collider::isTrigger);
  t.field("slidesOnWalls", &Collider::slidesOnWalls);
}

Collider::~Collider() = default;

std::optional<std::string> Collider::problem() const {
  if (auto p = shapeProblem()) return p;
  Vec3 s = transform().lossyScale();
  if (!s.isFinite() || s.x == 0 || s.y == 0 || s.z == 0)
    return "object scale " + text(s) + " gives a degenerate shape";
  return std::nullopt;
}

Rigidbody* Collider::attachedRigidbody() const {
  return slot_ && slot_->body ? slot_->body->component : nullptr;
}

void Collider::onCreate() {
  if (auto p = problem()) {
    refused_ = true;
    Log::designerError(describe() + ": " + *p + "; the collider is left out");
  }
}

void Collider::onEnable() {
  if (!refused_) world().need<PhysicsWorld>().addCollider(*this);
}

void Collider::onDisable() {
  // Disabling may come after the subsystem is gone, so this looks it up without requiring it.
  if (auto* physics = world().subsystem<PhysicsWorld>()) physics->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
  if (isTrigger == trigger) return;
  isTrigger = trigger;
  refresh();
}

void Collider::refresh() {
  if (auto p = problem()) {
    // Only the change from accepted to refused is reported, so repeated bad writes log once.
    if (!refused_) Log::designerError(describe() + ": " + *p + "; the collider is left out");
    refused_ = true;
    if (auto* physics = world().subsystem<PhysicsWorld>()) physics->removeCollider(*this);
    return;
  }
  refused_ = false;
  if (isActiveAndEnabled()) world().need<PhysicsWorld>().rebuildCollider(*this);
}

}  // namespace hantu
