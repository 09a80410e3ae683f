/*
 * Runs the scene: objects and components come in through addToScene or attachComponent, are driven
 * frame by frame by step, and leave in flushDestroyed at the end of it. refreshComponent compares
 * what a component should be with its running_ flag and raises the hooks that close the gap, so
 * creation, activation and reparenting lead there. Lists refer to objects and components by slot;
 * removal leaves a hole and sets listsDirty_, and compactLists closes the holes once the flush is
 * done. Destruction is asked for first and carried out later, so hooks can ask for it while lists
 * are being walked.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <unordered_set>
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
  // Counts nested passes; its destructor lowers the count even when fn throws, otherwise
  // insertSubsystem would append forever and the order would be lost.
  struct Pass {
    World& w;
    explicit Pass(World& world) : w(world) { ++w.subsystemPasses_; }
    ~Pass() {
      if (--w.subsystemPasses_ == 0 && w.subsystemsUnsorted_) {
        // The sort is stable, so subsystems with equal order() keep the order in which they were
        // added.
        std::stable_sort(w.subsystems_.begin(), w.subsystems_.end(),
                         [](auto& a, auto& b) { return a.second->order() < b.second->order(); });
        w.subsystemsUnsorted_ = false;
      }
    }
  } pass(*this);
  // Size and element are read afresh each turn, because fn may grow the vector and move its
  // storage. A subsystem added during the call is reached by this same loop.
  for (size_t i = 0; i < subsystems_.size(); ++i) fn(*subsystems_[i].second);
}

World::World() = default;

World::~World() {
  // From here refreshComponent returns at once, so nothing done during teardown can raise a
  // creation, enabling or disabling hook.
  tearingDown_ = true;
  scheduler_.clear();
  // Hooks do not run at teardown: the process or test is done with this world.
  for (size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i])
      for (auto& c : objects_[i]->components_) c->running_ = false;
  // Subsystems go while the objects still exist. The root list and the index hold plain pointers,
  // so they are emptied before objects_ frees what they point at.
  subsystems_.clear();
  roots_.clear();
  index_.clear();
  // Children before parents is not needed: objects own only their components.
  objects_.clear();
}

// Objects ------------------------------------------------------------------------------------

namespace {
// Accepts the kinds that hold a value and no reference to an object. copyFields sends properties
// through Json without the clone map, so a reference carried that way would still point into the
// original tree.
bool isPlainValue(FieldKind k) {
  return k == FieldKind::Int || k == FieldKind::Float || k == FieldKind::Bool || k == FieldKind::String ||
         k == FieldKind::Enum || k == FieldKind::Vec2 || k == FieldKind::Vec3 || k == FieldKind::Vec4 ||
         k == FieldKind::Color || k == FieldKind::Quat;
}

// Copies the fields marked as cloned from src to dst. Plain fields are copied in memory with the
// map at hand, which lets a reference into the original tree be turned to its counterpart in the
// copy.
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
      // dst must already have its object, since its world is asked for here; cloneTree sets
      // object_ before the pair is recorded.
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


// Makes the object and stores its slot so that releaseObject can remove it without a search. It is
// in objects_ but not in roots_, so root-based lookups pass it by.
SceneObject& World::createDetached(std::string name) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& o = *object;
  o.objectSlot_ = objects_.add(std::move(object));
  return o;
}

// Deletes the object (its components with it); the owner's slot becomes a hole.
void World::releaseObject(SceneObject& object) { objects_.remove(object.objectSlot_); }

// The isRoot_ flag makes a repeated call harmless: an object takes one slot in roots_, and
// rootSlot_ stays valid for removeRoot.
void World::addRoot(SceneObject& object) {
  if (object.isRoot_) return;
  object.isRoot_ = true;
  object.rootSlot_ = roots_.add(&object);
}

void World::removeRoot(SceneObject& object) {
  if (!object.isRoot_) return;
  object.isRoot_ = false;
  roots_.remove(object.rootSlot_);
  listsDirty_ = true;
}

// Returns a copy without the holes, so a caller may change the scene's roots while walking the
// result.
std::vector<SceneObject*> World::roots() const {
  std::vector<SceneObject*> out;
  out.reserve(roots_.count());
  for (size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i]) out.push_back(roots_[i]);
  return out;
}

SceneObject& World::createObject(std::string name, Transform* parent) {
  SceneObject& o = createDetached(std::move(name));
  addToScene(o, parent, false);
  return o;
}

// Marks the whole tree, after which addToScene and destroy ignore it. cloneTree does not copy the
// mark, so a clone of a template can enter the scene.
void World::markTemplate(SceneObject& root) {
  root.visit(true, [](SceneObject& o) {
    o.isTemplate_ = true;
    return true;
  });
}

void World::addToScene(SceneObject& root, Transform* parent, bool keepWorldPlacement) {
  if (root.inScene_ || root.isTemplate_) return;
  // The parent is set while the root is still outside the scene, so the placement is final before
  // the first creation hook runs.
  if (parent) root.transform().setParent(parent, keepWorldPlacement);
  addToScene(std::vector<SceneObject*>{&root});
}

// Works in passes over all the trees: flags and roots, registration, creation hooks, then enabling
// hooks. With trees A and B, B's creation hooks run before A's enabling hooks, and any creation
// hook can already look up components of both.
void World::addToScene(const std::vector<SceneObject*>& roots) {
  std::vector<SceneObject*> tree;
  for (SceneObject* root : roots) {
    // An object listed twice, or one lying inside a tree already taken, has inScene_ set by then
    // and is skipped.
    if (root->inScene_ || root->isTemplate_) continue;
    root->visit(true, [&](SceneObject& o) {
      o.inScene_ = true;
      o.refreshActiveInHierarchy();
      tree.push_back(&o);
      return true;
    });
    // A tree hung under a parent is reached through that parent and must not be listed as a root
    // as well.
    if (!root->transform().parent_) addRoot(*root);
  }
  for (SceneObject* o : tree)
    for (auto& c : o->components_) registerComponent(*c);
  // Every creation hook of the new trees first, so static instances exist before any
  // enabling hook looks for them.
  for (SceneObject* o : tree) {
    // Walked by index because a creation hook may add components to this object, which can move
    // the vector's storage.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      // Components on inactive objects stay uncreated; refreshComponent creates them when the
      // object first becomes active. The created_ test skips those that a hook attached and that
      // attachComponent has already created.
      if (!o->activeInHierarchy_ || c.created_) continue;
      c.created_ = true;
      runHook(c, "creation hook", [&] { c.onCreate(); });
    }
  }
  for (SceneObject* o : tree)
    for (size_t i = 0; i < o->components_.size(); ++i) refreshComponent(*o->components_[i]);
}

// Builds the whole copy first and fills in fields second. A field of the root that refers to its
// child can only be mapped once the child's copy exists.
SceneObject& World::cloneDetached(const SceneObject& original) {
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;
  SceneObject& copy = cloneTree(original, map, pairs);
  // cloneTree records pairs only for components with a registered type, so type() is not null
  // here.
  for (auto& [src, dst] : pairs) copyFields(*src->type(), *src, *dst, map);
  return copy;
}

void World::discardDetached(SceneObject& root) {
  if (root.inScene_) return;
  // The tree is gathered before anything is freed, because walking it reads the children of each
  // object.
  std::vector<SceneObject*> tree;
  root.visit(true, [&](SceneObject& o) {
    tree.push_back(&o);
    return true;
  });
  // A root that already hangs under a parent is taken out of its children first, so the parent
  // keeps no pointer to a freed object.
  if (SceneObject* p = root.transform_.parent_) {
    auto& siblings = p->transform_.children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &root), siblings.end());
  }
  for (SceneObject* o : tree) releaseObject(*o);
  listsDirty_ = true;
}

// Takes ownership of the component. On an object outside the scene it only waits in the list, and
// addToScene registers it later; inside the scene it gets its hooks before this call returns.
void World::attachComponent(SceneObject& object, std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = &object;
  object.components_.push_back(std::move(component));
  if (!object.inScene_) return;
  registerComponent(c);
  refreshComponent(c);
}

// Enters the component in the index and in the list of each per-frame hook it has. hookMask_ then
// also records which lists hold it, and leaveLists relies on that.
void World::registerComponent(Component& c) {
  const TypeInfo* type = c.type();
  // Unregistered classes (test fixtures) get every per-frame hook.
  c.hookMask_ = type ? type->hooks : (HookStart | HookUpdate | HookLateUpdate | HookFixedUpdate);
  index_.add(c);
  if (c.hookMask_ & HookUpdate) c.updateSlot_ = updateList_.add(&c);
  if (c.hookMask_ & HookLateUpdate) c.lateUpdateSlot_ = lateUpdateList_.add(&c);
  if (c.hookMask_ & HookFixedUpdate) c.fixedUpdateSlot_ = fixedUpdateList_.add(&c);
}

// Brings a component in line with its object's activity and its own enabled_ flag. Calling it
// again without a change does nothing, so callers need not know the earlier state.
void World::refreshComponent(Component& c) {
  SceneObject& o = *c.object_;
  if (!o.inScene_ || tearingDown_) return;
  // Creation depends on the object being active, not on enabled_: a disabled component on an
  // active object still gets its creation hook. The flag is set before the hook so that a nested
  // refresh cannot run it twice.
  if (o.activeInHierarchy_ && !c.created_) {
    c.created_ = true;
    runHook(c, "creation hook", [&] { c.onCreate(); });
  }
  // Worked out after the creation hook, which may have disabled the component or deactivated the
  // object; in that case the enabling hook is not raised.
  bool want = o.activeInHierarchy_ && c.enabled_ && c.object_;
  if (want && !c.running_) {
    c.running_ = true;
    // A component is queued for its start hook once. Switching it off and on before the next
    // startPending finds startQueued_ set and keeps its first place.
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      c.startSlot_ = static_cast<uint32_t>(startQueue_.size());
      startQueue_.push_back(&c);
    }
    runHook(c, "enabling hook", [&] { c.onEnable(); });
  } else if (!want && c.running_) {
    // The flag changes before the hook, so a refresh made from inside the hook compares against
    // the new state and does not raise the same hook again.
    c.running_ = false;
    runHook(c, "disabling hook", [&] { c.onDisable(); });
  }
}

void World::refreshActive(SceneObject& object) {
  // Outside the scene there are no hooks to raise, so only the flag is updated; addToScene works
  // the flags out again for the whole tree.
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
    // Only objects whose flag really changed are visited below. A child that is switched off
    // itself stays inactive when its parent is shown, and its components are left alone.
    if (was != o.activeInHierarchy_) changed.push_back(&o);
    return true;
  });
  for (SceneObject* o : changed) {
    // Deactivating an object stops its components' sequences before their disabling hooks run.
    // Disabling a single component through refreshComponent does not stop them.
    if (!o->activeInHierarchy_) stopSequencesOf(*o);
    for (size_t i = 0; i < o->components_.size(); ++i) refreshComponent(*o->components_[i]);
  }
}

void World::stopSequencesOf(SceneObject& object) {
  for (auto& c : object.components_)
    if (!c->sequences_.empty()) scheduler_.stopAll(*c);
}

// Expects the new parent to be in place already. Moving from one parent to another leaves roots_
// untouched; only gaining the first parent or losing the last one changes it.
void World::parentChanged(SceneObject& object, SceneObject* oldParent) {
  if (!object.inScene_) return;
  if (oldParent && !object.transform().parent_) addRoot(object);
  if (!oldParent && object.transform().parent_) removeRoot(object);
  if (object.transform().parent_ && !object.transform().parent_->inScene_) {
    Log::warning("object '" + object.path() + "' was put under an object outside the scene");
  }
  // The new parent may be inactive while the old one was active, or the reverse, so the subtree's
  // activity is worked out again and the matching hooks run.
  refreshActive(object);
}

// Copies objects and components recursively and notes each pair in map and pairs, leaving
// component fields to copyFields. Neither the scene nor the destruction flags are copied, so the
// result starts as a fresh detached tree.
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
    // The component is missing from the map too, so it has no counterpart for references elsewhere
    // in the tree.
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
    // A child already due for destruction is left out. When the original itself is due, destroy
    // has marked its whole tree, and skipping marked children would leave the copy without any.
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
    // The link is made directly, leaving the copied local placement as it is. It must come before
    // addToScene, which would otherwise list the copy as a root.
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
  // Placed before addToScene, so creation and enabling hooks already see the final position and
  // rotation.
  copy.transform_.setPosition(position);
  copy.transform_.setRotation(rotation);
  addToScene(copy);
  return copy;
}

// Marks the whole tree, which hides it from lookups at once, but queues only its top. Its hooks
// keep running until flushDestroyed; a second request, or one for a template, does nothing.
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
  // The delay counts in scaled time: asked for at 10 with a delay of 2, the object is due when
  // time_.time reaches 12, and a timeScale of 0 holds it back. The Ref allows for the object going
  // earlier by another route.
  timedDestroys_.push({Ref<SceneObject>(&object), time_.time + delaySeconds, nextTimedSerial_++});
}

void World::destroy(Component& component) {
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  componentDestroyRequests_.emplace_back(&component);
}

void World::keepAcrossScenes(SceneObject& object) {
  // unloadScene checks the flag on roots only, so keeping a nested object means keeping the whole
  // tree it belongs to.
  Transform& root = object.transform().root();
  root.object().survivesSceneLoad_ = true;
}

// Lookups ----------------------------------------------------------------------------------

Component* World::findComponent(const TypeInfo& type, bool includeInactive) const {
  Component* found = nullptr;
  // The callback returns true to go on and false to stop, so the walk ends at the first visible
  // match.
  index_.each(type.type, type.isInstance, [&](Component& c) {
    if (!visible(c, includeInactive)) return true;
    found = &c;
    return false;
  });
  return found;
}

std::vector<Component*> World::findComponents(const TypeInfo& type, bool includeInactive) const {
  std::vector<Component*> out;
  index_.each(type.type, type.isInstance, [&](Component& c) {
    if (visible(c, includeInactive)) out.push_back(&c);
    return true;
  });
  return out;
}

// Counts components whose destruction has been asked for but not yet carried out, which
// findComponents leaves out.
size_t World::countComponents(const TypeInfo& type) const {
  size_t n = 0;
  index_.each(type.type, type.isInstance, [&](Component& c) {
    n += c.object_->inScene_;
    return true;
  });
  return n;
}

SceneObject* World::findObject(std::string_view name) const {
  SceneObject* found = nullptr;
  for (size_t i = 0; i < roots_.size() && !found; ++i) {
    SceneObject* r = roots_[i];
    if (!r) continue;
    r->visit(false, [&](SceneObject& o) {
      if (o.name_ == name && !o.destroyRequested_) found = &o;
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

SceneObject* World::findByPath(std::string_view path) const {
  // For "Canvas/Coins/Label" first is "Canvas" and rest is "Coins/Label". Without a slash the
  // whole path is the root's name and rest stays empty.
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (size_t i = 0; i < roots_.size(); ++i) {
    SceneObject* r = roots_[i];
    if (!r || r->name_ != first || r->destroyRequested_) continue;
    if (rest.empty()) return r;
    // When this root has no such descendant the loop goes on, so several roots may share a name
    // and the first one with the full path is returned.
    if (Transform* t = r->transform().find(rest)) return &t->object();
  }
  return nullptr;
}

SceneObject* World::findWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  for (size_t i = 0; i < roots_.size() && !found; ++i) {
    SceneObject* r = roots_[i];
    if (!r) continue;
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
  for (size_t i = 0; i < roots_.size(); ++i)
    if (SceneObject* r = roots_[i])
      r->visit(false, [&](SceneObject& o) {
        if (o.tag_ == tag && !o.destroyRequested_) out.push_back(&o);
        return true;
      });
  return out;
}

size_t World::objectCount() const {
  size_t n = 0;
  // Skips holes as well as detached objects and templates, which live in objects_ without being in
  // the scene.
  for (size_t i = 0; i < objects_.size(); ++i) n += objects_[i] && objects_[i]->inScene_;
  return n;
}

// The frame --------------------------------------------------------------------------------

void World::step(float frameSeconds) {
  // A negative frame time counts as 0 and a long stall as maximumDeltaTime, which also bounds how
  // many physics steps one frame can ask for. The unscaled clock advances by the clamped time.
  float unscaled = std::clamp(frameSeconds, 0.0f, time_.maximumDeltaTime);
  time_.unscaledDeltaTime = unscaled;
  time_.deltaTime = unscaled * time_.timeScale;
  time_.unscaledTime += unscaled;
  time_.time += time_.deltaTime;
  ++time_.frameCount;
  // Set before any hook runs, so the scheduler works with this frame's time from the start.
  scheduler_.setClock(time_.time, time_.frameCount);

  eachSubsystem([&](Subsystem& s) { s.sampleInput(*this); });
  // Starting comes before the physics steps and updates, so a component's start hook precedes its
  // first per-frame hook. One enabled later in the frame waits for the next frame, and runUpdates
  // skips it until then.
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
    // The request is taken out before loading, so one made while the new scene loads is kept for
    // the next frame instead of being wiped.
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
    // leaveLists blanks the entry of a component destroyed while it was waiting.
    if (!c) continue;
    if (!c->running_) {
      // Disabled again before its first frame: it starts when next enabled.
      c->startQueued_ = false;
      continue;
    }
    c->startQueued_ = false;
    // Set even when the type has no start hook, since runUpdates requires started_ for the other
    // hooks.
    c->started_ = true;
    if (c->hookMask_ & HookStart) runHook(*c, "before-first-frame hook", [c] { c->start(); });
  }
  startQueue_.clear();
}

// Spends the frame's scaled time in steps of fixed length and carries the rest over. With a step
// of 0.02, a frame of 0.05 runs two steps and leaves 0.01; another frame of 0.05 makes 0.06 and
// runs three.
void World::runFixedSteps() {
  fixedAccumulator_ += time_.deltaTime;
  const float step = time_.fixedDeltaTime;
  if (step <= 0) return;
  float frameDelta = time_.deltaTime;
  // The small allowance lets a sum that rounding left just short of a full step still count as
  // one.
  while (fixedAccumulator_ + 1e-7 >= step) {
    fixedAccumulator_ -= step;
    time_.inFixedStep = true;
    // Hooks read deltaTime, so it holds the step's length during the step and gets the frame's
    // value back afterwards.
    time_.deltaTime = step;
    runUpdates(fixedUpdateList_, HookFixedUpdate);
    eachSubsystem([&](Subsystem& s) { s.physicsStep(*this); });
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
}

void World::runUpdates(OrderedList<Component*>& list, uint32_t hook) {
  const char* name = hook == HookUpdate ? "per-frame hook"
                     : hook == HookLateUpdate ? "after-update hook"
                                              : "physics-step hook";
  // The size is fixed at the start: components that join during the pass wait for the next one.
  // Removal leaves holes, so the remaining indices stay valid.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->running_ || !c->started_) continue;
    if (hook == HookUpdate)
      runHook(*c, name, [c] { c->update(); });
    else if (hook == HookLateUpdate)
      runHook(*c, name, [c] { c->lateUpdate(); });
    else
      runHook(*c, name, [c] { c->fixedUpdate(); });
  }
}

// Must be called from within a catch block, as runHook does: the bare throw raises the current
// exception again to sort it by type, and without one it would end the program.
void World::reportHookError(Component& c, const char* hookName) {
  std::string where = c.describe() + ": " + hookName + ": ";
  try {
    throw;
  } catch (const MissingReference& e) {
    // Lists the component's reference fields that are empty at this moment, such as "target,
    // door", as a hint to the designer. It may name more than the one that caused the error.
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
  for (Component* c : index_.all())
    if (c->running_) runHook(*c, "application-quit hook", [c] { c->onApplicationQuit(); });
}

// Destruction ------------------------------------------------------------------------------

void World::flushDestroyed() {
  // Timed requests that have come due join the ordinary ones first, so both kinds go in the same
  // loop.
  requestDueDestructions();
  // Disabling and destruction hooks may destroy more; loop until nothing is left.
  while (!destroyRequests_.empty() || !componentDestroyRequests_.empty()) {
    // The requests are moved aside before any hook runs; what a hook asks for lands in the emptied
    // member and is handled in the next round.
    auto components = std::move(componentDestroyRequests_);
    componentDestroyRequests_.clear();
    for (Ref<Component>& r : components)
      if (Component* c = r.get()) destroyComponentNow(*c);
    auto objects = std::move(destroyRequests_);
    destroyRequests_.clear();
    std::vector<SceneObject*> roots;
    for (Ref<SceneObject>& r : objects)
      if (SceneObject* o = r.get()) roots.push_back(o);
    destroyBatch(roots);
  }
  // Compaction changes slots, so it waits until the destruction loop has finished with them.
  if (listsDirty_) compactLists();
}

void World::requestDueDestructions() {
  // Those due together go in the order they were asked for.
  std::vector<TimedDestroy> due;
  while (!timedDestroys_.empty() && time_.time + 1e-6 >= timedDestroys_.top().due) {
    due.push_back(timedDestroys_.top());
    timedDestroys_.pop();
  }
  // The queue yields them by due time. If serial 7 was due at 5.00 and serial 3 at 5.01, a frame
  // at 5.02 takes both and destroys serial 3 first.
  std::sort(due.begin(), due.end(), [](auto& a, auto& b) { return a.serial < b.serial; });
  for (TimedDestroy& d : due)
    if (SceneObject* o = d.object.get()) destroy(*o);
}

// Ends a component's life in a fixed order: disabling hook, sequences, destruction hook, then word
// to the subsystems while the component still exists. One that was never created gets no
// destruction hook.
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

void World::leaveLists(Component& c) {
  index_.remove(c);
  if (c.hookMask_ & HookUpdate) updateList_.remove(c.updateSlot_);
  if (c.hookMask_ & HookLateUpdate) lateUpdateList_.remove(c.lateUpdateSlot_);
  if (c.hookMask_ & HookFixedUpdate) fixedUpdateList_.remove(c.fixedUpdateSlot_);
  // startSlot_ is valid only while startQueued_ is set; the blank entry keeps the places of the
  // others.
  if (c.startQueued_) startQueue_[c.startSlot_] = nullptr;
  c.hookMask_ = 0;
  listsDirty_ = true;
}

void World::destroyComponentNow(Component& c) {
  SceneObject& o = *c.object_;
  finalizeComponent(c);
  auto& list = o.components_;
  // Looked up after the hooks have run, because they may have added components and moved the list.
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it == list.end()) return;
  // The lists hold plain pointers, so the component leaves them before erase frees it.
  if (o.inScene_) leaveLists(c);
  list.erase(it);
}

// Destroys a batch in phases: hooks for all trees, word to the subsystems, detaching, release.
// Given A, its child B and an unrelated C, only A and C become trees, and B goes once, with A.
void World::destroyBatch(const std::vector<SceneObject*>& roots) {
  // A root inside another root of the batch goes with that one's tree.
  std::unordered_set<const SceneObject*> asked(roots.begin(), roots.end());
  auto insideAnother = [&](const SceneObject* o) {
    for (const SceneObject* p = o->transform_.parent_; p; p = p->transform_.parent_)
      if (asked.count(p)) return true;
    return false;
  };
  std::vector<std::pair<SceneObject*, std::vector<SceneObject*>>> trees;
  std::unordered_set<const SceneObject*> seen;
  for (SceneObject* root : roots)
    if (seen.insert(root).second && !insideAnother(root)) trees.emplace_back(root, std::vector<SceneObject*>{});
  // Hooks only ask for destruction (it happens in a later pass), so every tree of the batch
  // is still whole when it is released.
  for (auto& [root, tree] : trees) tree = finalizeTree(*root);
  for (auto& [root, tree] : trees)
    for (SceneObject* o : tree) eachSubsystem([&](Subsystem& s) { s.objectDestroyed(*this, *o); });
  std::vector<SceneObject*> tops;
  for (auto& [root, tree] : trees) tops.push_back(root);
  // Tops are detached while everything is still allocated. Their parents are outside the batch and
  // keep living, so their child lists must not hold freed objects.
  detachRoots(tops);
  for (auto& [root, tree] : trees) releaseTree(tree);
}

// Each root leaves its parent's children or the scene's roots. A parent's children are read
// once however many of them go, so clearing a container of thousands costs what they are.
void World::detachRoots(const std::vector<SceneObject*>& roots) {
  std::unordered_set<const SceneObject*> going;
  std::vector<SceneObject*> parents;
  for (SceneObject* root : roots) {
    if (SceneObject* p = root->transform_.parent_) {
      going.insert(root);
      parents.push_back(p);
    } else {
      removeRoot(*root);
    }
  }
  std::sort(parents.begin(), parents.end());
  // Sorting brings equal parents together so that unique leaves one of each; the order of the
  // parents themselves has no effect.
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  for (SceneObject* p : parents) {
    auto& siblings = p->transform_.children_;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(), [&](SceneObject* c) { return going.count(c) > 0; }),
                   siblings.end());
  }
}

// Marks and lists the tree before any hook runs. This also catches objects put under the root
// after destroy was called, which did not get the mark then.
std::vector<SceneObject*> World::finalizeTree(SceneObject& root) {
  std::vector<SceneObject*> tree;
  root.visit(true, [&](SceneObject& o) {
    o.destroyRequested_ = true;
    tree.push_back(&o);
    return true;
  });
  for (SceneObject* o : tree)
    for (size_t i = 0; i < o->components_.size(); ++i) finalizeComponent(*o->components_[i]);
  return tree;
}

// Components leave the lists before their object is released, since releasing frees them. Objects
// outside the scene were not registered and have nothing to leave.
void World::releaseTree(const std::vector<SceneObject*>& tree) {
  for (SceneObject* o : tree) {
    if (o->inScene_)
      for (auto& c : o->components_) leaveLists(*c);
    releaseObject(*o);
  }
  listsDirty_ = true;
}

// Closes the holes and writes each survivor's new slot back: with slot 1 of 0 to 2 empty, the
// entry at 2 moves to 1 and must know it for its later removal. startQueue_ is not touched, so
// startSlot_ stays valid.
void World::compactLists() {
  index_.compact();
  updateList_.compact([](Component* c, uint32_t at) { c->updateSlot_ = at; });
  lateUpdateList_.compact([](Component* c, uint32_t at) { c->lateUpdateSlot_ = at; });
  fixedUpdateList_.compact([](Component* c, uint32_t at) { c->fixedUpdateSlot_ = at; });
  roots_.compact([](SceneObject* o, uint32_t at) { o->rootSlot_ = at; });
  objects_.compact([](std::unique_ptr<SceneObject>& o, uint32_t at) { o->objectSlot_ = at; });
  listsDirty_ = false;
}

// Scenes -----------------------------------------------------------------------------------

void World::requestSceneLoad(std::string name) { pendingScene_ = std::move(name); }

void World::unloadScene() {
  eachSubsystem([&](Subsystem& s) { s.sceneUnloading(*this); });
  // Only scene roots are asked to go, so templates and other detached objects outlive the scene.
  // The flush at the end removes the rest before this call returns.
  for (SceneObject* r : roots())
    if (!r->survivesSceneLoad_) destroy(*r);
  std::vector<TimedDestroy> kept;
  for (; !timedDestroys_.empty(); timedDestroys_.pop())
    if (SceneObject* o = timedDestroys_.top().object.get(); o && o->survivesSceneLoad_)
      kept.push_back(timedDestroys_.top());
  for (TimedDestroy& d : kept) timedDestroys_.push(std::move(d));
  flushDestroyed();
}

void World::loadSceneNow(const std::string& name) {
  unloadScene();
  // The name is set before the loader runs, so hooks of the new scene's objects already read it.
  // Without a loader the world keeps only what survived, and the subsystems are still told.
  sceneName_ = name;
  if (sceneLoader_) sceneLoader_(*this, name);
  eachSubsystem([&](Subsystem& s) { s.sceneLoaded(*this); });
}

void World::insertSubsystem(std::type_index type, std::unique_ptr<Subsystem> s) {
  // Inserting in the middle during a pass would shift the entries behind it, and the running loop
  // would call one of them twice.
  if (subsystemPasses_ > 0) {
    subsystems_.emplace_back(type, std::move(s));
    subsystemsUnsorted_ = true;
    return;
  }
  int order = s->order();
  // Finds the first subsystem with a higher order, so equal ones keep their order of arrival: into
  // 10, 20, 20 a new 20 goes last and a 15 goes second.
  auto it = std::find_if(subsystems_.begin(), subsystems_.end(),
                         [&](auto& p) { return p.second->order() > order; });
  subsystems_.insert(it, {type, std::move(s)});
}

}  // namespace hantu
