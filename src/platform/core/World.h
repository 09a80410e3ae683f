#pragma once
// The running scene: its objects, time, timed sequences, subsystems and the frame loop.
//
// One frame (see docs/frame.md):
//   1 input  2 before-first-frame hooks  3 physics steps (hooks, simulation, contacts)
//   4 per-frame hooks, then navigation  5 sequences, then tweens  6 after-update hooks
//   7 render  8 destroyed objects removed  9 a requested scene load
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentIndex.h"
#include "platform/core/OrderedList.h"
#include "platform/core/Scheduler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Subsystem.h"
#include "platform/core/Time.h"

namespace hantu {

struct TypeInfo;

class World {
 public:
  using SceneLoader = std::function<void(World&, const std::string& name)>;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Objects ------------------------------------------------------------------------------
  // A new active object in the scene; components added to it get their hooks at once.
  SceneObject& createObject(std::string name = "Object", Transform* parent = nullptr);
  // An object outside the scene: no hooks, not found by lookups, until addToScene (scene
  // loading builds whole trees this way) or forever (templates).
  SceneObject& createDetached(std::string name);
  void markTemplate(SceneObject& root);
  // Puts a detached tree into the scene: every creation hook of the tree, then every enabling
  // hook.
  void addToScene(SceneObject& root, Transform* parent = nullptr, bool keepWorldPlacement = false);
  // Several trees at once (a scene): every creation hook of all of them, then every enabling
  // hook.
  void addToScene(const std::vector<SceneObject*>& roots);
  // A detached copy of a tree (references inside it point into the copy); no hooks.
  SceneObject& cloneDetached(const SceneObject& original);
  // Deletes a detached tree at once, without hooks (a load that failed half-way).
  void discardDetached(SceneObject& root);

  // Copies of a template or a scene object; designer fields are copied and references into
  // the copied tree point at the copy. Hooks run as for a new object.
  SceneObject& clone(const SceneObject& original);
  // Under a parent, keeping the original's local placement.
  SceneObject& clone(const SceneObject& original, Transform* parent);
  SceneObject& clone(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);

  // Destruction happens at the end of the frame; until then the object is usable.
  void destroy(SceneObject& object);
  // Held by the world, whatever happens to whoever asked.
  void destroy(SceneObject& object, float delaySeconds);
  void destroy(Component& component);
  void keepAcrossScenes(SceneObject& object);

  // Lookups (scene objects only; creation order) ------------------------------------------
  // Components of a type are found from per-class lists (ComponentIndex): the cost depends on
  // how many there are of that type, not on the size of the scene.
  template <class T>
  T* findComponent(bool includeInactive = false) const {
    T* found = nullptr;
    index_.each(typeid(T), isA<T>, [&](Component& c) {
      if (!visible(c, includeInactive)) return true;
      found = as<T>(c);
      return false;
    });
    return found;
  }
  template <class T>
  std::vector<T*> findComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    eachComponent<T>([&](T& t) { out.push_back(&t); }, includeInactive);
    return out;
  }
  // fn(T&) for each component of type T, in creation order, without building a list.
  // Components created by the callback are not visited; destruction waits for the frame's end
  // as always.
  template <class T, class Fn>
  void eachComponent(Fn&& fn, bool includeInactive = false) const {
    index_.each(typeid(T), isA<T>, [&](Component& c) {
      if (visible(c, includeInactive)) fn(*as<T>(c));
      return true;
    });
  }
  Component* findComponent(const TypeInfo& type, bool includeInactive = false) const;
  std::vector<Component*> findComponents(const TypeInfo& type, bool includeInactive = false) const;
  // Live components of a type in the scene, active or not.
  size_t countComponents(const TypeInfo& type) const;
  // First active object with that name.
  SceneObject* findObject(std::string_view name) const;
  // An object by a path of names from a scene root ("Canvas/Coins/Label"), inactive included.
  SceneObject* findByPath(std::string_view path) const;
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  // The scene's top-level objects, in the order they joined it.
  std::vector<SceneObject*> roots() const;
  size_t objectCount() const;

  // Time -----------------------------------------------------------------------------------
  Time& time() { return time_; }
  const Time& time() const { return time_; }

  // The frame ----------------------------------------------------------------------------
  void step(float frameSeconds);
  void quit();  // application-quit hooks
  // The game asks to close the application (a quit button); the loop that drives the world
  // ends after the frame in which it was asked.
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Sequences ----------------------------------------------------------------------------
  Scheduler& scheduler() { return scheduler_; }

  // Subsystems ---------------------------------------------------------------------------
  template <class S>
  S& addSubsystem(std::unique_ptr<S> subsystem) {
    S& ref = *subsystem;
    insertSubsystem(typeid(S), std::move(subsystem));
    return ref;
  }
  template <class S>
  S* subsystem() const {
    for (auto& [type, s] : subsystems_)
      if (type == typeid(S)) return static_cast<S*>(s.get());
    return nullptr;
  }
  // The subsystem, created on first use with its default constructor.
  template <class S>
  S& need() {
    if (S* s = subsystem<S>()) return *s;
    return addSubsystem(std::make_unique<S>());
  }

  // Scenes -------------------------------------------------------------------------------
  void setSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
  // Takes effect at the end of the frame.
  void requestSceneLoad(std::string name);
  // Unloads the scene (keeping objects that survive loads) and loads `name` at once.
  void loadSceneNow(const std::string& name);
  // Destroys every scene object that does not survive loads, at once.
  void unloadScene();
  const std::string& sceneName() const { return sceneName_; }
  void setSceneName(std::string name) { sceneName_ = std::move(name); }
  bool sceneLoadPending() const { return pendingScene_.has_value(); }

  // Engine internals used by SceneObject, Component and Transform --------------------------
  void attachComponent(SceneObject& object, std::unique_ptr<Component> component);
  void refreshActive(SceneObject& object);
  void refreshComponent(Component& component);
  void parentChanged(SceneObject& object, SceneObject* oldParent);
  // Runs a hook, logging an error in it as one line; the frame goes on.
  template <class Fn>
  static void runHook(Component& c, const char* hookName, Fn&& fn) {
    try {
      fn();
    } catch (...) {
      reportHookError(c, hookName);
    }
  }
  static void reportHookError(Component& c, const char* hookName);

 private:
  template <class T>
  static bool isA(const Component& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
  }
  // Only called on a component of a class that isA<T> accepted.
  template <class T>
  static T* as(Component& c) {
    if constexpr (requires { static_cast<T*>(&c); })
      return static_cast<T*>(&c);
    else
      return dynamic_cast<T*>(&c);
  }
  bool visible(const Component& c, bool includeInactive) const {
    const SceneObject& o = *c.object_;
    return o.inScene_ && !c.destroyRequested_ && !o.destroyRequested_ &&
           (includeInactive || o.activeInHierarchy_);
  }
  void insertSubsystem(std::type_index type, std::unique_ptr<Subsystem> s);
  template <class Fn>
  void eachSubsystem(Fn&& fn);
  void registerComponent(Component& c);
  void startPending();
  void runFixedSteps();
  void runUpdates(OrderedList<Component*>& list, uint32_t hook);
  void leaveLists(Component& c);
  void removeRoot(SceneObject& object);
  void addRoot(SceneObject& object);
  void releaseObject(SceneObject& object);
  void flushDestroyed();
  void requestDueDestructions();
  // Objects asked to go in one pass are finalized together (every disabling and destruction
  // hook of the batch runs while all of them still exist) and then released together.
  void destroyBatch(const std::vector<SceneObject*>& roots);
  std::vector<SceneObject*> finalizeTree(SceneObject& root);
  void detachRoots(const std::vector<SceneObject*>& roots);
  // Frees a tree whose root is already detached.
  void releaseTree(const std::vector<SceneObject*>& tree);
  void destroyComponentNow(Component& c);
  void finalizeComponent(Component& c);
  void compactLists();
  void stopSequencesOf(SceneObject& object);
  SceneObject& cloneTree(const SceneObject& original, class CloneMap& map,
                         std::vector<std::pair<const Component*, Component*>>& pairs);

  Time time_;
  double fixedAccumulator_ = 0;
  Scheduler scheduler_;
  OrderedList<std::unique_ptr<SceneObject>> objects_;
  OrderedList<SceneObject*> roots_;
  ComponentIndex index_;
  std::vector<Component*> startQueue_;
  OrderedList<Component*> updateList_;
  OrderedList<Component*> lateUpdateList_;
  OrderedList<Component*> fixedUpdateList_;
  std::vector<Ref<SceneObject>> destroyRequests_;
  std::vector<Ref<Component>> componentDestroyRequests_;
  struct TimedDestroy {
    Ref<SceneObject> object;
    double due;
    uint64_t serial;  // order of asking
    bool operator>(const TimedDestroy& o) const { return due != o.due ? due > o.due : serial > o.serial; }
  };
  // Soonest first, so a frame looks only at those that are due.
  std::priority_queue<TimedDestroy, std::vector<TimedDestroy>, std::greater<TimedDestroy>> timedDestroys_;
  uint64_t nextTimedSerial_ = 0;
  bool listsDirty_ = false;
  std::vector<std::pair<std::type_index, std::unique_ptr<Subsystem>>> subsystems_;
  SceneLoader sceneLoader_;
  std::optional<std::string> pendingScene_;
  std::string sceneName_;
  bool tearingDown_ = false;
  bool quitRequested_ = false;
  int subsystemPasses_ = 0;
  bool subsystemsUnsorted_ = false;
};

}  // namespace hantu
