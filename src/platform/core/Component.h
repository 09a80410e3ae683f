#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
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

  // Designer data --------------------------------------------------------------------------
  // Whether a designer-set reference is there. When it is none, one designer-error line names
  // the object, the component and the field (once per component and field, so a per-frame
  // step does not flood the log) and the caller skips the step.
  template <class R>
  bool present(const R& ref, std::string_view field) const {
    if (ref) return true;
    reportDesignerError(field, "is none");
    return false;
  }
  // The element at `index` of a designer-set array, or nullptr (with one line) when the index
  // is outside it.
  template <class V>
  auto* element(V& list, int index, std::string_view field) const {
    using Element = std::remove_reference_t<decltype(list[0])>;
    if (index >= 0 && static_cast<size_t>(index) < list.size()) return static_cast<Element*>(&list[index]);
    reportDesignerError(field, "has no entry " + std::to_string(index) + " (it has " +
                                   std::to_string(list.size()) + ")");
    return static_cast<Element*>(nullptr);
  }
  void reportDesignerError(std::string_view field, const std::string& problem) const;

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
  friend class ComponentIndex;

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
  // Places in the world's lists, so that leaving them costs O(1).
  uint64_t serial_ = 0;  // order of joining the scene; 0 outside it
  uint32_t classList_ = 0;
  uint32_t classSlot_ = 0;
  uint32_t updateSlot_ = 0;
  uint32_t lateUpdateSlot_ = 0;
  uint32_t fixedUpdateSlot_ = 0;
  uint32_t startSlot_ = 0;  // while startQueued_
};

}  // namespace hantu
