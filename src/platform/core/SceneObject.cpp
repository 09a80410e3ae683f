/*
 * Implements the parts of a scene object that need the full Component, Registry or World types.
 * Attaching components and spreading active changes are handed to the World; lookups skip
 * components that are already gone.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/World.h"

namespace hantu {

SceneObject::SceneObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

// Defined here because destroying the component list needs the complete Component type.
SceneObject::~SceneObject() = default;

void SceneObject::setLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::warning("object '" + path() + "': layer " + std::to_string(layer) + " is outside 0..31");
    return;
  }
  layer_ = layer;
}

void SceneObject::setActive(bool active) {
  // An unchanged flag must not reach the World's refresh.
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  world_.refreshActive(*this);
}

std::string SceneObject::path() const {
  std::string p = name_;
  // Climbs from the object to the root, prepending: "Label", "Coins/Label", "Canvas/Coins/Label".
  for (const Transform* t = transform_.parent(); t; t = t->parent()) p = t->object().name() + "/" + p;
  return p;
}

Component* SceneObject::addComponent(const TypeInfo& type) {
  // Records and classes that cannot be default constructed have no create.
  if (!type.create) return nullptr;
  std::unique_ptr<Component> c = type.create();
  Component* raw = c.get();
  attach(std::move(c));
  return raw;
}

Component* SceneObject::getComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (!isGone(*c) && type.isInstance && type.isInstance(*c)) return c.get();
  return nullptr;
}

void SceneObject::attach(std::unique_ptr<Component> component) { world_.attachComponent(*this, std::move(component)); }

// A null object_ marks a component as gone even while it is still in the list.
bool SceneObject::isGone(const Component& c) { return c.object_ == nullptr; }

void SceneObject::refreshActiveInHierarchy() {
  // Reads the parent's cached flag, so a parent must be refreshed before its children.
  const SceneObject* p = transform_.parent_;
  activeInHierarchy_ = activeSelf_ && (p ? p->activeInHierarchy_ : true);
}

}  // namespace hantu
