#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace hantu {

class Component;
class World;
struct TypeInfo;

// A named thing in a scene: tag, layer, active flag, a transform and components.
class SceneObject final : public EngineObject {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;

  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) {
    tag_ = std::move(tag);
    ++tagChanges_;
  }
  // Counts setTag calls in every world, so that what files things by tag knows when to look again.
  static uint64_t tagChanges() { return tagChanges_; }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs enabling or disabling hooks in the subtree at once.
  void setActive(bool active);

  // Destruction is requested now and happens at the end of the frame.
  bool isDestroyRequested() const { return destroyRequested_; }
  // Templates live outside every scene; they are cloned, never updated.
  bool isTemplate() const { return isTemplate_; }
  bool survivesSceneLoad() const { return survivesSceneLoad_; }

  // Path of names from the scene root, "Canvas/Coins/Label".
  std::string path() const;

  // Components ---------------------------------------------------------------------------
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  template <class T, class... Args>
  T& addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  // Adds a component of a registered type by name; nullptr when the name is unknown.
  Component* addComponent(const TypeInfo& type);

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !isGone(*c)) return t;
    return nullptr;
  }
  Component* getComponent(const TypeInfo& type) const;
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !isGone(*c)) out.push_back(t);
    return out;
  }
  // This object or its descendants, depth first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) {
    T* found = nullptr;
    visit(includeInactive, [&](SceneObject& o) {
      found = o.getComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    visit(includeInactive, [&](SceneObject& o) {
      for (T* t : o.getComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // This object or the nearest ancestor carrying one.
  template <class T>
  T* getComponentInParent() {
    for (Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->object().getComponent<T>()) return c;
    return nullptr;
  }

  // Depth-first, parent before children; `fn` returns false to stop.
  template <class Fn>
  bool visit(bool includeInactive, Fn&& fn) {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!fn(*this)) return false;
    for (size_t i = 0; i < transform_.children_.size(); ++i)
      if (!transform_.children_[i]->visit(includeInactive, fn)) return false;
    return true;
  }

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  void attach(std::unique_ptr<Component> component);
  static bool isGone(const Component& c);
  void refreshActiveInHierarchy();

  World& world_;
  Transform transform_{*this};
  std::string name_;
  std::string tag_ = "Untagged";
  inline static uint64_t tagChanges_ = 0;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyRequested_ = false;
  bool isTemplate_ = false;
  bool survivesSceneLoad_ = false;
  bool inScene_ = false;
  bool isRoot_ = false;  // in the world's list of scene roots
  uint32_t objectSlot_ = 0;
  uint32_t rootSlot_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace hantu
