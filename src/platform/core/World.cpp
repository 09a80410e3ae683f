#include "platform/core/World.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/core/FieldType.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace hantu {

// A subsystem may be added while subsystems are being called (the first tween started from a
// contact inside the physics step): it joins at the end, reached by index, and takes its place
// by order once no call is running.
template <class Fn>
void World::eachSubsystem(Fn&& fn) {
  struct Pass {
    World& w;
    explicit Pass(World& world) : w(world) { ++w.subsystemPasses_; }
    ~Pass() {
      if (--w.subsystemPasses_ == 0 && w.subsystemsUnsorted_) {
        std::stable_sort(w.subsystems_.begin(), w.subsystems_.end(),
                         [](auto& a, auto& b) { return a.second->order() < b.second->order(); });
        w.subsystemsUnsorted_ = false;
      }
    }
  } pass(*this);
  for (size_t i = 0; i < subsystems_.size(); ++i) fn(*subsystems_[i].second);
}

World::World() = default;

World::~World() {
  tearingDown_ = true;
  scheduler_.clear();
  // Hooks do not run at teardown: the process or test is done with this world.
  for (auto& o : objects_)
    for (auto& c : o->components_) c->running_ = false;
  subsystems_.clear();
  roots_.clear();
  components_.clear();
  // Children before parents is not needed: objects own only their components.
  objects_.clear();
}

// Objects ------------------------------------------------------------------------------------

namespace {
bool isPlainValue(FieldKind k) {
  return k == FieldKind::Int || k == FieldKind::Float || k == FieldKind::Bool || k == FieldKind::String ||
         k == FieldKind::Enum || k == FieldKind::Vec2 || k == FieldKind::Vec3 || k == FieldKind::Vec4 ||
         k == FieldKind::Color || k == FieldKind::Quat;
}

void copyFields(const TypeInfo& type, const Component& src, Component& dst, const CloneMap& map) {
  for (const FieldInfo* f : type.allFields()) {
    if (!f->cloned) continue;
    if (f->isProperty()) {
      // A property keeps its value behind a setter (a label's text, a slider's value); the copy
      // gets it through the same setter, so the setter's rules hold for clones too.
      if (!f->get || !f->set || !isPlainValue(f->type->kind())) continue;
      Json value;
      f->get(const_cast<Component*>(&src), value);
      LoadContext ctx;
      ctx.world = &dst.world();
      f->set(&dst, value, ctx);
      continue;
    }
    void* to = f->address(&dst);
    void* from = f->address(const_cast<Component*>(&src));
    f->type->copy(to, from, map);
  }
}
}  // namespace


SceneObject& World::createDetached(std::string name) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  return *objects_.back();
}

SceneObject& World::createObject(std::string name, Transform* parent) {
  SceneObject& o = createDetached(std::move(name));
  addToScene(o, parent, false);
  return o;
}

void World::markTemplate(SceneObject& root) {
  root.visit(true, [](SceneObject& o) {
    o.isTemplate_ = true;
    return true;
  });
}

void World::addToScene(SceneObject& root, Transform* parent, bool keepWorldPlacement) {
  if (root.inScene_ || root.isTemplate_) return;
  if (parent) root.transform().setParent(parent, keepWorldPlacement);
  addToScene(std::vector<SceneObject*>{&root});
}

void World::addToScene(const std::vector<SceneObject*>& roots) {
  std::vector<SceneObject*> tree;
  for (SceneObject* root : roots) {
    if (root->inScene_ || root->isTemplate_) continue;
    root->visit(true, [&](SceneObject& o) {
      o.inScene_ = true;
      o.refreshActiveInHierarchy();
      tree.push_back(&o);
      return true;
    });
    if (!root->transform().parent_) roots_.push_back(root);
  }
  for (SceneObject* o : tree)
    for (auto& c : o->components_) registerComponent(*c);
  // Every creation hook of the new trees first, so static instances exist before any
  // enabling hook looks for them.
  for (SceneObject* o : tree) {
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (!o->activeInHierarchy_ || c.created_) continue;
      c.created_ = true;
      runHook(c, "creation hook", [&] { c.onCreate(); });
    }
  }
  for (SceneObject* o : tree)
    for (size_t i = 0; i < o->components_.size(); ++i) refreshComponent(*o->components_[i]);
}

SceneObject& World::cloneDetached(const SceneObject& original) {
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  SceneObject& copy = cloneTree(original, map, pairs);
  for (auto& [src, dst] : pairs) copyFields(*src->type(), *src, *dst, map);
  return copy;
}

void World::discardDetached(SceneObject& root) {
  if (root.inScene_) return;
  std::vector<SceneObject*> tree;
  root.visit(true, [&](SceneObject& o) {
    tree.push_back(&o);
    return true;
  });
  if (SceneObject* p = root.transform_.parent_) {
    auto& siblings = p->transform_.children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &root), siblings.end());
  }
  std::erase_if(objects_, [&](const std::unique_ptr<SceneObject>& o) {
    return std::find(tree.begin(), tree.end(), o.get()) != tree.end();
  });
}

void World::attachComponent(SceneObject& object, std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = &object;
  object.components_.push_back(std::move(component));
  if (!object.inScene_) return;
  registerComponent(c);
  refreshComponent(c);
}

void World::registerComponent(Component& c) {
  const TypeInfo* type = c.type();
  // Unregistered classes (test fixtures) get every per-frame hook.
  c.hookMask_ = type ? type->hooks : (HookStart | HookUpdate | HookLateUpdate | HookFixedUpdate);
  components_.push_back(&c);
  if (c.hookMask_ & HookUpdate) updateList_.push_back(&c);
  if (c.hookMask_ & HookLateUpdate) lateUpdateList_.push_back(&c);
  if (c.hookMask_ & HookFixedUpdate) fixedUpdateList_.push_back(&c);
}

void World::refreshComponent(Component& c) {
  SceneObject& o = *c.object_;
  if (!o.inScene_ || tearingDown_) return;
  if (o.activeInHierarchy_ && !c.created_) {
    c.created_ = true;
    runHook(c, "creation hook", [&] { c.onCreate(); });
  }
  bool want = o.activeInHierarchy_ && c.enabled_ && c.object_;
  if (want && !c.running_) {
    c.running_ = true;
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.push_back(&c);
    }
    runHook(c, "enabling hook", [&] { c.onEnable(); });
  } else if (!want && c.running_) {
    c.running_ = false;
    runHook(c, "disabling hook", [&] { c.onDisable(); });
  }
}

void World::refreshActive(SceneObject& object) {
  if (!object.inScene_) {
    object.refreshActiveInHierarchy();
    return;
  }
  // Flags first for the whole subtree, then hooks in tree order; each hook sees the final
  // state and may change it again (a panel that hides itself while being shown).
  std::vector<SceneObject*> changed;
  object.visit(true, [&](SceneObject& o) {
    bool was = o.activeInHierarchy_;
    o.refreshActiveInHierarchy();
    if (was != o.activeInHierarchy_) changed.push_back(&o);
    return true;
  });
  for (SceneObject* o : changed) {
    if (!o->activeInHierarchy_) stopSequencesOf(*o);
    for (size_t i = 0; i < o->components_.size(); ++i) refreshComponent(*o->components_[i]);
  }
}

void World::stopSequencesOf(SceneObject& object) {
  for (auto& c : object.components_)
    if (!c->sequences_.empty()) scheduler_.stopAll(*c);
}

void World::parentChanged(SceneObject& object, SceneObject* oldParent) {
  if (!object.inScene_) return;
  if (oldParent && !object.transform().parent_) roots_.push_back(&object);
  if (!oldParent && object.transform().parent_)
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
  if (object.transform().parent_ && !object.transform().parent_->inScene_) {
    Log::warning("object '" + object.path() + "' was put under an object outside the scene");
  }
  refreshActive(object);
}

SceneObject& World::cloneTree(const SceneObject& original, CloneMap& map,
                              std::vector<std::pair<const Component*, Component*>>& pairs) {
  SceneObject& copy = createDetached(original.name_);
  map.add(const_cast<SceneObject&>(original), copy);
  copy.tag_ = original.tag_;
  copy.layer_ = original.layer_;
  copy.activeSelf_ = original.activeSelf_;
  copy.transform_.localPosition_ = original.transform_.localPosition_;
  copy.transform_.localRotation_ = original.transform_.localRotation_;
  copy.transform_.localScale_ = original.transform_.localScale_;
  for (auto& c : original.components_) {
    const TypeInfo* type = c->type();
    if (!type || !type->create) {
      Log::warning("cloning '" + original.path() + "': a component of an unregistered type was left out");
      continue;
    }
    std::unique_ptr<Component> nc = type->create();
    Component& ref = *nc;
    ref.object_ = &copy;
    ref.enabled_ = c->enabled_;
    copy.components_.push_back(std::move(nc));
    map.add(*c, ref);
    pairs.emplace_back(c.get(), &ref);
  }
  for (SceneObject* child : original.transform_.children_) {
    if (child->destroyRequested_ && !original.destroyRequested_) continue;
    SceneObject& cc = cloneTree(*child, map, pairs);
    cc.transform_.parent_ = &copy;
    copy.transform_.children_.push_back(&cc);
  }
  return copy;
}


SceneObject& World::clone(const SceneObject& original) { return clone(original, nullptr); }

SceneObject& World::clone(const SceneObject& original, Transform* parent) {
  SceneObject& copy = cloneDetached(original);
  if (parent) {
    copy.transform_.parent_ = &parent->object();
    parent->children_.push_back(&copy);
  }
  addToScene(copy);
  return copy;
}

SceneObject& World::clone(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent) {
  SceneObject& copy = cloneDetached(original);
  if (parent) {
    copy.transform_.parent_ = &parent->object();
    parent->children_.push_back(&copy);
  }
  copy.transform_.setPosition(position);
  copy.transform_.setRotation(rotation);
  addToScene(copy);
  return copy;
}

void World::destroy(SceneObject& object) {
  if (object.destroyRequested_ || object.isTemplate_) return;
  object.visit(true, [](SceneObject& o) {
    o.destroyRequested_ = true;
    return true;
  });
  destroyRequests_.emplace_back(&object);
}

void World::destroy(SceneObject& object, float delaySeconds) {
  if (delaySeconds <= 0) {
    destroy(object);
    return;
  }
  timedDestroys_.push_back({Ref<SceneObject>(&object), time_.time + delaySeconds});
}

void World::destroy(Component& component) {
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  componentDestroyRequests_.emplace_back(&component);
}

void World::keepAcrossScenes(SceneObject& object) {
  Transform& root = object.transform().root();
  root.object().survivesSceneLoad_ = true;
}

// Lookups ----------------------------------------------------------------------------------

Component* World::findComponent(const TypeInfo& type, bool includeInactive) const {
  for (Component* c : components_)
    if (visible(*c, includeInactive) && type.isInstance(*c)) return c;
  return nullptr;
}

std::vector<Component*> World::findComponents(const TypeInfo& type, bool includeInactive) const {
  std::vector<Component*> out;
  for (Component* c : components_)
    if (visible(*c, includeInactive) && type.isInstance(*c)) out.push_back(c);
  return out;
}

size_t World::countComponents(const TypeInfo& type) const {
  size_t n = 0;
  for (Component* c : components_)
    if (c->object_->inScene_ && type.isInstance(*c)) ++n;
  return n;
}

SceneObject* World::findObject(std::string_view name) const {
  SceneObject* found = nullptr;
  for (SceneObject* r : roots_) {
    r->visit(false, [&](SceneObject& o) {
      if (o.name_ == name && !o.destroyRequested_) found = &o;
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

SceneObject* World::findByPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (SceneObject* r : roots_) {
    if (r->name_ != first || r->destroyRequested_) continue;
    if (rest.empty()) return r;
    if (Transform* t = r->transform().find(rest)) return &t->object();
  }
  return nullptr;
}

SceneObject* World::findWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  for (SceneObject* r : roots_) {
    r->visit(false, [&](SceneObject& o) {
      if (o.tag_ == tag && !o.destroyRequested_) found = &o;
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (SceneObject* r : roots_)
    r->visit(false, [&](SceneObject& o) {
      if (o.tag_ == tag && !o.destroyRequested_) out.push_back(&o);
      return true;
    });
  return out;
}

size_t World::objectCount() const {
  size_t n = 0;
  for (auto& o : objects_) n += o->inScene_;
  return n;
}

// The frame --------------------------------------------------------------------------------

void World::step(float frameSeconds) {
  float unscaled = std::clamp(frameSeconds, 0.0f, time_.maximumDeltaTime);
  time_.unscaledDeltaTime = unscaled;
  time_.deltaTime = unscaled * time_.timeScale;
  time_.unscaledTime += unscaled;
  time_.time += time_.deltaTime;
  ++time_.frameCount;
  scheduler_.setClock(time_.time, time_.frameCount);

  eachSubsystem([&](Subsystem& s) { s.sampleInput(*this); });
  startPending();
  runFixedSteps();
  runUpdates(updateList_, HookUpdate);
  eachSubsystem([&](Subsystem& s) { s.afterUpdate(*this); });
  scheduler_.resumeDue(time_.time, time_.frameCount);
  eachSubsystem([&](Subsystem& s) { s.afterSequences(*this); });
  runUpdates(lateUpdateList_, HookLateUpdate);
  eachSubsystem([&](Subsystem& s) { s.afterLateUpdate(*this); });
  eachSubsystem([&](Subsystem& s) { s.render(*this); });
  flushDestroyed();
  if (pendingScene_) {
    std::string name = std::move(*pendingScene_);
    pendingScene_.reset();
    loadSceneNow(name);
  }
}

void World::startPending() {
  // Components that become ready while others start (clones made in a start hook) start in
  // the same pass.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    if (!c->running_) {
      // Disabled again before its first frame: it starts when next enabled.
      c->startQueued_ = false;
      continue;
    }
    c->startQueued_ = false;
    c->started_ = true;
    if (c->hookMask_ & HookStart) runHookFast(*c, "before-first-frame hook", [c] { c->start(); });
  }
  startQueue_.clear();
}

void World::runFixedSteps() {
  fixedAccumulator_ += time_.deltaTime;
  const float step = time_.fixedDeltaTime;
  if (step <= 0) return;
  float frameDelta = time_.deltaTime;
  while (fixedAccumulator_ + 1e-7 >= step) {
    fixedAccumulator_ -= step;
    time_.inFixedStep = true;
    time_.deltaTime = step;
    runUpdates(fixedUpdateList_, HookFixedUpdate);
    eachSubsystem([&](Subsystem& s) { s.physicsStep(*this); });
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
}

void World::runUpdates(std::vector<Component*>& list, uint32_t hook) {
  const char* name = hook == HookUpdate ? "per-frame hook"
                     : hook == HookLateUpdate ? "after-update hook"
                                              : "physics-step hook";
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->running_ || !c->started_) continue;
    if (hook == HookUpdate)
      runHookFast(*c, name, [c] { c->update(); });
    else if (hook == HookLateUpdate)
      runHookFast(*c, name, [c] { c->lateUpdate(); });
    else
      runHookFast(*c, name, [c] { c->fixedUpdate(); });
  }
}

void World::runHook(Component& c, const char* hookName, const std::function<void()>& fn) {
  runHookFast(c, hookName, fn);
}

void World::reportHookError(Component& c, const char* hookName) {
  std::string where = c.describe() + ": " + hookName + ": ";
  try {
    throw;
  } catch (const MissingReference& e) {
    std::string unset;
    if (const TypeInfo* t = c.type()) {
      for (const FieldInfo* f : t->allFields()) {
        if (f->isProperty()) continue;
        FieldKind k = f->type->kind();
        if (k != FieldKind::ObjectRef && k != FieldKind::ComponentRef && k != FieldKind::TransformRef) continue;
        if (!f->type->referent(f->address(&c))) unset += (unset.empty() ? "" : ", ") + f->name;
      }
    }
    Log::designerError(where + e.what() + (unset.empty() ? "" : " (fields that are none: " + unset + ")"));
  } catch (const std::exception& e) {
    Log::designerError(where + e.what());
  } catch (...) {
    Log::designerError(where + "unknown error");
  }
}

void World::quit() {
  for (Component* c : components_)
    if (c->running_) runHook(*c, "application-quit hook", [c] { c->onApplicationQuit(); });
}

// Destruction ------------------------------------------------------------------------------

void World::flushDestroyed() {
  if (!timedDestroys_.empty()) {
    std::vector<TimedDestroy> keep;
    auto due = std::move(timedDestroys_);
    timedDestroys_.clear();
    for (TimedDestroy& d : due) {
      if (!d.object) continue;
      if (time_.time + 1e-6 >= d.due)
        destroy(*d.object);
      else
        keep.push_back(std::move(d));
    }
    for (auto& d : timedDestroys_) keep.push_back(std::move(d));
    timedDestroys_ = std::move(keep);
  }
  // Disabling and destruction hooks may destroy more; loop until nothing is left.
  while (!destroyRequests_.empty() || !componentDestroyRequests_.empty()) {
    auto components = std::move(componentDestroyRequests_);
    componentDestroyRequests_.clear();
    for (Ref<Component>& r : components)
      if (Component* c = r.get()) destroyComponentNow(*c);
    auto objects = std::move(destroyRequests_);
    destroyRequests_.clear();
    for (Ref<SceneObject>& r : objects)
      if (SceneObject* o = r.get()) destroyNow(*o);
  }
  if (listsDirty_) compactLists();
}

void World::finalizeComponent(Component& c) {
  if (c.running_) {
    c.running_ = false;
    runHook(c, "disabling hook", [&] { c.onDisable(); });
  }
  if (!c.sequences_.empty()) scheduler_.stopAll(c);
  if (c.created_) runHook(c, "destruction hook", [&] { c.onDestroy(); });
  if (!c.sequences_.empty()) scheduler_.stopAll(c);  // one started by the destruction hook
  eachSubsystem([&](Subsystem& s) { s.componentDestroyed(*this, c); });
}

void World::destroyComponentNow(Component& c) {
  SceneObject& o = *c.object_;
  finalizeComponent(c);
  auto& list = o.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it == list.end()) return;
  std::replace(components_.begin(), components_.end(), &c, static_cast<Component*>(nullptr));
  std::replace(updateList_.begin(), updateList_.end(), &c, static_cast<Component*>(nullptr));
  std::replace(lateUpdateList_.begin(), lateUpdateList_.end(), &c, static_cast<Component*>(nullptr));
  std::replace(fixedUpdateList_.begin(), fixedUpdateList_.end(), &c, static_cast<Component*>(nullptr));
  std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
  listsDirty_ = true;
  list.erase(it);
}

void World::destroyNow(SceneObject& root) {
  std::vector<SceneObject*> tree;
  root.visit(true, [&](SceneObject& o) {
    o.destroyRequested_ = true;
    tree.push_back(&o);
    return true;
  });
  for (SceneObject* o : tree)
    for (size_t i = 0; i < o->components_.size(); ++i) finalizeComponent(*o->components_[i]);
  for (SceneObject* o : tree)
    eachSubsystem([&](Subsystem& s) { s.objectDestroyed(*this, *o); });
  // Detach the root from its parent, or from the scene roots.
  if (SceneObject* p = root.transform_.parent_) {
    auto& siblings = p->transform_.children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &root), siblings.end());
  } else {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &root), roots_.end());
  }
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) {
      Component* raw = c.get();
      std::replace(components_.begin(), components_.end(), raw, static_cast<Component*>(nullptr));
      std::replace(updateList_.begin(), updateList_.end(), raw, static_cast<Component*>(nullptr));
      std::replace(lateUpdateList_.begin(), lateUpdateList_.end(), raw, static_cast<Component*>(nullptr));
      std::replace(fixedUpdateList_.begin(), fixedUpdateList_.end(), raw, static_cast<Component*>(nullptr));
      std::replace(startQueue_.begin(), startQueue_.end(), raw, static_cast<Component*>(nullptr));
    }
  }
  listsDirty_ = true;
  std::vector<SceneObject*> doomed(tree.begin(), tree.end());
  std::erase_if(objects_, [&](const std::unique_ptr<SceneObject>& o) {
    return std::find(doomed.begin(), doomed.end(), o.get()) != doomed.end();
  });
}

void World::compactLists() {
  auto drop = [](std::vector<Component*>& v) { std::erase(v, nullptr); };
  drop(components_);
  drop(updateList_);
  drop(lateUpdateList_);
  drop(fixedUpdateList_);
  drop(startQueue_);
  listsDirty_ = false;
}

// Scenes -----------------------------------------------------------------------------------

void World::requestSceneLoad(std::string name) { pendingScene_ = std::move(name); }

void World::unloadScene() {
  eachSubsystem([&](Subsystem& s) { s.sceneUnloading(*this); });
  std::vector<SceneObject*> doomed;
  for (SceneObject* r : roots_)
    if (!r->survivesSceneLoad_) doomed.push_back(r);
  for (SceneObject* r : doomed) destroy(*r);
  timedDestroys_.erase(std::remove_if(timedDestroys_.begin(), timedDestroys_.end(),
                                      [](const TimedDestroy& d) { return !d.object || !d.object->survivesSceneLoad_; }),
                       timedDestroys_.end());
  flushDestroyed();
}

void World::loadSceneNow(const std::string& name) {
  unloadScene();
  sceneName_ = name;
  if (sceneLoader_) sceneLoader_(*this, name);
  eachSubsystem([&](Subsystem& s) { s.sceneLoaded(*this); });
}

void World::insertSubsystem(std::type_index type, std::unique_ptr<Subsystem> s) {
  if (subsystemPasses_ > 0) {
    subsystems_.emplace_back(type, std::move(s));
    subsystemsUnsorted_ = true;
    return;
  }
  int order = s->order();
  auto it = std::find_if(subsystems_.begin(), subsystems_.end(),
                         [&](auto& p) { return p.second->order() > order; });
  subsystems_.insert(it, {type, std::move(s)});
}

}  // namespace hantu
