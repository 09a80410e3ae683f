#pragma once
// Generation-checked handles. Every scene object and component has a slot in one process-wide
// table; destroying it bumps the slot's generation, so every handle to it then reads as none.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace hantu {

struct ObjectId {
  uint32_t index = 0;  // 0 is never used, so a default id is none
  uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr explicit operator bool() const { return index != 0; }
};

class EngineObject;

class ObjectTable {
 public:
  static ObjectId add(EngineObject* object);
  static void remove(ObjectId id);
  static EngineObject* lookup(ObjectId id) {
    auto& s = slots();
    if (id.index == 0 || id.index >= s.size()) return nullptr;
    const Slot& slot = s[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
  }
  static size_t liveCount();

 private:
  struct Slot {
    EngineObject* object = nullptr;
    uint32_t generation = 1;
  };
  static std::vector<Slot>& slots();
};

// Base of everything a handle can point at.
class EngineObject {
 public:
  EngineObject() : id_(ObjectTable::add(this)) {}
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;
  virtual ~EngineObject() { ObjectTable::remove(id_); }

  ObjectId id() const { return id_; }

 private:
  ObjectId id_;
};

// Dereferencing a none handle is a designer error (a reference left unset or destroyed),
// reported by the hook that tried it; it is never undefined behaviour.
class MissingReference : public std::runtime_error {
 public:
  explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? object->id() : ObjectId{}) {}
  Ref(T& object) : id_(object.id()) {}
  template <class U>
    requires std::is_base_of_v<T, U>
  Ref(const Ref<U>& other) : id_(other.id()) {}

  // The object, or nullptr once it is gone.
  T* get() const { return static_cast<T*>(ObjectTable::lookup(id_)); }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &deref(); }
  T& operator*() const { return deref(); }

  ObjectId id() const { return id_; }
  void reset() { id_ = {}; }
  // Equality of identity; two none handles are equal whatever they once pointed at.
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  T& deref() const {
    T* p = get();
    if (!p) throw MissingReference("a reference is none (unset or destroyed)");
    return *p;
  }
  ObjectId id_;
};

}  // namespace hantu
