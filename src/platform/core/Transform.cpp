/*
 * Stores placement as local values and works out world values on demand by walking up the parent
 * links, so moving a parent writes nothing to its children. World setters convert through the
 * parent and end in the local setters, which also take a new change stamp. Re-parenting updates
 * the parent link and both child lists, then tells the world.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <atomic>

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace hantu {
namespace {
// One counter serves all transforms, so a newer write outranks older ones elsewhere in the chain.
// With separate counters, a parent going from 2 to 3 would stay hidden behind a child at 7 in
// changeStamp().
uint64_t nextStamp() {
  static uint64_t counter = 0;
  return ++counter;
}
}  // namespace

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  stamp_ = nextStamp();
}

void Transform::setLocalRotation(Quat q) {
  localRotation_ = q.normalized();
  stamp_ = nextStamp();
}

void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  stamp_ = nextStamp();
}

Transform* Transform::parent() const { return parent_ ? &parent_->transform() : nullptr; }

// Each ancestor scales, then rotates, then offsets the point. A local (1, 0, 0) under an unrotated
// parent at (10, 0, 0) with scale 2 gives (12, 0, 0).
Vec3 Transform::position() const {
  Vec3 p = localPosition_;
  for (const Transform* t = parent(); t; t = t->parent())
    p = t->localRotation_ * scale(p, t->localScale_) + t->localPosition_;
  return p;
}

Quat Transform::rotation() const {
  Quat q = localRotation_;
  for (const Transform* t = parent(); t; t = t->parent()) q = t->localRotation_ * q;
  return q;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* t = parent(); t; t = t->parent()) s = scale(s, t->localScale_);
  return s;
}

Vec3 Transform::transformPoint(Vec3 local) const {
  Vec3 p = local;
  for (const Transform* t = this; t; t = t->parent())
    p = t->localRotation_ * scale(p, t->localScale_) + t->localPosition_;
  return p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  // Into the parent's frame first, then undo this transform's own placement.
  Vec3 p = parent_ ? parent_->transform().inverseTransformPoint(world) : world;
  p = localRotation_.inverse() * (p - localPosition_);
  Vec3 s = localScale_;
  // An axis scaled to zero cannot be undone, so it yields 0 instead of dividing by zero.
  return {s.x != 0 ? p.x / s.x : 0, s.y != 0 ? p.y / s.y : 0, s.z != 0 ? p.z / s.z : 0};
}

void Transform::setPosition(Vec3 p) {
  if (Transform* t = parent())
    setLocalPosition(t->inverseTransformPoint(p));
  else
    setLocalPosition(p);
}

void Transform::setRotation(Quat q) {
  if (Transform* t = parent())
    setLocalRotation(t->rotation().inverse() * q);
  else
    setLocalRotation(q);
}

void Transform::setPositionAndRotation(Vec3 p, Quat q) {
  setPosition(p);
  setRotation(q);
}

void Transform::lookAt(Vec3 target, Vec3 worldUp) {
  Vec3 d = target - position();
  if (d.normalized() == Vec3{}) return;
  setRotation(Quat::lookRotation(d, worldUp));
}

void Transform::setParent(Transform* newParent, bool keepWorldPlacement) {
  SceneObject* np = newParent ? &newParent->object() : nullptr;
  if (np == parent_) return;
  for (Transform* t = newParent; t; t = t->parent())
    if (t == this) return;  // would make a cycle
  // Read before the links change, since all three walk the old parent chain.
  Vec3 worldPos = position();
  Quat worldRot = rotation();
  Vec3 worldScale = lossyScale();
  SceneObject* old = parent_;
  if (old) {
    auto& siblings = old->transform().children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &owner_), siblings.end());
  }
  parent_ = np;
  if (np) np->transform().children_.push_back(&owner_);
  if (keepWorldPlacement) {
    setPosition(worldPos);
    setRotation(worldRot);
    // World scale is a product up the chain, so dividing by the new parent's share restores it: 6
    // under a parent of 2 becomes 3 locally.
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3::one();
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                   ps.z != 0 ? worldScale.z / ps.z : 0};
  }
  // Needed even when the local values are kept, because a new parent alone can move the object in
  // the world.
  stamp_ = nextStamp();
  owner_.world().parentChanged(owner_, old);
}

Transform& Transform::child(size_t index) const { return children_.at(index)->transform(); }

size_t Transform::siblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->transform().children_;
  return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), &owner_) - siblings.begin());
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent()) t = t->parent();
  return *t;
}

// Takes the first matching child at each step and never backs up: with two children named "a",
// "a/b" searches only the first. An empty path returns this transform.
Transform* Transform::find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (SceneObject* c : current->children_)
      if (c->name() == part && !c->isDestroyRequested()) {
        next = &c->transform();
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

// A transform counts as a child of itself here.
bool Transform::isChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

uint64_t Transform::changeStamp() const {
  uint64_t s = stamp_;
  for (const Transform* t = parent(); t; t = t->parent()) s = std::max(s, t->stamp_);
  return s;
}

}  // namespace hantu
