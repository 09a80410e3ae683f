#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/ComponentPool.h"
#include "platform/core/Handle.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"

namespace hantu {

class Collider;   // physics
struct Collision;  // physics
class World;
struct SequenceEntry;
struct Time;
struct TypeInfo;

// Base of every component. The engine calls the hooks; game code overrides those it needs.
// Registration (see Registry.h) detects which hooks a class overrides, so a component pays
// only for the hooks it has.
class Component : public EngineObject {
 public:
  Component() = default;
  ~Component() override;

  static void* operator new(std::size_t size) { return allocateComponent(size); }
  static void operator delete(void* p, std::size_t size) noexcept { releaseComponent(p, size); }

  SceneObject& object() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  World& world() const { return object_->world(); }
  const Time& time() const;
  const std::string& name() const { return object_->name(); }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const { return running_; }

  // The registered type; nullptr for an unregistered class (allowed in tests).
  const TypeInfo* type() const;
  // "Player:TavroDevKontrol3D", for log lines.
  std::string describe() const;

  // Timed sequences owned by this component ----------------------------------------------
  SequenceHandle startSequence(Sequence sequence);
  // Cancels the sequences that exist now; one started later in the same call still runs.
  void stopAllSequences();
  void stopSequence(SequenceHandle handle);
  std::vector<SequenceEntry*>& sequencesForScheduler() { return sequences_; }

  // Hooks --------------------------------------------------------------------------------
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void fixedUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onPointerClick() {}
  virtual void onApplicationQuit() {}

 private:
  friend class World;
  friend class SceneObject;

  SceneObject* object_ = nullptr;
  mutable const TypeInfo* type_ = nullptr;
  bool enabled_ = true;       // the designer's switch
  bool created_ = false;      // onCreate ran
  bool running_ = false;      // onEnable ran without a matching onDisable
  bool started_ = false;      // start ran
  bool startQueued_ = false;
  bool destroyRequested_ = false;
  uint32_t hookMask_ = 0;
  std::vector<SequenceEntry*> sequences_;
};

}  // namespace hantu
